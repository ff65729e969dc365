// Keys and their command names, input-method text and focus: what reaches
// the editor from the keyboard.
#include "editor/control/Editor.h"

#include "platform/FocusKeys.h"
#include "platform/Guarded.h"
#include "platform/KeyCommands.h"
#include "editor/control/AutocompletePopup.h"
#include "base/CodePoints.h"
#include "editor/model/DataRange.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace DerizeVizo {

namespace {

// Turns key presses, input-method events and focus changes into caret moves, edits and calls to
// the host. A key is tried in turn as a focus move, by the host's handler, as a named command and
// as typed text, and the first that takes it ends the search. With ActsAsTextArea set,
// input-method events take a fuller path: the text under composition is kept in mPreedit, painted
// over the line, and the input method can ask for the text around the caret. Otherwise only
// committed text is used.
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
    // Tests whether there is a value, not the value itself: a backward move is an optional holding
    // false and has to be claimed as well.
    if (FocusMoveForKey(*key)) {
      e->accept();
      return true;
    }
    if (KeyCommands::EditCommandForKey(*key).isEmpty() && ((!command.isEmpty() && command != QLatin1String("noop:")) ||
                                                           (command.isEmpty() && IsTypedText(key->text())))) {
      e->accept();
      return true;
    }
  }
  return NSScrollViewCanvas::event(e);
}

// Empty means that the key does not move the focus; otherwise true is forward and false is back.
// Both event and keyPressEvent ask here, so a key claimed in the first is treated the same in the
// second.
std::optional<bool> Editor::FocusMoveForKey(const QKeyEvent& e) const {
  return FocusKeys::MoveFor(e, {.readOnly = mReadOnly,
                                .tabMovesFocus = TabMovesFocus,
                                .readOnlyKeepsTab = ReadOnlyKeepsTab,
                                .shiftTabLeaves = ActsAsTextArea});
}

void Editor::keyPressEvent(QKeyEvent* e) {
  mLastKey = e->key();
  mLastModifiers = e->modifiers();
  if (const std::optional<bool> forward = FocusMoveForKey(*e)) {
    // The qualified call goes straight to the base class, past any override in Editor itself.
    NSScrollViewCanvas::focusNextPrevChild(*forward);
    e->accept();
    return;
  }
  if (Events.KeyDown && Events.KeyDown(e->text())) {
    e->accept();
    return;
  }
  const QString command = KeyCommands::CommandForKey(*e);
  if (!command.isEmpty()) {
    // Remembered so that a command which leaves the selection as it was does not offer it again.
    const qint64 start = mSelectionStart, length = mSelectionLength;
    Event_DoCommand(command);
    // A selection made with the keys is X11's selection too.
    if (mSelectionStart != start || mSelectionLength != length) OfferSelection();
  } else if (IsTypedText(e->text())) {
    Event_InsertText(e->text(), false);
  } else {
    e->ignore();
    return;
  }
  e->accept();
  // An input method learns where the caret went.
  if (ActsAsTextArea && hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

// Names match without regard to case, and an unknown one still returns true.
bool Editor::Event_DoCommand(const QString& commandIn) {
  CurrentEventID = TickCount();
  Typing = false;
  const QString command = commandIn.toLower();
  auto is = [&command](const char* name) { return command == QLatin1String(name).toString().toLower(); };
  // Page Up and Page Down as a Linux desktop has them: the view scrolls by a
  // page and the caret goes with it, keeping its row in the view and its
  // remembered column; where the view can go no further the caret still
  // moves a page, to the first or the last line at the most. A selection
  // collapses first, or grows by the page with Shift.
  const auto page = [this](bool down, bool extend) {
    // One row less than the view shows, so a row of the old page stays in sight, and never less
    // than 1: a view of 30 rows moves by 29, a view of one row by 1.
    const qint64 rows =
        mWrapLines ? std::max<qint64>(VisibleRows() - 1, 1) : std::max<qint64>(MaxVisibleLines() - 1, 1);
    // With wrapping a line can take several rows, so the top is stepped row by row; without it the
    // scroll position can be changed directly.
    if (mWrapLines) {
      ScrollToPlace(StepRows(TopPlace(), down ? rows : -rows));
    } else {
      ChangeScrollValues(mScrollPositionX, mScrollPosition + (down ? rows : -rows));
    }
    if (extend && down) {
      MoveDownAndModifySelection(true, false);
    } else if (extend) {
      MoveUpAndModifySelection(true, false);
    } else {
      // Paging down goes on from the selection's end, paging up from its start: a selection from
      // 10 to 20 collapses to 20 or to 10.
      if (mSelectionLength > 0) ChangeSelection(down ? mSelectionStart + mSelectionLength : mSelectionStart, 0, false);
      if (down) {
        MoveCaretDown(true, false);
      } else {
        MoveCaretUp(true, false);
      }
    }
  };
  if (is("pageDown:")) {
    page(true, false);
  } else if (is("pageUp:")) {
    page(false, false);
  } else if (is("scrollPageDown:")) {
    // Unlike pageDown:, this goes past the page lambda and leaves the work to PageDown.
    PageDown();
  } else if (is("scrollPageUp:")) {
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
  } else if (is("deleteWordBackward:")) {
    // The first flag is the direction, true for forward, and the second makes it a whole word.
    HandleDelete(false, true);
  } else if (is("deleteWordForward:")) {
    HandleDelete(true, true);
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
    page(true, true);
  } else if (is("pageUpAndModifySelection:")) {
    page(false, true);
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
    // Meta counts beside Control because on macOS Qt by default reports the physical Control key
    // as Meta.
    const bool control = mLastModifiers & (Qt::ControlModifier | Qt::MetaModifier);
    if (control && mLastKey == Qt::Key_Space) {
      if (AutocompleteCombo == AutocompleteCombos::ControlSpace && EnableAutocomplete) ShowAutocompletion();
    } else if (control && (mLastKey == Qt::Key_Return || mLastKey == Qt::Key_Enter)) {
      // Completion runs when the host has no handler or its handler returns false.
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
  if (ActsAsTextArea) {
    TextAreaInputEvent(e);
    return;
  }
  // Composed text is taken only when the input method commits it; the
  // editor keeps no text under composition.
  const QString commit = e->commitString();
  if (!commit.isEmpty()) Event_InsertText(commit, e->replacementLength() > 0);
  e->accept();
}

QVariant Editor::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (ActsAsTextArea) return TextAreaInputQuery(query);
  auto* self = const_cast<Editor*>(this);
  switch (query) {
    case Qt::ImEnabled:
      return !mReadOnly;
    case Qt::ImCursorRectangle: {
      double x = 0, y = 0;
      self->XYAtCharPos(mCaretPos, x, y);
      // Moves the caret's place from the viewport's coordinates to the widget's, which Qt expects.
      const QPoint origin = viewport()->mapTo(self, QPoint(0, 0));
      return QRectF(x + origin.x(), y + origin.y(), 20, 20);
    }
    case Qt::ImFont:
      return self->EditorFont();
    default:
      return QVariant();
  }
}

// ---- A text area's input method ----

namespace {

// How much of a long line either side of the caret an input method is told
// of: enough for any conversion, and a megabyte line is not copied per key.
constexpr qint64 kSurroundingReach = 1000;

}  // namespace

// Cuts a window around the caret out of its line, without the delimiter, and gives cursor and
// anchor as UTF-16 indices into it, the unit input methods count in. A line from 500 to 5500 with
// the caret at 3000 gives 2000 to 4000. Without a line the result stays as constructed.
Editor::Surrounding Editor::SurroundingText() const {
  Surrounding s;
  const TextLinePtr line = Lines()->GetLine(mCaretLineIndex);
  if (!line) return s;
  const qint64 lineEnd = line->Offset() + line->Length() - line->DelimiterLength;
  s.start = std::max(line->Offset(), mCaretPos - kSurroundingReach);
  // The outer max keeps the length from going negative when the caret stands behind the line's
  // text.
  const qint64 end = std::max(s.start, std::min(lineEnd, mCaretPos + kSurroundingReach));
  s.text = TextStorage()->GetText(s.start, end - s.start);
  // One unit for one unit, so the indices worked out below still fit.
  if (HoldsNulAsU0001) s.text.replace(QChar(1), QChar(0));
  const auto index = [&](qint64 offset) {
    // A selection may reach beyond the window, even into other lines. In a window from 2000 to
    // 4000, an end at 4700 is reported as 4000.
    const qint64 clamped = std::clamp(offset, s.start, end);
    return static_cast<int>(CodePoints::Utf16Index(s.text, clamped - s.start));
  };
  s.cursor = index(mCaretPos);
  // The anchor is the end of the selection where the caret is not. With nothing selected both are
  // the same.
  s.anchor = index(mCaretPos == mSelectionStart ? mSelectionStart + mSelectionLength : mSelectionStart);
  return s;
}

QRectF Editor::CaretRectangle() const {
  auto* self = const_cast<Editor*>(this);
  double x = 0, y = 0;
  self->XYAtCharPos(mCaretPos, mCaretLineIndex, x, y);
  const double rowHeight = self->TextHeight();
  // During composition the rectangle follows the cursor inside the composed text, so the candidate
  // list stays beside it. The values 0 and -1 add nothing.
  if (mPreeditCursor > 0) x += QFontMetricsF(EditorFont()).horizontalAdvance(mPreedit.left(mPreeditCursor));
  const QPoint origin = viewport()->mapTo(self, QPoint(0, 0));
  // y is the bottom of the row, so the row's height is taken off: 60 with rows of 20 gives a top
  // of 40.
  return QRectF(x + origin.x(), y - rowHeight + origin.y(), 1, rowHeight);
}

QVariant Editor::TextAreaInputQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return !mReadOnly;
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
      return CaretRectangle();
    case Qt::ImFont:
      return EditorFont();
    // Each of these answers builds the window anew, so text, cursor and anchor agree as long as
    // nothing is edited between the queries.
    case Qt::ImSurroundingText:
      return SurroundingText().text;
    case Qt::ImCursorPosition:
      return SurroundingText().cursor;
    case Qt::ImAnchorPosition:
      return SurroundingText().anchor;
    case Qt::ImCurrentSelection: {
      const Surrounding s = SurroundingText();
      // The caret may be at either end, so the lower index is the start: cursor 7 and anchor 3
      // give 4 units from 3.
      return s.text.mid(std::min(s.cursor, s.anchor), std::abs(s.cursor - s.anchor));
    }
    case Qt::ImTextBeforeCursor: {
      const Surrounding s = SurroundingText();
      return s.text.left(s.cursor);
    }
    case Qt::ImTextAfterCursor: {
      const Surrounding s = SurroundingText();
      return s.text.mid(s.cursor);
    }
    default:
      return QVariant();
  }
}

void Editor::TextAreaInputEvent(QInputMethodEvent* e) {
  e->accept();
  if (mReadOnly) {
    // A read-only text takes no commit, and a composition left from before is dropped so that it
    // is not painted.
    mPreedit.clear();
    return;
  }
  const QString commit = e->commitString();
  if (e->replacementLength() > 0) {
    // The input method takes back characters around the caret (UTF-16
    // units from the caret) to put its commit in their place.
    const Surrounding s = SurroundingText();
    // The start is relative to the cursor and often negative: cursor 5, start -2 and length 2 give
    // 3 to 5. Clamping keeps the range within the window, and so within the line.
    const int from = std::clamp(s.cursor + e->replacementStart(), 0, static_cast<int>(s.text.size()));
    const int to = std::clamp(from + e->replacementLength(), from, static_cast<int>(s.text.size()));
    // Back from UTF-16 units to code points, since selections are set in the text's own offsets.
    const qint64 start = s.start + CodePoints::Count(QStringView(s.text).left(from));
    ChangeSelection(start, CodePoints::Count(QStringView(s.text).mid(from, to - from)), false);
    // With a commit the insertion below takes the selection's place; without one the characters
    // have to be removed here.
    if (commit.isEmpty() && mSelectionLength > 0) HandleDelete(false, false);
  }
  if (!commit.isEmpty()) HandleInsertText(commit);
  // Comes after the commit, since one event can finish a piece of text and begin the next. An
  // empty string ends the composition.
  mPreedit = e->preeditString();
  // Stays -1 if no visible cursor is reported; Qt marks a hidden one with length 0. PaintPreedit
  // then draws none.
  mPreeditCursor = -1;
  for (const QInputMethodEvent::Attribute& a : e->attributes()) {
    if (a.type == QInputMethodEvent::Cursor && a.length > 0)
      mPreeditCursor = std::clamp(a.start, 0, static_cast<int>(mPreedit.size()));
  }
  // The blinking caret rests during composition, when PaintPreedit draws a cursor of its own.
  EnableBlinker(mPreedit.isEmpty() && mHasFocus && mSelectionLength == 0);
  Redraw(false);
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void Editor::PaintPreedit(QPainter& g) {
  double x = 0, y = 0;
  XYAtCharPos(mCaretPos, mCaretLineIndex, x, y);
  const double rowHeight = TextHeight();
  const QFont font = EditorFont();
  // Measured for the device painted on, so the box, underline and cursor fit the text as it is
  // drawn there.
  const QFontMetricsF metrics(font, g.device());
  const double top = y - rowHeight;
  const double width = metrics.horizontalAdvance(mPreedit);
  // The box hides the text it stands over until the commit moves it along.
  g.fillRect(QRectF(x, top, width + 1, rowHeight), ToQColor(mBackColor));
  g.setFont(font);
  g.setPen(ToQColor(TextColor()));
  const double baseline = top + metrics.ascent();
  g.drawText(QPointF(x, baseline), mPreedit);
  g.fillRect(QRectF(x, baseline + 1, width, 1), ToQColor(TextColor()));
  // Drawn last, so that neither the background nor the underline covers it.
  if (mPreeditCursor >= 0 && mHasFocus) {
    const double cx = x + metrics.horizontalAdvance(mPreedit.left(mPreeditCursor));
    g.fillRect(QRectF(cx, top + 1, 1, rowHeight - 2), ToQColor(mCaretColor));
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
  // In place before the host's handler runs, in case that handler looks at the editor.
  mHasFocus = true;
  if (Events.FocusReceived) Events.FocusReceived();
  EnableBlinker(mSelectionLength == 0);
  if (MyAutocompletePopup) MyAutocompletePopup->hide();
  Redraw(false);
}

void Editor::Event_FocusLost() {
  CurrentEventID = 0;
  mHasFocus = false;
  // Unfinished composition goes with the focus, as the input method drops it.
  mPreedit.clear();
  if (Events.FocusLost) Events.FocusLost();
  // Also stops the blinking caret when the focus goes in the middle of a composition.
  EnableBlinker(false);
  Redraw(false);
}

}  // namespace DerizeVizo
