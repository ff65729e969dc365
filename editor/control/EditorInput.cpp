// What reaches the editor from the user: keys and their command names,
// input-method text, focus, mouse clicks, drags and hover, the clipboard
// and the contextual menu, find, and drag and drop.

#include "app/Guarded.h"
#include "app/platform/KeyCommands.h"
#include "app/platform/Ticks.h"
#include "editor/control/AutocompletePopup.h"
#include "editor/control/Editor.h"
#include "editor/model/DataRange.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace DerizeVizo {

namespace {

// Turns Qt's key, input-method, focus, mouse, menu and drag events into caret moves, selections
// and edits. Keys are first looked up as command names and run through one dispatcher; what names
// no command but types text is inserted. A mouse press decides what the following moves and the
// release mean, through shared state such as SelectedLine, DragTextOnDrag and the last click's
// ticks and place, so press, drag and release have to come in that order. Text offsets count code
// points while Qt strings count UTF-16 units, so lengths and search results are converted before
// they are used as positions.
qint64 CodePoints(const QString& s) { return s.toUcs4().size(); }

// The position of a UTF-16 index in code points.
qint64 CodePointsBefore(const QString& s, qsizetype utf16Index) {
  qint64 n = 0;
  for (qsizetype i = 0; i < utf16Index && i < s.size(); ++i) {
    // A low surrogate right after a high one belongs to the character already counted; a lone
    // surrogate counts as one. For "a", a surrogate pair and "b", index 3 gives 2, the position of
    // "b".
    if (!(s.at(i).isLowSurrogate() && i > 0 && s.at(i - 1).isHighSurrogate())) ++n;
  }
  return n;
}

// One control character rejects the whole text, so Return, Tab and Escape, which carry such
// characters as their key text, are not inserted here. Empty text, as from a bare modifier key, is
// refused too.
bool IsTypedText(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  }
  return true;
}

// Whatever is dropped here is copied in, also where the source proposes a
// move: a move would have the source delete its text, or its file.
void AcceptAsCopy(QDropEvent* e) {
  if (e->possibleActions() & Qt::CopyAction) {
    e->setDropAction(Qt::CopyAction);
    e->accept();
  } else {
    // Without a copy on offer the source's own proposal stands.
    e->acceptProposedAction();
  }
}

// The function-local static is shared by all editors of the process and is empty until a test
// fills it. HandleTextDrag then calls it in place of QDrag::exec, which would block until the user
// lets go.
std::function<Qt::DropAction(QDrag&)>& DragRunner() {
  static std::function<Qt::DropAction(QDrag&)> runner;
  return runner;
}

}  // namespace

// The runner stays in force until the next call; passing an empty function brings the real drag
// loop back.
void Editor::SetDragRunnerForTesting(std::function<Qt::DropAction(QDrag&)> runner) { DragRunner() = std::move(runner); }

// ---- Keys ----

bool Editor::event(QEvent* e) {
  // Qt asks with this event before it matches shortcuts. Accepting it makes the key arrive as an
  // ordinary key press instead of triggering the shortcut.
  if (e->type() == QEvent::ShortcutOverride) {
    // Keys the editor types or moves with win over window shortcuts; the
    // standard edit keys stay with the menu, which calls back in here.
    auto* key = static_cast<QKeyEvent*>(e);
    const QString command = KeyCommands::CommandForKey(*key);
    // A key with a standard edit command is not claimed. Of the others, a key is claimed if it
    // names a command other than noop:, or if it names none and types text. A noop: key therefore
    // stays open to window shortcuts.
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
  // Kept before anything else runs, because noop: does not say which key was pressed and
  // Event_DoCommand reads these two fields to find out.
  mLastKey = e->key();
  mLastModifiers = e->modifiers();
  // The host sees the key first; a true from its handler means that neither command nor text
  // follows.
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
  // An ignored key event goes on to the parent widget.
  e->ignore();
}

// Compares names without regard to case and runs the first branch that fits. An unknown name does
// nothing and still returns true, so the result does not tell whether a command ran.
bool Editor::Event_DoCommand(const QString& commandIn) {
  CurrentEventID = TickCount();
  // Cleared before the branch runs, so the insert and delete handlers called from here find it
  // false.
  Typing = false;
  const QString command = commandIn.toLower();
  // Both sides are lowered, which lets the literals below keep their readable mixed case.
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
    // For up and down the second flag goes all the way to the document's start or end; for left
    // and right the single flag goes to the line's end.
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
    // Left and right take "to the line's end" and "by word" as flags, up and down take "by page"
    // and "to the document's end". Both false is the plain step.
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
    // Tab has two meanings: where it is the autocomplete key and autocompletion is on, this branch
    // asks for completions and inserts no tab itself.
    if (AutocompleteCombo == AutocompleteCombos::Tab && EnableAutocomplete) {
      ShowAutocompletion();
    } else {
      HandleInsertText(QStringLiteral("\t"));
    }
  } else if (is("insertBacktab:")) {
    HandleInsertText(QStringLiteral("\t"));
  } else if (is("noop:")) {
    // The saved modifiers are tested for Meta as well as Control, because on macOS Qt by default
    // reports the physical Control key as Meta and Command as Control.
    const bool control = mLastModifiers & (Qt::ControlModifier | Qt::MetaModifier);
    if (control && mLastKey == Qt::Key_Space) {
      if (AutocompleteCombo == AutocompleteCombos::ControlSpace && EnableAutocomplete) ShowAutocompletion();
    } else if (control && (mLastKey == Qt::Key_Return || mLastKey == Qt::Key_Enter)) {
      // The host can claim the key by returning true. With no handler, or a false from it, the
      // code block is completed.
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
  // The range to replace is removed by one backward delete, and only when nothing is selected;
  // with a selection no separate delete runs.
  if (rangeGiven && mSelectionLength == 0) HandleDelete(false, false);
  HandleInsertText(text);
}

void Editor::inputMethodEvent(QInputMethodEvent* e) {
  // Composed text is taken only when the input method commits it; the
  // editor keeps no text under composition.
  const QString commit = e->commitString();
  // A replacement length above zero says that the commit takes the place of existing characters,
  // which is passed on as rangeGiven.
  if (!commit.isEmpty()) Event_InsertText(commit, e->replacementLength() > 0);
  e->accept();
}

QVariant Editor::inputMethodQuery(Qt::InputMethodQuery query) const {
  // The query is const by Qt's signature while the layout helpers it needs are not, hence the
  // cast.
  auto* self = const_cast<Editor*>(this);
  switch (query) {
    case Qt::ImEnabled:
      return !mReadOnly;
    case Qt::ImCursorRectangle: {
      double x = 0, y = 0;
      self->XYAtCharPos(mCaretPos, x, y);
      // The caret's place is relative to the viewport, but Qt expects the widget's coordinates.
      // With the viewport at (1, 1), a caret at (30, 40) is reported at (31, 41).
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
  // Set before the host's handler is called, so a handler that comes back into the editor finds
  // the focus already in place.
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

// ---- Mouse ----

bool Editor::viewportEvent(QEvent* e) {
  // Leave is delivered to the viewport, which is why it is caught here. The base class still gets
  // the event.
  if (e->type() == QEvent::Leave) Event_MouseExit();
  return NSScrollViewCanvas::viewportEvent(e);
}

void Editor::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const bool contextual = e->button() == Qt::RightButton;
  // A right press leaves this false, so mouseReleaseEvent drops its release and the click counting
  // does not see it.
  mMousePressed = !contextual;
  if (!Event_MouseDown(p.x(), p.y(), e->modifiers(), contextual)) e->ignore();
}

void Editor::mouseDoubleClickEvent(QMouseEvent* e) {
  // The toolkit reports the second press of a double click on its own; the
  // editor counts clicks itself, on release, so it is a press like another.
  mousePressEvent(e);
}

void Editor::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Both are needed: a button held down from a press that began elsewhere counts as hover, not as
  // a drag.
  if (mMousePressed && (e->buttons() & Qt::LeftButton)) {
    Event_MouseDrag(p.x(), p.y());
  } else {
    Event_MouseMove(p.x(), p.y());
  }
}

void Editor::mouseReleaseEvent(QMouseEvent* e) {
  // Drops releases that end no press recorded here, such as the right button's.
  if (!mMousePressed) return;
  mMousePressed = false;
  const QPoint p = e->position().toPoint();
  Event_MouseUp(p.x(), p.y());
}

// Sorts a press into four cases: Shift extends from the caret, the gutter folds or selects a line,
// a place inside the selection waits for a possible text drag, and anywhere else sets the caret.
// The host's handler comes before all of them and a true from it skips them.
bool Editor::Event_MouseDown(qint64 x, qint64 y, Qt::KeyboardModifiers mods, bool contextual) {
  CurrentEventID = 0;
  Dragging = false;
  if (!mHasFocus) setFocus(Qt::MouseFocusReason);
  DragTextOnDrag = false;
  if (Events.MouseDown && Events.MouseDown(x, y)) return true;
  // A contextual press leaves the selection alone, so the menu's Cut and Copy still have it to
  // work on.
  if (contextual) return false;
  SetIgnoreRepaint(true);
  const qint64 pos = CharPosAtXY(x, y);
  const qint64 gutter = LineNumberOffset();
  if (mods & Qt::ShiftModifier) {
    // Works in both directions: caret 10 and a press at 4 give start 4 and length 6.
    ChangeSelection(std::min(pos, mCaretPos), std::llabs(pos - mCaretPos), false);
  } else if (x < gutter) {
    SelectedLine = Lines()->GetLineNumberForOffset(pos, 0);
    // The fold column is the right part of the gutter, from FoldColumnLeft to its edge. Left of
    // it, or with folding off, the press selects the line.
    if (mEnableLineFolding && x >= FoldColumnLeft()) {
      ToggleLineFolding(SelectedLine);
      // Rebuilt at once, since the fold has changed under a pointer that may not move again.
      CreateMouseOverBlockHighlight(SelectedLine);
    } else {
      SelectLine(SelectedLine, false);
      if (Events.GutterClicked) Events.GutterClicked(SelectedLine, x, y);
    }
  } else if (mSelectionLength > 0 && mSelectionStart <= pos && pos <= mSelectionStart + mSelectionLength) {
    // The selection is kept until it is clear what the press means: a far enough move drags the
    // text, a release without one collapses the selection. Both ends count as inside, so start 5
    // and length 3 take positions 5 to 8.
    DragTextOnDrag = true;
  } else {
    // Marks that the press was not in the gutter, so a following drag does not select whole lines.
    SelectedLine = -1;
    ChangeSelection(pos, 0, false);
  }
  UpdateDesiredColumn(-1);
  LastMouseDownX = x;
  LastMouseDownY = y;
  SetIgnoreRepaint(false);
  Redraw(false);
  return true;
}

void Editor::Event_MouseUp(qint64 x, qint64 y) {
  Dragging = false;
  // A release in the gutter ends before the click counting, so clicks on line numbers never become
  // word selections.
  if (x <= LineNumberOffset()) return;
  // Asked before the double click, because it depends on the IsDoubleClick flag that an earlier
  // CheckDoubleClick set, and the next check may set it anew.
  if (CheckTripleClick(x, y)) return;
  if (CheckDoubleClick(x, y)) return;
  if (Events.MouseUp) Events.MouseUp(x, y);
  IsDoubleClick = false;
  if (DragTextOnDrag) {
    DragTextOnDrag = false;
    // Without a DragTextSelection no drag began, so the press inside the selection was a plain
    // click and puts the caret there.
    if (!DragTextSelection) ChangeSelection(CharPosAtXY(x, y), 0, false);
    DragSource = nullptr;
    DragTextSelection.reset();
    InvalidateAllLines();
    Redraw(false);
  }
}

qint64 Editor::GetDoubleClickTimeTicks() const {
  const qint64 ticks = static_cast<qint64>(Ticks::DoubleClickInterval());
  // With an interval of zero only two releases in the same tick would pair up, and with a negative
  // one none would, so 20 ticks are used instead.
  return ticks <= 0 ? 20 : ticks;
}

bool Editor::CheckDoubleClick(qint64 x, qint64 y) {
  const qint64 interval = GetDoubleClickTimeTicks();
  const qint64 now = TickCount();
  bool result = false;
  if (now - LastClickTicks <= interval) {
    // The releases may differ by 4 pixels on each axis: (100, 50) and then (103, 54) is a double
    // click, (105, 50) is not.
    if (std::llabs(x - LastMouseUpX) <= 4 && std::llabs(y - LastMouseUpY) <= 4) {
      IsDoubleClick = true;
      HandleDoubleClick();
      result = true;
    } else {
      IsDoubleClick = false;
    }
  }
  // Stored on every path, so the next release is always measured against this one.
  LastClickTicks = now;
  LastMouseUpX = x;
  LastMouseUpY = y;
  return result;
}

bool Editor::CheckTripleClick(qint64 x, qint64 y) {
  // Leaves the stored position untouched when no double click came before, because
  // CheckDoubleClick runs next and still has to compare with the previous release.
  if (!IsDoubleClick) {
    IsDoubleClick = false;
    return false;
  }
  const qint64 interval = GetDoubleClickTimeTicks();
  const qint64 now = TickCount();
  bool result = false;
  if (now - LastTripleClickTicks <= interval && std::llabs(x - LastMouseUpX) <= 4 &&
      std::llabs(y - LastMouseUpY) <= 4) {
    HandleTripleClick();
    result = true;
  }
  LastTripleClickTicks = now;
  LastMouseUpX = x;
  LastMouseUpY = y;
  IsDoubleClick = false;
  return result;
}

// Picks the range from the character after the caret, which the press has already placed: a
// placeholder, the inside of a bracket pair, a run of blanks, a run of letters, or the stretch
// between letters.
void Editor::HandleDoubleClick() {
  const GapBuffer* text = TextStorage();
  char32_t code = text->CharAt(mCaretPos);
  // A click just behind a word leaves the caret before a blank; looking one back lets the word
  // win. At position 0 the same character is read again.
  if (IsWhitespace(code)) code = text->CharAt(std::max<qint64>(mCaretPos - 1, 0));
  const QString ch = code ? QString::fromUcs4(&code, 1) : QString();
  qint64 start = mCaretPos, length = 0;
  TextLinePtr line = Lines()->GetLine(mCaretLineIndex);
  if (line && line->PlaceholderForOffset(mCaretPos + 1)) {
    start = mCaretPos + 1;
    length = 0;
  } else if (IsBlockChar(ch)) {
    QString other;
    if (QStringLiteral("([{").contains(ch)) {
      // The brackets themselves stay out: caret 4 at the opening one and its partner at 9 give
      // start 5 and length 4. Without a partner the selection is left as it is.
      const qint64 end = NextBlockCharacter(ch, mCaretPos, other);
      if (end < 0) return;
      start = mCaretPos + 1;
      length = end - mCaretPos - 1;
    } else {
      // The mirror case: caret 9 at the closing bracket and its partner at 4 give the same start 5
      // and length 4.
      const qint64 p = PreviousBlockCharacter(ch, mCaretPos, other);
      if (p < 0) return;
      start = p + 1;
      length = mCaretPos - start;
    }
  } else if (IsWhitespace(code)) {
    start = PreviousNonWhitespace(mCaretPos);
    length = NextNonWhitespace(mCaretPos, -1) - start;
  } else if (IsAlpha(code)) {
    // The caret may stand anywhere in the run, so both ends are searched from it. A word from 10
    // to 15 with the caret at 12 gives start 10 and length 5.
    start = PreviousNonAlpha(mCaretPos);
    length = NextNonAlpha(mCaretPos) - start;
  } else {
    start = PreviousAlpha(mCaretPos);
    length = NextAlpha(mCaretPos) - start;
  }
  ChangeSelection(start, length, true);
  Redraw(false);
}

void Editor::HandleTripleClick() { SelectLine(mCaretLineIndex, true); }

void Editor::Event_MouseDrag(qint64 x, qint64 y) {
  // Under 4 pixels on both axes the press still counts as a click: a move by (3, 3) is ignored,
  // one by (4, 0) drags. The distance is taken from the press, not from the last move.
  if (std::llabs(LastMouseDownX - x) < 4 && std::llabs(LastMouseDownY - y) < 4) return;
  Dragging = true;
  if (DragTextOnDrag) {
    // The whole drag runs inside this call, so nothing below applies to it.
    HandleTextDrag(x, y);
    return;
  }
  SetIgnoreRepaint(true);
  // The selection follows the pointer before the view scrolls; text that scrolls in is picked up
  // by the next move.
  HandleDragOnGutter(x, y);
  HandleVerticalMouseDrag(x, y);
  HandleHorizontalMouseDrag(x, y);
  SetIgnoreRepaint(false);
  Redraw(false);
}

void Editor::HandleDragOnGutter(qint64 x, qint64 y) {
  const qint64 pos = CharPosAtXY(x, y);
  // Whole lines are taken only while a drag that began in the gutter stays there; once it leaves,
  // the selection runs by characters.
  if (SelectedLine >= 0 && x < LineNumberOffset()) {
    const qint64 line = Lines()->GetLineNumberForOffset(pos, 0);
    TextLinePtr first = Lines()->GetLine(std::min(SelectedLine, line));
    TextLinePtr last = Lines()->GetLine(std::max(SelectedLine, line));
    if (!first || !last) return;
    // The last line's delimiter stays out. Lines at offset 0 and at offset 6 with length 5 and a
    // delimiter of 1 give start 0 and length 10.
    ChangeSelection(first->Offset(), last->Offset() + last->Length() - last->DelimiterLength - first->Offset(), false);
  } else {
    ChangeSelection(std::min(pos, mCaretPos), std::llabs(pos - mCaretPos), false);
  }
}

void Editor::HandleVerticalMouseDrag(qint64 x, qint64 y) {
  const qint64 height = viewport()->height();
  if (y >= 0 && y <= height) return;
  const double rowHeight = TextHeight();
  // The step grows with the distance past the edge: with rows of 20 pixels, 50 below gives 2, 30
  // above gives -1, and less than a row gives 0.
  const qint64 n = y < 0 ? static_cast<qint64>(std::trunc(y / rowHeight))
                               : static_cast<qint64>(std::trunc((y - height) / rowHeight));
  const qint64 now = TickCount();
  // Scrolls again only after more than 5 ticks, so the speed does not depend on how often move
  // events arrive.
  if (LastDragTicks + 5 < now) {
    ChangeScrollValues(mScrollPositionX, mScrollPosition + n);
    LastDragTicks = now;
  }
}

void Editor::HandleHorizontalMouseDrag(qint64 x, qint64 y) {
  const qint64 gutter = LineNumberOffset();
  const qint64 width = viewport()->width();
  if (x < gutter) {
    // The overshoot itself is the step, negative on this side: a gutter of 40 and x at 25 scroll
    // by -15.
    ChangeScrollValues(mScrollPositionX + (x - gutter), mScrollPosition);
  } else if (x > width) {
    ChangeScrollValues(mScrollPositionX + (x - width), mScrollPosition);
  }
}

void Editor::Event_MouseMove(qint64 x, qint64 y) {
  // The word under the pointer is read from its own line only: line ends,
  // brackets, quotes, tabs, "=" and "/" count as blanks, so no word crosses
  // a line.
  const qint64 pos = CharPosAtXY(x, y);
  QString word;
  if (pos >= 0) {
    TextLinePtr line = Lines()->GetLine(Lines()->GetLineNumberForOffset(pos, 0));
    if (line) {
      // A window around the pointer is enough for a word, and keeps a mouse
      // move over a very long line cheap.
      constexpr qint64 kReach = 512;
      // Clipped to the line at both ends. A line from 1000 to 9000 and the pointer at 2000 give
      // 1488 to 2512, and the pointer's place in the copy is 512.
      const qint64 from = std::max(line->Offset(), pos - kReach);
      const qint64 to = std::min(line->Offset() + line->Length(), pos + kReach);
      QString copy = TextStorage()->GetText(from, to - from);
      for (QChar& c : copy) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == u'(' || u == u')' || u == u'"' || u == u'\t' || u == u'=' ||
            u == u'/')
          c = QLatin1Char(' ');
      }
      word = GetWord(pos - from, copy);
    }
  }
  // Sent on every move, with an empty word too, so the host learns that the pointer has left the
  // last one.
  if (Events.WordUnderMouse) Events.WordUnderMouse(word);
  if (Events.MouseMove) Events.MouseMove(x, y);
  const qint64 gutter = LineNumberOffset();
  if (x <= gutter) {
    SetCursorShape(Qt::ArrowCursor);
    CursorIsIbeam = false;
    // The block highlight belongs to the fold column alone. Elsewhere in the gutter it is taken
    // away, with a redraw only if there was one.
    if (!mEnableLineFolding || !HighlightBlocksOnMouseOverGutter || x < FoldColumnLeft()) {
      if (mMouseOverBlock) {
        mMouseOverBlock.reset();
        Redraw(false);
      }
    } else {
      CreateMouseOverBlockHighlight(Lines()->GetLineNumberForOffset(pos, 0));
    }
  } else if (!CursorIsIbeam) {
    // Runs on the way from the gutter into the text; further moves there find CursorIsIbeam set
    // and skip it.
    SetCursorShape(Qt::IBeamCursor);
    CursorIsIbeam = true;
    if (mMouseOverBlock) {
      mMouseOverBlock.reset();
      Redraw(false);
    }
  }
}

void Editor::Event_MouseExit() {
  // The pointer can leave straight from the gutter, and then no further move would take the
  // highlight away.
  if (mMouseOverBlock) {
    mMouseOverBlock.reset();
    Redraw(false);
  }
  if (Events.MouseExit) Events.MouseExit();
}

void Editor::SetCursorShape(Qt::CursorShape shape) { viewport()->setCursor(shape); }

bool Editor::IsURL(const QString& text) const {
  // Compiled on the first call and then kept. In free-spacing mode a # comment runs to the end of
  // its line, so the "\n" after each commented piece is needed: without it the comment would
  // swallow the pattern that follows.
  static const QRegularExpression pattern(QStringLiteral(
      "(?x) # FREE SPACING\n"
      "(?i-U) # Case-insensitive, greedy\n"
      "\n"
      "# Define the prefix\n"
      "(?(DEFINE)(?<prefix>[A-Z]{3,}://))\n"
      "# Define a valid URL character\n"
      "(?(DEFINE)(?<valid>[A-Z0-9\\-_~:/?\\#[\\]@!$&'()*+;=.,%]))\n"
      "\n"
      "# START\n"
      "\\b # Word boundary\n"
      "(?: # Non-capturing group\n"
      "(?<=\\<)(?&prefix)(?&valid)+(?=\\>) # Anything between angle-brackets\n"
      "| # OR\n"
      "(?<=\\[)(?&prefix)(?&valid)+(?=\\]) # Anything between square-brackets\n"
      "| # OR\n"
      "(?<=\\{)(?&prefix)(?&valid)+(?=\\}) # Anything between curly-brackets\n"
      "| # OR\n"
      "(?&prefix)(?&valid)+(?<![\\.,]) # Can't end on a dot or comma\n"
      ") # End non-capturing group"));
  if (!pattern.isValid()) return false;
  const QRegularExpressionMatch match = pattern.match(text);
  return match.hasMatch() && pattern.captureCount() != 0;
}

// ---- Clipboard and the edit menu ----

namespace {

// Turns U+0001 back into NUL on the way out. Paste makes the opposite swap on the way in, so a NUL
// survives being pasted and copied again.
QString ToClipboard(QString text) {
  text.replace(QChar(0x0001), QChar(0x0000));
  return text;
}

}  // namespace

void Editor::Copy() {
  if (mSelectionLength == 0) return;
  QGuiApplication::clipboard()->setText(ToClipboard(SelectionText()));
}

void Editor::Paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // The clipboard may offer no data, or data without text such as an image; the selection is then
  // left alone.
  if (!data || !data->hasText()) return;
  // Pasted text goes in as it was copied; leading white space is kept even
  // where indentation is drawn rather than written.
  QString text = data->text();
  text.replace(QChar(0x0000), QChar(0x0001));
  SetSelectionText(text);
  InvalidateAllLines();
  Redraw(true);
}

bool Editor::EditCut() {
  // With nothing selected the clipboard keeps what it held.
  if (mSelectionLength > 0) {
    // Copied before it is removed, since afterwards there is no selected text left to copy.
    QGuiApplication::clipboard()->setText(ToClipboard(SelectionText()));
    SetSelectionText(QString());
  }
  Redraw(false);
  return true;
}

bool Editor::EditCopy() {
  Copy();
  return true;
}

bool Editor::EditPaste() {
  Paste();
  return true;
}

bool Editor::EditClear() {
  SetSelectionText(QString());
  Redraw(false);
  return true;
}

bool Editor::EditSelectAll() {
  SelectAll();
  Redraw(false);
  return true;
}

void Editor::Cut() { EditCut(); }
void Editor::Clear() { EditClear(); }

bool Editor::CanPaste() const {
  if (mReadOnly) return false;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

void Editor::BuildContextualMenu(QMenu& menu, qint64 x, qint64 y) {
  // A host that returns true has the menu to itself. After a false the standard entries follow,
  // set off by a separator if the host added some of its own.
  if (Events.ConstructContextualMenu && Events.ConstructContextualMenu(&menu, x, y)) return;
  if (!menu.actions().isEmpty()) menu.addSeparator();
  auto add = [this, &menu](const QString& caption, const QKeySequence& shortcut, bool (Editor::*action)(),
                           bool enabled) {
    QAction* a = menu.addAction(caption);
    a->setShortcut(shortcut);
    // Fixed when the menu is built, which works because contextMenuEvent builds a new one each
    // time.
    a->setEnabled(enabled);
    Guarded::Connect(a, &QAction::triggered, this, [this, action] { (this->*action)(); });
  };
  add(tr("Cu&t"), QKeySequence::Cut, &Editor::EditCut, CanCut());
  add(tr("&Copy"), QKeySequence::Copy, &Editor::EditCopy, CanCopy());
  add(tr("&Paste"), QKeySequence::Paste, &Editor::EditPaste, CanPaste());
  add(tr("&Delete"), QKeySequence(), &Editor::EditClear, CanClear());
  menu.addSeparator();
  add(tr("Select &All"), QKeySequence::SelectAll, &Editor::EditSelectAll, CanSelectAll());
}

void Editor::contextMenuEvent(QContextMenuEvent* e) {
  const QPoint p = e->pos();  // from the canvas, in its coordinates
  QMenu menu(this);
  BuildContextualMenu(menu, p.x(), p.y());
  // exec returns only when the menu closes, so the menu can live on the stack. A host that returns
  // true and adds nothing gets no menu at all.
  if (!menu.actions().isEmpty()) menu.exec(e->globalPos());
}

// ---- Find ----

qint64 Editor::Find(const QString& text, bool ignoreCase, bool wrap, bool redraw, qint64 start,
                          bool select) {
  if (text.isEmpty()) return -1;
  // A negative start means behind the current selection, so repeated calls step onward: a match at
  // 10 of length 3 makes the next search begin at 13.
  if (start < 0) start = mSelectionStart + mSelectionLength;
  const qint64 length = TextLength();
  start = std::clamp<qint64>(start, 0, length);
  // Search from the start position only; the text is literal, so plain
  // string search matches exactly what an escaped pattern would.
  const QString tail = TextStorage()->GetText(start, length - start);
  const qsizetype at = tail.indexOf(text, 0, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
  if (at < 0) {
    if (!wrap) return -1;
    Beep();
    // Wraps once at the most: the second search covers the text from 0 and has wrap off, so it
    // ends in -1 if nothing is found.
    return Find(text, ignoreCase, false, redraw, 0, true);
  }
  // indexOf counts UTF-16 units within the tail. With start 100 and a tail of a surrogate pair and
  // "ab", "b" is at index 3, which is 2 code points, so the position is 102.
  const qint64 position = start + CodePointsBefore(tail, at);
  const qint64 matchLength = CodePoints(tail.mid(at, text.size()));
  const qint64 lineIndex = Lines()->GetLineNumberForOffset(position, 0);
  // A match inside folded lines is unfolded first, also when it is only reported and not selected.
  if (TextLinePtr line = Lines()->GetLine(lineIndex); line && !line->Visible) Lines()->RevealLine(lineIndex);
  if (select) {
    ChangeSelection(position, matchLength, false);
    if (redraw) Redraw(false);
    return mSelectionStart;
  }
  if (redraw) Redraw(false);
  return position;
}

// ---- Drag and drop ----

void Editor::HandleTextDrag(qint64 x, qint64 y) {
  // Set before the loop, because this editor's own drag and drop handlers run inside it and need
  // to know the range being dragged.
  DragTextSelection = std::make_unique<DataRange>(mSelectionStart, mSelectionLength);
  const QImage image = SelectedTextDragImage();
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setText(SelectionText());
  drag->setMimeData(data);
  drag->setPixmap(QPixmap::fromImage(image));
  drag->setHotSpot(QPoint(0, 0));
  // Lets dropEvent tell a drag within this editor from one that came from elsewhere.
  DragSource = this;
  if (DragRunner()) {
    DragRunner()(*drag);
  } else {
    // The result is not looked at: a drop in this editor removes the old text in dropEvent, and
    // text dropped elsewhere stays here.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  }
  drag->deleteLater();
  // The drag loop swallowed the button's release: end the press here.
  mMousePressed = false;
  Dragging = false;
  DragTextOnDrag = false;
  DragSource = nullptr;
  DragTextSelection.reset();
  InvalidateAllLines();
  Redraw(false);
}

QImage Editor::SelectedTextDragImage() {
  const QString text = SelectionText();
  // Cutting the text bounds the work and the size of the picture, however large the selection.
  QString shown = text.left(200) + QLatin1Char(' ');
  if (CodePoints(text) > 200) shown += QStringLiteral("...");
  const QFontMetricsF metrics(EditorFont());
  // As wide as the text on one line, but no wider than the editor; longer text wraps and the
  // height is measured from that. Sizes are kept at 1 or more, as a QImage without area cannot be
  // painted on.
  const int w = static_cast<int>(std::min<double>(metrics.horizontalAdvance(shown + QLatin1Char(' ')), width()));
  const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1, w), 1e6), Qt::TextWordWrap, shown);
  const int h = std::max(1, static_cast<int>(bounds.height()));
  QImage image(std::max(1, w), h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setFont(EditorFont());
  p.setPen(ToQColor(TextColor()));
  p.drawText(QRectF(0, 0, w, h), Qt::TextWordWrap, shown);
  return image;
}

void Editor::dragEnterEvent(QDragEnterEvent* e) {
  const QMimeData* data = e->mimeData();
  const bool file = data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile();
  // The first URL alone decides whether this is a file. A file needs a host that listens for it
  // and is not taken as text instead, even if it carries some.
  if ((file && Events.FileDropped) || (!file && data->hasText())) {
    setFocus(Qt::OtherFocusReason);
    AcceptAsCopy(e);
  } else {
    e->ignore();
  }
}

void Editor::dragMoveEvent(QDragMoveEvent* e) {
  const QPoint p = e->position().toPoint();  // drag events arrive from the canvas
  DragTextPos = CharPosAtXY(p.x(), p.y());
  // For a foreign drag the caret shows the drop place. The editor's own drag keeps its selection,
  // and only DragTextPos follows the pointer.
  if (!DragTextSelection) ChangeSelection(DragTextPos, 0, false);
  CaretVisible = true;
  Redraw(false);
  AcceptAsCopy(e);
}

void Editor::dropEvent(QDropEvent* e) {
  const QMimeData* data = e->mimeData();
  if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile()) {
    if (Events.FileDropped) Events.FileDropped(data->urls().first().toLocalFile());
    AcceptAsCopy(e);
    return;
  }
  if (!data->hasText()) {
    e->ignore();
    return;
  }
  const QString text = data->text();
  CurrentEventID = TickCount();
  SetIgnoreRepaint(true);
  const bool fromHere = DragSource == this;
  // Dropping text on itself changes nothing, and both ends count as inside. Repainting was held
  // back just above, so it has to be released before leaving.
  if (fromHere && DragTextSelection && DragTextSelection->Offset() <= DragTextPos &&
      DragTextPos <= DragTextSelection->EndOffset()) {
    SetIgnoreRepaint(false);
    e->ignore();
    return;
  }
  if (fromHere && DragTextSelection) PrivateRemove(DragTextSelection->Offset(), DragTextSelection->Length(), false);
  qint64 at = DragTextPos;
  // Removing text in front of the drop place shifts that place left: with 5 to 8 dragged to 12,
  // the text goes in at 9.
  if (DragTextSelection && DragTextPos > DragTextSelection->EndOffset()) at = DragTextPos - DragTextSelection->Length();
  Insert(at, text);
  // The length is in code points, as offsets are; text.size() would be too long wherever surrogate
  // pairs occur.
  ChangeSelection(mSelectionStart, -CodePoints(text), false);
  SetIgnoreRepaint(false);
  // For the editor's own drag HandleTextDrag clears the same state once its loop returns.
  if (!fromHere) {
    DragTextOnDrag = false;
    DragSource = nullptr;
    DragTextSelection.reset();
    InvalidateAllLines();
  }
  setFocus(Qt::OtherFocusReason);
  Redraw(false);
  // A move within the editor removed the text here already.
  AcceptAsCopy(e);
}

}  // namespace DerizeVizo
