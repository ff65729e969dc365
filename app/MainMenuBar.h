#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The application's menus, built once: File, Edit, View, Tools, Window and
// Help, each item found by its name ("FileOpenFile", "EditCut", ...). On
// Linux a menu bar belongs to one window, so each window shows its own
// QMenuBar made of these shared menus and actions: a change to an item (a
// caption, a check mark, an enabled state) shows in every window.
//
// The Edit items act on the widget that has the keyboard focus.
class MainMenuBar : public QObject {
  Q_OBJECT
 public:
  // The one instance, built on the first call.
  static MainMenuBar* Instance();

  // The item (or a menu's title item) of that name anywhere in the menus;
  // null when there is none.
  QAction* Item(const QString& name) const;
  // The menu of that name ("FileMenu", ..., "ToolsMenu", "ToolsAll").
  QMenu* Menu(const QString& name) const;

  // A menu bar for `window` showing the shared menus.
  QMenuBar* CreateBarFor(QWidget* window) const;

  ~MainMenuBar() override;

  // Tests: drop the instance; the next call builds the menus afresh.
  static void ResetForTesting();

 private:
  MainMenuBar();
  void FileMenu();
  void EditMenu();
  void ViewMenu();
  void ToolsMenu();
  void WindowMenu();
  void HelpMenu();

  QMenu* AddMenu(const QString& name, const QString& caption);
  QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut = {});
  void UpdateEditItems();
  void EnableEditItems();

  QList<QMenu*> mMenus;  // the bar's menus, left to right
  QList<QMenu*> mOwned;  // every menu, submenus included
};

// The Edit commands on the focused widget: code editors, line edits, text
// areas and the line edits inside spin boxes and combo boxes.
namespace EditCommands {

// `name` is an Edit item's name: "EditUndo", "EditRedo", "EditCut",
// "EditCopy", "EditPaste", "EditClear" or "EditSelectAll".
void Perform(const QString& name, QWidget* target);
bool Available(const QString& name, QWidget* target);

}  // namespace EditCommands
