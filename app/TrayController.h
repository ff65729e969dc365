#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;

// The status item: an icon in the desktop's system tray whose menu offers
// the favourite tools, all tools, Paste and Detect, showing the main window
// and quitting. Where the desktop has no tray the application runs without
// it and says nothing.
class TrayController : public QObject {
  Q_OBJECT
 public:
  // Tags of the menu's commands; a tool entry's tag is its tool name and
  // "Show Mossglint" has the empty tag.
  static constexpr const char* kPasteTag = "__paste__";
  static constexpr const char* kQuitTag = "__quit__";

  // `bringWindowForward` raises and activates the main window, if there is
  // one; the tray knows no window of its own.
  explicit TrayController(std::function<void()> bringWindowForward = {});
  ~TrayController() override;

  // The status menu; replaced by every Rebuild.
  std::unique_ptr<QMenu> RootMenu;

  // The tray's icon: one picture that reads on a light panel and on a dark
  // one alike.
  static QIcon Icon();

  // Puts the icon into the tray with its menu (nothing without a tray).
  void Install();
  // Builds the menu again (after the favourites changed).
  void Rebuild();
  // Takes the icon out of the tray.
  void Remove();
  bool Installed() const;

  // Carries out the entry with `tag`, dropping a repeat of the same tag
  // within 0.3 seconds of the last one carried out.
  void Choose(const QString& tag);
  // Brings the application in front of other applications.
  void ActivateApp();

  // Answers an activation of the icon. A click (Trigger) opens the menu
  // under the icon when the tray reports where the icon is (`icon` valid),
  // else at the pointer when the platform knows where that is (`pointer`);
  // with neither, and for every other activation, the desktop opens the
  // menu itself where it does.
  void Activated(QSystemTrayIcon::ActivationReason reason, const QRect& icon, std::optional<QPoint> pointer);
  // Where the pointer is, when the platform can tell: not on Wayland, which
  // keeps it from clients outside their own windows.
  static std::optional<QPoint> PointerPosition();

 private:
  std::unique_ptr<QMenu> MakeMenu();
  QAction* NewItem(QMenu* menu, const QString& caption, const QString& tag);

  std::function<void()> mBringWindowForward;
  QSystemTrayIcon* mStatusItem = nullptr;
  QString mLastTag;
  double mLastTime = 0;
};
