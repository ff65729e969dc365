#pragma once

#include "app/Shell.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <memory>

class ITool;
class LatestWork;
class QAction;
class QuitSignals;
class TrayController;

// The application object: version data, opening and closing, the routing of
// the user's commands to tools (Paste and Detect, the Tools menu) and the one
// place where an exception that escaped an event handler ends up.
class App : public QApplication, public Shell {
  Q_OBJECT
 public:
  static constexpr int kMajorVersion = 1;
  static constexpr int kMinorVersion = 1;
  static constexpr int kBugVersion = 0;
  static constexpr int kNonReleaseVersion = 42;
  static constexpr int kStageCode = 0;
  static constexpr const char* kShortVersion = "1.1.0";
  static constexpr const char* kDescription = "Mossglint - Developer tools in one box";

  App(int& argc, char** argv);
  ~App() override;

  // The application object, or null when it is not an App (tool tests).
  static App* Instance();

  // Sets the version data on the application.
  void SetVersionData();
  // Binds the application-level menu items (Paste and Detect, Quit).
  void InstallMenuHandlers();
  // Answers the ways the system asks the application to end: the signals
  // SIGTERM, SIGINT and SIGHUP quit as File > Quit does, and the desktop
  // session's request to commit the data saves what quitting saves, without
  // quitting.
  void InstallEndRequestHandlers();

  // Creates and installs the status item, builds the Tools menu, then starts
  // the update check when one is due.
  void Opening();
  // Saves the settings, then removes the status item.
  void Closing();
  // Shows the problem dialog (at most once per burst); always true.
  bool UnhandledException(std::exception_ptr error);

  // Ends any modal dialog, closes the windows (so the main window stores its
  // frame), then quits.
  void Quit() override;
  // Saves what quitting saves, the main window's frame among it, and goes on
  // running.
  void CommitData();

  // The clipboard's text goes to the tool that scores it highest (at least 20).
  // A text of DetectInBackgroundFrom UTF-16 units or more is scored on a
  // worker: the busy cursor shows meanwhile, and a newer Paste and Detect
  // supersedes it.
  void PasteAndDetect() override;
  qsizetype DetectInBackgroundFrom = qsizetype(256) * 1024;
  // True while a big text is being scored.
  bool Detecting() const;
  // Shows the main window with the named tool (an empty name keeps the tool).
  void ActivateTool(const QString& toolName) override;
  // The Tools menu: favourites, a separator and the submenu of all tools.
  void RebuildToolsMenu() override;
  // Check marks on the entries of the main window's current tool.
  void RefreshToolsMenuChecks() override;
  void SetCheck(QAction* item, const QString& toolName);

  // The status item's controller, once Opening has made it.
  std::unique_ptr<TrayController> Tray;
  TrayController* StatusItem() override { return Tray.get(); }
  qint64 mToolsMenuTopItems = 0;

  bool notify(QObject* receiver, QEvent* event) override;

  // Tests: forget the Tools menu's state so it is built afresh.
  void ResetForTesting();

 private:
  // Shows `best` with `text`, or says that no tool takes the text.
  void OpenDetected(ITool* best, const QString& text);
  void ShowDetecting(bool detecting);

  LatestWork* mDetectWork = nullptr;
  bool mDetecting = false;
  std::unique_ptr<QuitSignals> mQuitSignals;
};
