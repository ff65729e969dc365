/*
 * Builds one set of menus and actions and carries out the editing commands among them. The
 * constructor fills the menus in bar order; other code then finds an item by its object name to
 * connect or change it, as only the standard Edit commands are connected to their work here. A
 * triggered Edit command takes the widget focused at that moment and is dispatched by its kind:
 * code editor, line edit (alone or inside a combo or spin box) or multi-line area. A parallel
 * dispatch tells whether a command would act, which sets the items' enabled state as the Edit menu
 * opens.
 */
#include "app/MainMenuBar.h"

#include "platform/EditorControl.h"
#include "app/widgets/ExactText.h"
#include "platform/Guarded.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// Clears itself when the object dies, be it with its parent, the application, or through
// ResetForTesting, so Instance then builds a new one.
QPointer<MainMenuBar> gInstance;

// EditMenu must add an item under each of these names, as the loops over this list rely on Item
// finding it.
const char* const kEditCommands[] = {"EditUndo",  "EditRedo",  "EditCut",      "EditCopy",
                                     "EditPaste", "EditClear", "EditSelectAll"};

// The clipboard may offer no data at all, hence the null test; one holding only an image gives
// false, which greys out Paste.
bool ClipboardHasText() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  return mime != nullptr && mime->hasText();
}

// A combo box that is not editable has no line edit and gives null, so no command applies to it. A
// spin box keeps its line edit accessor protected, so the field is found as a child instead.
QLineEdit* InnerLineEdit(QWidget* widget) {
  if (auto* line = qobject_cast<QLineEdit*>(widget)) return line;
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
  if (qobject_cast<QAbstractSpinBox*>(widget) != nullptr) return widget->findChild<QLineEdit*>();
  return nullptr;
}

// A template because QPlainTextEdit and QTextEdit offer the same calls but share no base class
// that declares them. A read-only area with a selection allows just Copy and Select All.
template <typename Area>
bool AreaAvailable(const QString& name, Area* area) {
  const bool selection = area->textCursor().hasSelection();
  const bool editable = !area->isReadOnly();
  if (name == "EditUndo") return editable && area->document()->isUndoAvailable();
  if (name == "EditRedo") return editable && area->document()->isRedoAvailable();
  if (name == "EditCut" || name == "EditClear") return editable && selection;
  if (name == "EditCopy") return selection;
  if (name == "EditPaste") return editable && ClipboardHasText();
  if (name == "EditSelectAll") return !area->document()->isEmpty();
  return false;
}

template <typename Area>
void AreaPerform(const QString& name, Area* area) {
  if (name == "EditUndo") area->undo();
  if (name == "EditRedo") area->redo();
  // Through the exact-text helper, so that an area keeping exact text
  // keeps it across the clipboard.
  if (name == "EditCut") ExactText::Cut(area);
  if (name == "EditCopy") ExactText::Copy(area);
  if (name == "EditPaste") ExactText::Paste(area);
  // An edit through the cursor goes straight to the document, which the widget's read-only state
  // does not stop, so that state is tested here.
  if (name == "EditClear" && !area->isReadOnly()) area->textCursor().removeSelectedText();
  if (name == "EditSelectAll") area->selectAll();
}

}  // namespace

namespace EditCommands {

bool Available(const QString& name, QWidget* target) {
  if (target == nullptr) return false;
  if (auto* editor = dynamic_cast<EditorControl*>(target)) {
    if (name == "EditUndo") return editor->CanUndo();
    if (name == "EditRedo") return editor->CanRedo();
    if (name == "EditCut") return editor->CanCut();
    if (name == "EditCopy") return editor->CanCopy();
    if (name == "EditPaste") return editor->CanPaste();
    if (name == "EditClear") return editor->CanClear();
    if (name == "EditSelectAll") return editor->CanSelectAll();
    return false;
  }
  if (QLineEdit* line = InnerLineEdit(target)) {
    const bool selection = line->hasSelectedText();
    const bool editable = !line->isReadOnly();
    // Under another echo mode, such as Password, Cut and Copy are unavailable so that hidden text
    // stays off the clipboard; Paste and Delete keep their usual conditions.
    const bool plain = line->echoMode() == QLineEdit::Normal;
    if (name == "EditUndo") return line->isUndoAvailable();
    if (name == "EditRedo") return line->isRedoAvailable();
    if (name == "EditCut") return editable && selection && plain;
    if (name == "EditCopy") return selection && plain;
    if (name == "EditPaste") return editable && ClipboardHasText();
    if (name == "EditClear") return editable && selection;
    if (name == "EditSelectAll") return !line->text().isEmpty();
    return false;
  }
  if (auto* area = qobject_cast<QPlainTextEdit*>(target)) return AreaAvailable(name, area);
  if (auto* area = qobject_cast<QTextEdit*>(target)) return AreaAvailable(name, area);
  return false;
}

// Does not ask Available first: with the menu closed every item is enabled, so a shortcut can
// arrive with no focused widget, no selection or an unsuitable target. Each branch has to cope
// with that itself.
void Perform(const QString& name, QWidget* target) {
  if (target == nullptr) return;
  if (auto* editor = dynamic_cast<EditorControl*>(target)) {
    if (name == "EditUndo") editor->Undo();
    if (name == "EditRedo") editor->Redo();
    if (name == "EditCut") editor->Cut();
    if (name == "EditCopy") editor->Copy();
    if (name == "EditPaste") editor->Paste();
    if (name == "EditClear") editor->Clear();
    if (name == "EditSelectAll") editor->SelectAll();
    return;
  }
  if (QLineEdit* line = InnerLineEdit(target)) {
    if (name == "EditUndo") line->undo();
    if (name == "EditRedo") line->redo();
    if (name == "EditCut") line->cut();
    if (name == "EditCopy") line->copy();
    if (name == "EditPaste") line->paste();
    // del() would remove the next character without a selection.
    if (name == "EditClear" && line->hasSelectedText() && !line->isReadOnly()) line->del();
    if (name == "EditSelectAll") line->selectAll();
    return;
  }
  if (auto* area = qobject_cast<QPlainTextEdit*>(target)) return AreaPerform(name, area);
  if (auto* area = qobject_cast<QTextEdit*>(target)) return AreaPerform(name, area);
}

}  // namespace EditCommands

MainMenuBar* MainMenuBar::Instance() {
  if (!gInstance) gInstance = new MainMenuBar();
  return gInstance;
}

// The menus have no parent, and neither a menu bar nor a parent menu takes ownership of a menu
// added to it. mMenus holds a subset of mOwned, so deleting from mOwned frees each menu once.
MainMenuBar::~MainMenuBar() { qDeleteAll(mOwned); }

void MainMenuBar::ResetForTesting() { delete gInstance.data(); }

// The order of these calls is the order of the titles in the bar, since AddMenu appends to mMenus.
MainMenuBar::MainMenuBar() : QObject(QCoreApplication::instance()) {
  FileMenu();
  EditMenu();
  ViewMenu();
  ToolsMenu();
  WindowMenu();
  HelpMenu();
}

QMenu* MainMenuBar::AddMenu(const QString& name, const QString& caption) {
  auto* menu = new QMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  mMenus.append(menu);
  mOwned.append(menu);
  return menu;
}

QAction* MainMenuBar::AddItem(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut) {
  // A caption of "-" makes a separator, which gets an object name like any other item.
  QAction* item = caption == "-" ? menu->addSeparator() : menu->addAction(caption);
  item->setObjectName(name);
  if (!shortcut.isEmpty()) item->setShortcut(QKeySequence(shortcut));
  return item;
}

void MainMenuBar::FileMenu() {
  QMenu* menu = AddMenu("FileMenu", "&File");
  AddItem(menu, "FileOpenFile", "&Open File\u2026", "Ctrl+O");
  QAction* quit = AddItem(menu, "FileQuit", "&Quit", "Ctrl+Q");
  quit->setMenuRole(QAction::QuitRole);
}

void MainMenuBar::EditMenu() {
  QMenu* menu = AddMenu("EditMenu", "&Edit");
  AddItem(menu, "EditUndo", "&Undo", "Ctrl+Z");
  AddItem(menu, "EditRedo", "&Redo", "Ctrl+Shift+Z");
  AddItem(menu, "EditSeparator1", "-");
  AddItem(menu, "EditCut", "Cu&t", "Ctrl+X");
  AddItem(menu, "EditCopy", "&Copy", "Ctrl+C");
  AddItem(menu, "EditPaste", "&Paste", "Ctrl+V");
  AddItem(menu, "EditClear", "&Delete");
  AddItem(menu, "EditSeparator2", "-");
  AddItem(menu, "EditSelectAll", "Select &All", "Ctrl+A");
  AddItem(menu, "EditSeparator3", "-");
  AddItem(menu, "EditPasteAndDetect", "Paste and D&etect");  // "&Delete" has D
  // Runs after the items are added, since Item must find them. The lambda holds its own copy of
  // the name and asks for the focused widget when triggered, not now.
  for (const char* name : kEditCommands) {
    const QString command = name;
    Guarded::Connect(Item(command), &QAction::triggered, this,
                     [command] { EditCommands::Perform(command, QApplication::focusWidget()); });
  }
  // The items show whether they would act on the focused widget while the
  // menu is open; their shortcuts stay live (a command that has nothing to
  // act on does nothing).
  Guarded::Connect(menu, &QMenu::aboutToShow, this, [this] { UpdateEditItems(); });
  Guarded::Connect(menu, &QMenu::aboutToHide, this, [this] { EnableEditItems(); });
}

void MainMenuBar::UpdateEditItems() {
  QWidget* focus = QApplication::focusWidget();
  for (const char* name : kEditCommands) Item(name)->setEnabled(EditCommands::Available(name, focus));
}

// A disabled action ignores its shortcut too: if Paste stayed disabled after the menu closed over
// an empty clipboard, Ctrl+V would remain dead once text was copied.
void MainMenuBar::EnableEditItems() {
  for (const char* name : kEditCommands) Item(name)->setEnabled(true);
}

void MainMenuBar::ViewMenu() {
  QMenu* menu = AddMenu("ViewMenu", "View");
  AddItem(menu, "ViewToggleSidebar", "Hide Sidebar", "Ctrl+B");
  AddItem(menu, "ViewFilter", "&Filter", "Ctrl+F");
}

void MainMenuBar::ToolsMenu() {
  QMenu* menu = AddMenu("ToolsMenu", "Tools");
  // Made through AddMenu so that mOwned frees it, then taken off mMenus at once, while it is still
  // the last entry. Item still reaches it through the Tools menu.
  QMenu* all = AddMenu("ToolsAll", "All");
  mMenus.removeLast();  // a submenu, not a menu of the bar
  menu->addMenu(all);
}

void MainMenuBar::WindowMenu() {
  QMenu* menu = AddMenu("WindowMenu", "Window");
  AddItem(menu, "WindowMinimize", "Minimize", "Ctrl+M");
  AddItem(menu, "WindowMaximize", "Maximize");
}

void MainMenuBar::HelpMenu() {
  QMenu* menu = AddMenu("HelpMenu", "&Help");
  QAction* about = AddItem(menu, "HelpAboutMossglint", "About Mossglint");
  about->setMenuRole(QAction::AboutRole);
  AddItem(menu, "HelpCheckForUpdates", "Check for Updates\u2026");
  AddItem(menu, "UntitledSeparator", "-");
  AddItem(menu, "HelpReportBug", "Report a Bug\u2026");
  AddItem(menu, "HelpSuggestTool", "Suggest a Tool\u2026");
}

// Searches the bar's menus in order and one level of submenu, and the first match wins, so names
// must be unique. Items nested deeper are not found.
QAction* MainMenuBar::Item(const QString& name) const {
  for (QMenu* menu : mMenus) {
    if (menu->objectName() == name) return menu->menuAction();
    for (QAction* action : menu->actions()) {
      if (action->objectName() == name) return action;
      if (QMenu* sub = action->menu()) {
        if (sub->objectName() == name) return sub->menuAction();
        for (QAction* inner : sub->actions())
          if (inner->objectName() == name) return inner;
      }
    }
  }
  return nullptr;
}

// The name of a plain item, such as "FileQuit", gives null, as its action carries no menu.
QMenu* MainMenuBar::Menu(const QString& name) const {
  QAction* item = Item(name);
  return item != nullptr ? item->menu() : nullptr;
}

// The bar belongs to the window and goes with it, while the menus it shows live on for the other
// windows.
QMenuBar* MainMenuBar::CreateBarFor(QWidget* window) const {
  auto* bar = new QMenuBar(window);
  for (QMenu* menu : mMenus) bar->addMenu(menu);
  return bar;
}
