#pragma once

#include <QString>

class TrayController;

// What the main window and the status item ask of the application object.
// The application implements it and is the one instance while it lives, so
// neither needs the application's own header; tool tests run without an
// application object, and Instance() is null there.
class Shell {
 public:
  static Shell* Instance();

  virtual void Quit() = 0;
  virtual void PasteAndDetect() = 0;
  virtual void ActivateTool(const QString& toolName) = 0;
  virtual void RebuildToolsMenu() = 0;
  virtual void RefreshToolsMenuChecks() = 0;
  // The status item's controller; null before the opening made it.
  virtual TrayController* StatusItem() = 0;

 protected:
  Shell();
  virtual ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;
};
