#include "app/widgets/PlainEditor.h"

#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "editor/model/EditorTheme.h"
#include "editor/undo/UndoManager.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace PlainEditor {

namespace {

// Tab and Shift+Tab move the focus along the window's tab chain, as in a
// plain text area that does not take tabs.
class TabMovesFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool backward = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ShiftModifier));
    const bool forward = key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier);
    if ((!forward && !backward) || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    // Not taken as a shortcut: the key press follows and moves the focus.
    if (event->type() == QEvent::ShortcutOverride) return false;
    auto* from = static_cast<QWidget*>(watched);
    QWidget* to = from;
    do {
      to = forward ? to->nextInFocusChain() : to->previousInFocusChain();
    } while (to != from && !(to->isVisible() && to->isEnabled() && (to->focusPolicy() & Qt::TabFocus)));
    if (to != from) to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
};

}  // namespace

DerizeVizo::Editor* Make(const QString& name, const Options& options, QWidget* parent) {
  auto* editor = new DerizeVizo::Editor(parent);
  editor->setObjectName(name);
  editor->SetDisplayGutter(false);
  editor->SetEnableLineFolding(false);
  editor->EnableAutocomplete = false;
  editor->AutoCloseBrackets = false;
  editor->AutoIndentNewLines = false;
  editor->HighlightMatchingBrackets = false;
  editor->SetKeepTextIndented(false);
  editor->KeepInsertedLineEnds = true;
  if (!options.readOnly) editor->UndoManager = std::make_shared<UndoDeck::UndoManager>();
  editor->SetHasTopBorder(true);
  editor->SetHasLeftBorder(true);
  editor->SetHasRightBorder(true);
  editor->SetHasBottomBorder(true);
  // No syntax definition: plain text has nothing to highlight, so a loaded
  // text is never swept line by line in the background; a row gets its
  // plain words when it is painted (a long line is drawn as far as it shows).
  editor->SetSyntaxDefinition(nullptr);
  // The light theme whatever the appearance: paper stays white.
  editor->LoadTheme(*DerizeVizo::EditorTheme::FromTOML(CodeEditors::ThemeText(false)));
  editor->SetBackColor(DerizeVizo::RGB(255, 255, 255));
  editor->SetTextColor(DerizeVizo::RGB(0, 0, 0));
  editor->SetCaretColor(DerizeVizo::RGB(0, 0, 0));
  editor->SetBorderColor((90u << 24) | DerizeVizo::RGB(128, 128, 128));
  editor->setHorizontalScrollBarPolicy(options.horizontal);
  editor->setVerticalScrollBarPolicy(options.vertical);
  if (options.tabChangesFocus) editor->installEventFilter(new TabMovesFocus(editor));
  editor->SetReadOnly(options.readOnly);
  return editor;
}

void SetFont(DerizeVizo::Editor* editor, const QString& fontName, int pixelSize) {
  editor->SetFontName(fontName);
  editor->SetFontSize(pixelSize);
}

}  // namespace PlainEditor
