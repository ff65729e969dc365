// Keys and their command names, input-method text and focus: what reaches
// the editor from the keyboard.
#include "editor/control/Editor.h"

#include "platform/Guarded.h"
#include "platform/KeyCommands.h"
#include "editor/control/AutocompletePopup.h"
#include "editor/model/DataRange.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace DerizeVizo {

namespace {

bool IsTypedText(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  }
  return true;
}

}  // namespace

// ---- Keys ----

bool Editor::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    // Keys the editor types or moves with win over window shortcuts; the
    // standard edit keys stay with the menu, which calls back in here.
    auto* key = static_cast<QKeyEvent*>(e);
    const QString command = KeyCommands::CommandForKey(*key);
    if (KeyCommands::EditCommandForKey(*key).isEmpty() &&
        ((!command.isEmpty() && command != QLatin1String("noop:")) ||
         (command.isEmpty() && IsTypedText(key->text())))) {
      e->accept();
      return true;
    }
  }
  return NSScrollViewCanvas::event(e);
}

void Editor::keyPressEvent(QKeyEvent* e) {
  mLastKey = e->key();
  mLastModifiers = e->modifiers();
  if (Events.KeyDown && Events.KeyDown(e->text())) {
    e->accept();
    return;
  }
  const QString command = KeyCommands::CommandForKey(*e);
  if (!command.isEmpty()) {
    Event_DoCommand(command);
    e->accept();
    return;
  }
  if (IsTypedText(e->text())) {
    Event_InsertText(e->text(), false);
    e->accept();
    return;
  }
  e->ignore();
}

bool Editor::Event_DoCommand(const QString& commandIn) {
  CurrentEventID = TickCount();
  Typing = false;
  const QString command = commandIn.toLower();
  auto is = [&command](const char* name) { return command == QLatin1String(name).toString().toLower(); };
  if (is("scrollPageDown:") || is("pageDown:")) {
    PageDown();
  } else if (is("scrollPageUp:") || is("pageUp:")) {
    PageUp();
  } else if (is("moveDown:")) {
    MoveCaretDown(false, false);
  } else if (is("moveLeft:") || is("moveBackward:")) {
    MoveCaretLeft(false);
  } else if (is("moveRight:") || is("moveForward:")) {
    MoveCaretRight(false);
  } else if (is("moveToBeginningOfDocument:")) {
    MoveCaretUp(false, true);
  } else if (is("scrollToBeginningOfDocument:")) {
    ScrollToHome();
  } else if (is("moveToBeginningOfLine:") || is("moveToLeftEndOfLine:")) {
    MoveCaretLeft(true);
  } else if (is("moveToEndOfDocument:")) {
    MoveCaretDown(false, true);
  } else if (is("scrollToEndOfDocument:")) {
    ScrollToEnd();
  } else if (is("moveToEndOfLine:") || is("moveToRightEndOfLine:")) {
    MoveCaretRight(true);
  } else if (is("moveWordLeft:")) {
    MoveCaretToPreviousWordBoundary();
  } else if (is("moveWordRight:")) {
    MoveCaretToNextWordBoundary();
  } else if (is("moveUp:")) {
    MoveCaretUp(false, false);
  } else if (is("deleteBackward:")) {
    HandleDelete(false, false);
  } else if (is("deleteForward:")) {
    HandleDelete(true, false);
  } else if (is("insertNewline:")) {
    HandleInsertText(QStringLiteral("\n"));
  } else if (is("moveLeftAndModifySelection:")) {
    MoveLeftAndModifySelection(false, false);
  } else if (is("moveWordLeftAndModifySelection:")) {
    MoveLeftAndModifySelection(false, true);
  } else if (is("moveWordRightAndModifySelection:")) {
    MoveCaretRightAndModifySelection(false, true);
  } else if (is("moveRightAndModifySelection:")) {
    MoveCaretRightAndModifySelection(false, false);
  } else if (is("moveToLeftEndOfLineAndModifySelection:")) {
    MoveLeftAndModifySelection(true, false);
  } else if (is("moveToRightEndOfLineAndModifySelection:")) {
    MoveCaretRightAndModifySelection(true, false);
  } else if (is("moveUpAndModifySelection:")) {
    MoveUpAndModifySelection(false, false);
  } else if (is("moveDownAndModifySelection:")) {
    MoveDownAndModifySelection(false, false);
  } else if (is("pageDownAndModifySelection:")) {
    MoveDownAndModifySelection(true, false);
  } else if (is("pageUpAndModifySelection:")) {
    MoveUpAndModifySelection(true, false);
  } else if (is("moveToBeginningOfDocumentAndModifySelection:")) {
    MoveUpAndModifySelection(false, true);
  } else if (is("moveToEndOfDocumentAndModifySelection:")) {
    MoveDownAndModifySelection(false, true);
  } else if (is("insertTab:")) {
    if (AutocompleteCombo == AutocompleteCombos::Tab && EnableAutocomplete) {
      ShowAutocompletion();
    } else {
      HandleInsertText(QStringLiteral("\t"));
    }
  } else if (is("insertBacktab:")) {
    HandleInsertText(QStringLiteral("\t"));
  } else if (is("noop:")) {
    const bool control = mLastModifiers & (Qt::ControlModifier | Qt::MetaModifier);
    if (control && mLastKey == Qt::Key_Space) {
      if (AutocompleteCombo == AutocompleteCombos::ControlSpace && EnableAutocomplete) ShowAutocompletion();
    } else if (control && (mLastKey == Qt::Key_Return || mLastKey == Qt::Key_Enter)) {
      if (!Events.CommandReturn || !Events.CommandReturn()) HandleCompleteCodeBlock();
    }
  } else if (is("undo:")) {
    // The standard edit keys, for when no menu owns them.
    Undo();
  } else if (is("redo:")) {
    Redo();
  } else if (is("cut:")) {
    EditCut();
  } else if (is("copy:")) {
    EditCopy();
  } else if (is("paste:")) {
    EditPaste();
  } else if (is("selectAll:")) {
    EditSelectAll();
  }
  return true;
}

void Editor::Event_InsertText(const QString& text, bool rangeGiven) {
  if (rangeGiven && mSelectionLength == 0) HandleDelete(false, false);
  HandleInsertText(text);
}

void Editor::inputMethodEvent(QInputMethodEvent* e) {
  // Composed text is taken only when the input method commits it; the
  // editor keeps no text under composition.
  const QString commit = e->commitString();
  if (!commit.isEmpty()) Event_InsertText(commit, e->replacementLength() > 0);
  e->accept();
}

QVariant Editor::inputMethodQuery(Qt::InputMethodQuery query) const {
  auto* self = const_cast<Editor*>(this);
  switch (query) {
    case Qt::ImEnabled:
      return !mReadOnly;
    case Qt::ImCursorRectangle: {
      double x = 0, y = 0;
      self->XYAtCharPos(mCaretPos, x, y);
      const QPoint origin = viewport()->mapTo(self, QPoint(0, 0));
      return QRectF(x + origin.x(), y + origin.y(), 20, 20);
    }
    case Qt::ImFont:
      return self->EditorFont();
    default:
      return QVariant();
  }
}

// ---- Focus ----

void Editor::focusInEvent(QFocusEvent* e) {
  NSScrollViewCanvas::focusInEvent(e);
  Event_FocusReceived();
}

void Editor::focusOutEvent(QFocusEvent* e) {
  NSScrollViewCanvas::focusOutEvent(e);
  Event_FocusLost();
}

void Editor::Event_FocusReceived() {
  mHasFocus = true;
  if (Events.FocusReceived) Events.FocusReceived();
  EnableBlinker(mSelectionLength == 0);
  if (MyAutocompletePopup) MyAutocompletePopup->hide();
  Redraw(false);
}

void Editor::Event_FocusLost() {
  CurrentEventID = 0;
  mHasFocus = false;
  if (Events.FocusLost) Events.FocusLost();
  EnableBlinker(false);
  Redraw(false);
}

}  // namespace DerizeVizo
