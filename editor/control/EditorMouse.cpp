// Mouse clicks (single, double, triple), drags on the text and the gutter,
// hover over links and fold marks.
#include "editor/control/Editor.h"

#include "platform/Ticks.h"
#include "editor/model/ClusterSteps.h"
#include "editor/model/DataRange.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace DerizeVizo {

// ---- Mouse ----

bool Editor::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Leave) Event_MouseExit();
  return NSScrollViewCanvas::viewportEvent(e);
}

void Editor::mousePressEvent(QMouseEvent* e) {
  // The middle button pastes X11's selection when it is released; its press
  // neither moves the caret nor drops the selection.
  if (e->button() == Qt::MiddleButton) return;
  const QPoint p = e->position().toPoint();
  const bool contextual = e->button() == Qt::RightButton;
  // A right press leaves the flag false, so its release is dropped in mouseReleaseEvent and moves
  // while it is held count as hovering rather than as a drag.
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
  // Both the flag and the toolkit's own button state must agree: a move with the left button up is
  // treated as hovering even if the release never arrived and the flag is still set.
  if (mMousePressed && (e->buttons() & Qt::LeftButton)) {
    Event_MouseDrag(p.x(), p.y());
  } else {
    Event_MouseMove(p.x(), p.y());
  }
}

void Editor::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::MiddleButton) {
    // Not in the middle of a drag with the other button.
    if (!mMousePressed) PasteSelectionAt(p.x(), p.y());
    return;
  }
  if (!mMousePressed) return;
  mMousePressed = false;
  Event_MouseUp(p.x(), p.y());
  // What the pointer selected (dragged over, a word, a line, up to a
  // Shift+click) is X11's selection from now on.
  OfferSelection();
}

bool Editor::Event_MouseDown(qint64 x, qint64 y, Qt::KeyboardModifiers mods, bool contextual) {
  CurrentEventID = 0;
  Dragging = false;
  if (!mHasFocus) setFocus(Qt::MouseFocusReason);
  DragTextOnDrag = false;
  if (Events.MouseDown && Events.MouseDown(x, y)) return true;
  if (contextual) return false;
  // The branches below may change the selection, the folding and the hover outline; their repaints
  // are held back and one Redraw at the end covers them.
  SetIgnoreRepaint(true);
  const qint64 pos = CharPosAtXY(x, y);
  const qint64 gutter = LineNumberOffset();
  if (mods & Qt::ShiftModifier) {
    // The selection runs between the caret and the click, whichever comes first: with the caret at
    // 10 a click at 4 gives start 4 and length 6, a click at 15 gives start 10 and length 5.
    ChangeSelection(std::min(pos, mCaretPos), std::llabs(pos - mCaretPos), false);
  } else if (x < gutter) {
    // SelectedLine is the anchor HandleDragOnGutter uses to select whole lines while a drag goes
    // on; a plain press on unselected text sets it to -1, which turns that off.
    SelectedLine = Lines()->GetLineNumberForOffset(pos, 0);
    if (mEnableLineFolding && x >= FoldColumnLeft()) {
      ToggleLineFolding(SelectedLine);
      CreateMouseOverBlockHighlight(SelectedLine);
    } else {
      SelectLine(SelectedLine, false);
      if (Events.GutterClicked) Events.GutterClicked(SelectedLine, x, y);
    }
  } else if (mSelectionLength > 0 && mSelectionStart <= pos && pos <= mSelectionStart + mSelectionLength) {
    // A press inside the selection, either end included, must not drop it, as it may begin a drag
    // of the text. Event_MouseDrag then hands over to HandleTextDrag, or Event_MouseUp collapses
    // the selection to the place clicked.
    DragTextOnDrag = true;
  } else {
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
  if (x <= LineNumberOffset()) return;
  // The triple check reads IsDoubleClick as an earlier release left it, so it has to run before
  // CheckDoubleClick sets the flag for this one. If either takes the release, the host's MouseUp
  // hook is not called.
  if (CheckTripleClick(x, y)) return;
  if (CheckDoubleClick(x, y)) return;
  if (Events.MouseUp) Events.MouseUp(x, y);
  IsDoubleClick = false;
  if (DragTextOnDrag) {
    DragTextOnDrag = false;
    if (!DragTextSelection) ChangeSelection(CharPosAtXY(x, y), 0, false);
    DragSource = nullptr;
    DragTextSelection.reset();
    InvalidateAllLines();
    Redraw(false);
  }
}

qint64 Editor::GetDoubleClickTimeTicks() const {
  const qint64 ticks = static_cast<qint64>(Ticks::DoubleClickInterval());
  return ticks <= 0 ? 20 : ticks;
}

bool Editor::CheckDoubleClick(qint64 x, qint64 y) {
  const qint64 interval = GetDoubleClickTimeTicks();
  const qint64 now = TickCount();
  bool result = false;
  if (now - LastClickTicks <= interval) {
    // Being quick is not enough: the release must also lie within 4 pixels of the stored position
    // on both axes. With (100, 50) stored, a release at (104, 47) counts and one at (105, 50) does
    // not.
    if (std::llabs(x - LastMouseUpX) <= 4 && std::llabs(y - LastMouseUpY) <= 4) {
      IsDoubleClick = true;
      HandleDoubleClick();
      result = true;
    } else {
      IsDoubleClick = false;
    }
  }
  LastClickTicks = now;
  LastMouseUpX = x;
  LastMouseUpY = y;
  return result;
}

bool Editor::CheckTripleClick(qint64 x, qint64 y) {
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

void Editor::HandleDoubleClick() {
  // The cluster at the caret decides, by its base character (a letter
  // with marks is a letter); on a blank, the cluster before it.
  const GapBuffer& text = *TextStorage();
  char32_t code = ClusterBaseAt(text, mCaretPos);
  if (IsWhitespace(code)) code = ClusterBaseAt(text, std::max<qint64>(mCaretPos - 1, 0));
  const QString ch = code ? QString::fromUcs4(&code, 1) : QString();
  qint64 start = mCaretPos, length = 0;
  TextLinePtr line = Lines()->GetLine(mCaretLineIndex);
  if (line && line->PlaceholderForOffset(mCaretPos + 1)) {
    start = mCaretPos + 1;
    length = 0;
  } else if (IsBlockChar(ch)) {
    QString other;
    if (QStringLiteral("([{").contains(ch)) {
      const qint64 end = NextBlockCharacter(ch, mCaretPos, other);
      if (end < 0) return;
      // What lies between the brackets is selected, not the brackets: with the opening one at the
      // caret at 5 and its partner at 9, start is 6 and length 3. Without a partner the selection
      // stays as it was.
      start = mCaretPos + 1;
      length = end - mCaretPos - 1;
    } else {
      const qint64 p = PreviousBlockCharacter(ch, mCaretPos, other);
      if (p < 0) return;
      start = p + 1;
      length = mCaretPos - start;
    }
  } else if (IsWhitespace(code)) {
    // Reached only when the blank at the caret has another blank before it, or stands at the start
    // of the text, since otherwise that earlier cluster decides. The run of blanks is selected.
    start = PreviousNonWhitespace(mCaretPos);
    length = NextNonWhitespace(mCaretPos, -1) - start;
  } else if (IsAlpha(code)) {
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
  // A press with a slight shake stays a click: from (100, 50) a move to (103, 52) is ignored, one
  // to (104, 50) is a drag, because one axis reaching 4 pixels is enough.
  if (std::llabs(LastMouseDownX - x) < 4 && std::llabs(LastMouseDownY - y) < 4) return;
  Dragging = true;
  if (DragTextOnDrag) {
    HandleTextDrag(x, y);
    return;
  }
  SetIgnoreRepaint(true);
  // The selection is set from the pointer at the present scroll position and the scrolling comes
  // after it, so newly uncovered text joins the selection with the next move.
  HandleDragOnGutter(x, y);
  HandleVerticalMouseDrag(x, y);
  HandleHorizontalMouseDrag(x, y);
  SetIgnoreRepaint(false);
  Redraw(false);
}

void Editor::HandleDragOnGutter(qint64 x, qint64 y) {
  const qint64 pos = CharPosAtXY(x, y);
  if (SelectedLine >= 0 && x < LineNumberOffset()) {
    const qint64 line = Lines()->GetLineNumberForOffset(pos, 0);
    TextLinePtr first = Lines()->GetLine(std::min(SelectedLine, line));
    TextLinePtr last = Lines()->GetLine(std::max(SelectedLine, line));
    if (!first || !last) return;
    // Whole lines are selected, less the last line's delimiter. With the first line at offset 10
    // and the last at 30, of length 8 with a delimiter of 1, the length is 30 + 8 - 1 - 10 = 27.
    ChangeSelection(first->Offset(), last->Offset() + last->Length() - last->DelimiterLength - first->Offset(), false);
  } else {
    ChangeSelection(std::min(pos, mCaretPos), std::llabs(pos - mCaretPos), false);
  }
}

void Editor::HandleVerticalMouseDrag(qint64 x, qint64 y) {
  const qint64 height = viewport()->height();
  if (y >= 0 && y <= height) return;
  const double rowHeight = TextHeight();
  // The step grows with the distance outside the view, in whole rows cut toward zero: 45 pixels
  // above it with rows of 20 gives -2, while less than one row gives 0 and no movement.
  const qint64 n = y < 0 ? static_cast<qint64>(std::trunc(y / rowHeight))
                         : static_cast<qint64>(std::trunc((y - height) / rowHeight));
  const qint64 now = TickCount();
  // However fast moves arrive, more than 5 ticks must pass between two scroll steps. With wrapping
  // the step is counted in rows, since a line may take several; without it, in lines.
  if (LastDragTicks + 5 < now && mWrapLines) {
    ScrollToPlace(StepRows(TopPlace(), n));
    LastDragTicks = now;
  } else if (LastDragTicks + 5 < now) {
    ChangeScrollValues(mScrollPositionX, mScrollPosition + n);
    LastDragTicks = now;
  }
}

void Editor::HandleHorizontalMouseDrag(qint64 x, qint64 y) {
  const qint64 gutter = LineNumberOffset();
  const qint64 width = viewport()->width();
  if (x < gutter) {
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
      const qint64 from = std::max(line->Offset(), pos - kReach);
      const qint64 to = std::min(line->Offset() + line->Length(), pos + kReach);
      QString copy = TextStorage()->GetText(from, to - from);
      for (QChar& c : copy) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == u'(' || u == u')' || u == u'"' || u == u'\t' || u == u'=' || u == u'/')
          c = QLatin1Char(' ');
      }
      word = GetWord(pos - from, copy);
    }
  }
  if (Events.WordUnderMouse) Events.WordUnderMouse(word);
  if (Events.MouseMove) Events.MouseMove(x, y);
  const qint64 gutter = LineNumberOffset();
  if (x <= gutter) {
    SetCursorShape(Qt::ArrowCursor);
    CursorIsIbeam = false;
    if (!mEnableLineFolding || !HighlightBlocksOnMouseOverGutter || x < FoldColumnLeft()) {
      if (mMouseOverBlock) {
        mMouseOverBlock.reset();
        Redraw(false);
      }
    } else {
      CreateMouseOverBlockHighlight(Lines()->GetLineNumberForOffset(pos, 0));
    }
  } else if (!CursorIsIbeam) {
    // Done once on the way from the gutter into the text: while CursorIsIbeam holds, further moves
    // set no cursor and ask for no repaint.
    SetCursorShape(Qt::IBeamCursor);
    CursorIsIbeam = true;
    if (mMouseOverBlock) {
      mMouseOverBlock.reset();
      Redraw(false);
    }
  }
}

void Editor::Event_MouseExit() {
  if (mMouseOverBlock) {
    mMouseOverBlock.reset();
    Redraw(false);
  }
  if (Events.MouseExit) Events.MouseExit();
}

void Editor::SetCursorShape(Qt::CursorShape shape) { viewport()->setCursor(shape); }

bool Editor::IsURL(const QString& text) const {
  // Built once and kept, since compiling the pattern is costly beside a match. The two DEFINE
  // groups match nothing themselves; they name the prefix (three or more letters, then a colon and
  // two slashes) and the allowed characters for the alternatives that follow.
  static const QRegularExpression pattern(
      QStringLiteral("(?x) # FREE SPACING\n"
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

}  // namespace DerizeVizo
