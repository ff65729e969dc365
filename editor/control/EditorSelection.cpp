// The caret and the selection: the one operation that changes them, the
// caret moves and keyboard selection built on it, and the character scans
// they use. Scans look at one character at a time from the caret outwards;
// none copies the text.

#include "editor/control/Editor.h"
#include "editor/model/ClusterSteps.h"
#include "editor/model/DataRange.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"
#include "editor/model/TextSegment.h"
#include "editor/undo/UndoManager.h"

#include <QChar>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace DerizeVizo {

namespace {

// Turns caret and selection requests into a stored start, length and caret offset, then reveals,
// repaints and reports the result. ChangeSelection limits the request to the text, moves it off
// folded lines, line ends and placeholders, and stores it. The caret stays put while it lies
// inside the new range, so it serves as the fixed end and the keys move the other one. Vertical
// moves first work out a LineTarget, pass its offset to ChangeSelection and then scroll. Sideways
// moves set a new desired position, while plain up and down leave it, so a run of vertical moves
// keeps its column.
QString CharText(char32_t c) {
  if (c == 0) return QString();
  return QString::fromUcs4(&c, 1);
}

}  // namespace

// ---- ChangeSelection ----

void Editor::ChangeSelection(qint64 start, qint64 length, bool doubleClick) {
  // Directions below are judged against the old range: whether the start grew or shrank decides on
  // which side of a hidden line, a line end or a placeholder it comes out.
  const qint64 oldStart = mSelectionStart;
  const qint64 oldLength = mSelectionLength;
  // (Only asked for on the way here: any other placement shows the caret at
  // the start of the row its offset starts.)
  const bool atRowEnd = mWrapLines && length == 0 && start == mRowEndRequest;
  // The request holds for a single call. It is cleared before the early return too, so a later
  // caret at this offset stands at the start of the next row unless asked again.
  mRowEndRequest = -1;
  if (start == oldStart && length == oldLength) {
    // One offset can be shown at the end of a row or at the start of the next, so an unchanged
    // range may still need its caret drawn elsewhere.
    if (atRowEnd != mCaretAtRowEnd) {
      mCaretAtRowEnd = atRowEnd;
      ViewToCharPos(mCaretLineIndex, mCaretPos);
      Redraw(false);
    }
    // The caret has not moved, but the text may have changed around it (a
    // redo that puts a line end back before it).
    KeepCaretLineInStep();
    return;
  }
  mCaretAtRowEnd = atRowEnd;
  // Callers may pass the moving end as start and reach the fixed end through a signed length:
  // start 8 with length -3 becomes start 5, length 3.
  if (length < 0) {
    start += length;
    length = -length;
  }
  const qint64 textLength = TextLength();
  if (start < 0) {
    start = 0;
  } else if (start > textLength) {
    start = textLength;
  }
  // In a text of 10, start 8 with length 5 is cut to length 2.
  if (start + length > textLength) length = textLength - start;

  LineManager* lines = Lines();
  qint64 lineIndex = lines->GetLineNumberForOffset(start, 0);
  TextLinePtr line = lines->GetLine(lineIndex);

  if (mEnableLineFolding) {
    bool moved = false;
    // A start that lands on a hidden line goes on to a visible one in the direction of travel, at
    // the desired horizontal position.
    if (start != oldStart && lineIndex != mCaretLineIndex && line && !line->Visible) {
      lineIndex = start > oldStart ? lines->NextVisibleLine(lineIndex) : lines->PreviousVisibleLine(lineIndex);
      moved = true;
      if (TextLinePtr visible = lines->GetLine(lineIndex)) {
        start = OffsetForXPos(visible.get(), CaretDesiredColumn());
        line = visible;
        // Keeps the old end in place: a range of 20 to 25 whose start goes to 12 gets length 13.
        if (length > 0) length = oldStart + oldLength - start;
      }
    }
    // If the start needed no such move, a changed end on a hidden line is treated alike: a growing
    // range goes on to the next visible line, a shrinking one back to the previous.
    if (!moved && length > 0 && length != oldLength) {
      qint64 endIndex = lines->GetLineNumberForOffset(start + length, 0);
      TextLinePtr endLine = lines->GetLine(endIndex);
      if (endLine && !endLine->Visible) {
        endIndex = length > oldLength ? lines->NextVisibleLine(endIndex) : lines->PreviousVisibleLine(endIndex);
        if (TextLinePtr visible = lines->GetLine(endIndex)) {
          length = OffsetForXPos(visible.get(), CaretDesiredColumn()) - start;
        }
      }
    }
  }

  // A start inside a delimiter is pushed out of it, so the caret does not rest between CR and LF.
  // For a line at offset 0 with length 7 and a delimiter of 2, offset 6 becomes 7 when moving
  // forward and 5 when moving back.
  if (line && start > line->Offset() + line->Length() - line->DelimiterLength) {
    start =
        start > oldStart ? line->Offset() + line->Length() : line->Offset() + line->Length() - line->DelimiterLength;
    lineIndex = lines->GetLineNumberForOffset(start, 0);
    line = lines->GetLine(lineIndex);
  }
  // Keep the selection inside the text whatever the steps above computed.
  start = std::clamp<qint64>(start, 0, textLength);
  length = std::clamp<qint64>(length, 0, textLength - start);

  // Set only when the start of the range runs into a placeholder. The event waits until the new
  // selection is stored.
  TextPlaceholderPtr announce;
  if (line) {
    if (start > oldStart) {
      if (TextPlaceholderPtr p = line->PlaceholderForOffset(start)) {
        const qint64 pStart = line->Offset() + p->Offset(), pEnd = pStart + p->Length();
        // A bare caret that runs into a placeholder selects the whole of it.
        if (length == 0) {
          start = pStart;
          length = p->Length();
        } else {
          start = pEnd;
          // Counts on the start having stepped one character in. With a placeholder at 10 to 15
          // and a selection of 10 to 20, the start arrives as 11 with length 9 and becomes 15 with
          // length 9 - 5 + 1 = 5, so the end stays at 20.
          length = length - p->Length() + 1;
        }
        announce = p;
      }
    } else if (start < oldStart) {
      if (TextPlaceholderPtr p = line->PlaceholderForOffset(start)) {
        const qint64 pStart = line->Offset() + p->Offset();
        if (length == 0) {
          start = pStart;
          length = p->Length();
        } else {
          start = pStart;
          // The mirror case: a selection of 15 to 20 arrives as 14 with length 6 and becomes 10
          // with length 6 + 5 - 1 = 10, the end again at 20.
          length = length + p->Length() - 1;
        }
        announce = p;
      }
    } else {
      // The start stood still, so the end may have stepped into a placeholder and jumps to its far
      // side. From start 5, growing from length 5 to 6 into a placeholder at 10 to 15 gives 6 + 5
      // - 1 = 10.
      TextLinePtr endLine = lines->GetLine(lines->GetLineNumberForOffset(start + length, 0));
      if (endLine) {
        if (TextPlaceholderPtr p = endLine->PlaceholderForOffset(start + length)) {
          if (length < oldLength) {
            length = std::max<qint64>(length - p->Length() + 1, 0);
          } else if (length > oldLength) {
            length = length + p->Length() - 1;
          }
        }
      }
    }
    // The sums above fit a step of one character. A larger jump can carry them out of the text, so
    // both values are limited again.
    start = std::clamp<qint64>(start, 0, textLength);
    length = std::clamp<qint64>(length, 0, textLength - start);
  }

  mSelectionStart = start;
  mSelectionLength = length;

  // A caret inside the range or on either edge stays. Selecting 5 to 8 and then 2 to 5 leaves it
  // at 5 throughout, which is how the keyboard methods tell the fixed end from the free one.
  if (length == 0 || mCaretPos < start || start + length < mCaretPos) {
    if (lineIndex != mCaretLineIndex) {
      InvalidateLine(mCaretLineIndex);
      mCaretLineIndex = lines->GetLineNumberForOffset(start, 0);
    }
    mCaretPos = start;
    ViewToCharPos(mCaretLineIndex, mCaretPos);
  }
  EnableBlinker(length == 0);

  if (UndoManager && !UndoManager->IsUndoing()) {
    // Listeners get a line number that counts from 1 and a column that counts from 0.
    if (Events.SelectionChanged) Events.SelectionChanged(lineIndex + 1, start - (line ? line->Offset() : 0), length);
    if (announce && line && Events.PlaceholderSelected) {
      const QString label =
          TextStorage()->GetText(line->Offset() + announce->TextRange.Offset(), announce->TextRange.Length());
      Events.PlaceholderSelected(label, lineIndex, line.get(), announce.get(), doubleClick);
    }
  }

  // A trailing suggestion belongs to a bare caret at the end of a line's content, so it is dropped
  // here and asked for anew only there.
  if (length > 0 || !EnableAutocomplete) return;
  TrailingSuggestion.clear();
  if (line && mCaretPos == line->Offset() + line->Length() - line->DelimiterLength) AutocompleteEOL();
  InvalidateLine(mCaretLineIndex);
}

// Finds the caret's line again when the text changed but the offset did not. Both lines are
// invalidated, since the caret leaves one and appears on the other.
void Editor::KeepCaretLineInStep() {
  const qint64 caretLine = Lines()->GetLineNumberForOffset(mCaretPos, 0);
  if (caretLine == mCaretLineIndex) return;
  InvalidateLine(mCaretLineIndex);
  mCaretLineIndex = caretLine;
  InvalidateLine(mCaretLineIndex);
}

// A value equal to the current caret is ignored, so a selection that the caret already borders
// stays selected.
void Editor::SetCaretPos(qint64 value) {
  if (value != mCaretPos) ChangeSelection(value, 0, false);
}

// Drops any selection, since the length passed is 0.
void Editor::SetSelectionStart(qint64 value) {
  ChangeSelection(value, 0, false);
  Redraw(false);
}

// Counts from the start of the line in mCaretLineIndex, so that index must agree with mCaretPos.
qint64 Editor::CaretColumn() const {
  TextLinePtr line = Lines()->GetLine(mCaretLineIndex);
  if (!line) return 0;
  return mCaretPos - line->Offset();
}

bool Editor::CaretIsAtEndOfLine() const {
  TextLinePtr line = Lines()->GetLine(mCaretLineIndex);
  if (!line) return false;
  return mSelectionStart + mSelectionLength >= line->EndOffset() - 1;
}

// A caret inside the text stays where it is, so the view does not jump to either end.
void Editor::SelectAll() {
  ChangeSelection(0, TextLength(), false);
  Redraw(false);
}

// Selects the content without its delimiter. An index outside the lines beeps and changes nothing.
void Editor::SelectLine(qint64 lineIndex, bool redraw) {
  if (lineIndex < 0 || lineIndex >= Lines()->Count()) {
    Beep();
    return;
  }
  TextLinePtr line = Lines()->GetLine(lineIndex);
  // With folding on, ChangeSelection would move the start off a hidden line, so the line is
  // revealed first.
  if (!line->Visible) Lines()->RevealLine(lineIndex);
  ChangeSelection(line->Offset(), line->Length() - line->DelimiterLength, false);
  if (redraw) Redraw(false);
}

// Remembers a text offset, not a column; its horizontal position is measured when needed. A
// negative argument stands for the current caret.
void Editor::UpdateDesiredColumn(qint64 offset) {
  if (!mLines || mLines->Count() == 0) return;
  mDesiredColumnCharPos = offset < 0 ? mCaretPos : offset;
}

// Returns a horizontal distance within the text, not a count of characters. The x in the view
// loses the line number area and the left margin and regains the scroll: 150 - 40 - 10 + 30 = 130.
// OffsetForXPos and OffsetInRow turn it back into an offset on another line or row.
qint64 Editor::CaretDesiredColumn() {
  const qint64 offset = mDesiredColumnCharPos < 0 ? mCaretPos : mDesiredColumnCharPos;
  double x = 0, y = 0;
  XYAtCharPos(offset, x, y);
  return static_cast<qint64>(std::trunc(x - static_cast<double>(LineNumberOffset()) -
                                        static_cast<double>(mLeftMarginOffset) +
                                        static_cast<double>(mScrollPositionX)));
}

// ---- Caret moves ----

void Editor::HighlightBlockAtCaret() {
  const QString c = CharText(TextStorage()->CharAt(mCaretPos));
  if (IsBlockChar(c)) HighlightBlockPartner(c, mCaretPos);
}

// The start and the end of the text are where Ctrl+Home and Ctrl+End go,
// wherever the view was scrolled to; a page is the rows in sight less one,
// and at least one.
Editor::LineTarget Editor::LineAbove(qint64 offset, bool byPage, bool toTextStart) {
  if (toTextStart) return {0, 0, false};
  if (mWrapLines) return RowAbove(offset, byPage);
  // Counts folded lines too; ChangeSelection then carries a target on a hidden line to a visible
  // one.
  const qint64 l = Lines()->GetLineNumberForOffset(offset, 0);
  const qint64 n = byPage ? std::max<qint64>(MaxVisibleLines() - 1, 1) : 1;
  const qint64 t = l - n;
  if (t < 0) return {0, 0, false};
  return {t, OffsetForXPos(Lines()->GetLine(t).get(), CaretDesiredColumn()), false};
}

Editor::LineTarget Editor::LineBelow(qint64 offset, bool byPage, bool toTextEnd) {
  const qint64 last = std::max<qint64>(Lines()->Count() - 1, 0);
  if (toTextEnd) return {last, TextLength(), true};
  if (mWrapLines) return RowBelow(offset, byPage);
  const qint64 l = Lines()->GetLineNumberForOffset(offset, 0);
  const qint64 n = byPage ? std::max<qint64>(MaxVisibleLines() - 1, 1) : 1;
  const qint64 t = l + n;
  if (t <= last) return {t, OffsetForXPos(Lines()->GetLine(t).get(), CaretDesiredColumn()), false};
  // Running out of lines gives the end of the text with pastEnd set, from which MoveCaretDown
  // picks its own stopping point.
  return {last, TextLength(), true};
}

void Editor::ScrollUpTo(const LineTarget& target) {
  if (mWrapLines) return RevealRow(target.line, target.offset, false);
  const qint64 line = target.line;
  if (line < mScrollPosition) ChangeScrollValues(mScrollPositionX, line);
}

void Editor::ScrollDownTo(const LineTarget& target) {
  if (mWrapLines) return RevealRow(target.line, target.offset, false);
  const qint64 line = target.line;
  const qint64 shown = VisibleLineRange()->Length();
  if (line > mScrollPosition + shown - 2) ChangeScrollValues(mScrollPositionX, line - shown + 2);
}

void Editor::MoveCaretLeft(bool toLineStart) {
  CurrentEventID = 0;
  // With a selection, the key only collapses it to its left edge.
  if (mSelectionLength > 0) {
    ChangeSelection(mSelectionStart, 0, false);
    UpdateDesiredColumn(mCaretPos);
    return;
  }
  qint64 step = mSelectionStart - ClusterStartBefore(*TextStorage(), mSelectionStart);
  if (toLineStart && mWrapLines) {
    step = mSelectionStart - RowStartOffset(mSelectionStart);
  } else if (toLineStart) {
    TextLinePtr line = Lines()->GetLine(Lines()->GetLineNumberForOffset(mSelectionStart, 0));
    step = line ? mSelectionStart - line->Offset() : 0;
  }
  ChangeSelection(mSelectionStart - step, 0, false);
  ViewToCharPos(mCaretLineIndex, mCaretPos);
  // Read after the move, so a step to the left tests the character just crossed.
  HighlightBlockAtCaret();
  UpdateDesiredColumn(mCaretPos);
}

void Editor::MoveCaretRight(bool toLineEnd) {
  CurrentEventID = 0;
  if (mSelectionLength > 0) {
    ChangeSelection(mSelectionStart + mSelectionLength, 0, false);
    UpdateDesiredColumn(mCaretPos);
    return;
  }
  qint64 step = ClusterEndAfter(*TextStorage(), mSelectionStart) - mSelectionStart;
  if (toLineEnd && mWrapLines) {
    // The end of a row that the next row goes on from.
    step = RowEndOffset(mSelectionStart) - mSelectionStart;
    // The end of this row and the start of the next are the same offset. The request must be met
    // by the very next ChangeSelection, which clears it.
    mRowEndRequest = mSelectionStart + step;
  } else if (toLineEnd) {
    TextLinePtr line = Lines()->GetLine(Lines()->GetLineNumberForOffset(mSelectionStart, 0));
    step = line ? line->Offset() + line->Length() - line->DelimiterLength - mSelectionStart : 0;
  }
  // Read before the move, so the character about to be crossed is tested; afterwards the caret
  // would already be past it.
  HighlightBlockAtCaret();
  ChangeSelection(mSelectionStart + step, 0, false);
  ViewToCharPos(mCaretLineIndex, mCaretPos);
  UpdateDesiredColumn(mCaretPos);
}

void Editor::MoveCaretUp(bool byPage, bool toTextStart) {
  CurrentEventID = 0;
  if (mSelectionLength > 0 && !toTextStart) {
    ChangeSelection(mSelectionStart, 0, false);
    return;
  }
  // Worked out before the selection changes, because the desired column falls back to the caret's
  // position when no offset is remembered.
  const LineTarget target = LineAbove(mSelectionStart, byPage, toTextStart);
  ChangeSelection(target.offset, 0, false);
  ScrollUpTo(target);
  // Up and Down after the jump start from the column it landed in.
  if (toTextStart) UpdateDesiredColumn(mCaretPos);
}

void Editor::MoveCaretDown(bool byPage, bool toTextEnd) {
  CurrentEventID = 0;
  if (mSelectionLength > 0 && !toTextEnd) {
    ChangeSelection(mSelectionStart + mSelectionLength, 0, false);
    return;
  }
  const LineTarget target = LineBelow(mSelectionStart, byPage, toTextEnd);
  qint64 offset = target.offset;
  if (target.pastEnd) {
    // Past the last line the caret stops at its end, before any line end.
    TextLinePtr last = Lines()->GetLine(target.line);
    offset = last ? last->Offset() + last->Length() - last->DelimiterLength : TextLength();
  }
  ChangeSelection(toTextEnd ? TextLength() : offset, 0, false);
  ScrollDownTo(target);
  if (toTextEnd) UpdateDesiredColumn(mCaretPos);
}

void Editor::MoveCaretToPreviousWordBoundary() {
  CurrentEventID = 0;
  const qint64 target = PreviousNonAlpha(mSelectionStart);
  ChangeSelection(target, 0, false);
  ViewToCharPos(mCaretLineIndex, mCaretPos);
  HighlightBlockAtCaret();
  UpdateDesiredColumn(mCaretPos);
}

void Editor::MoveCaretToNextWordBoundary() {
  const qint64 target = NextNonAlpha(mSelectionStart);
  HighlightBlockAtCaret();
  ChangeSelection(target, 0, false);
  ViewToCharPos(mCaretLineIndex, mCaretPos);
  UpdateDesiredColumn(mCaretPos);
}

// ---- Keyboard selection ----

void Editor::MoveCaretRightAndModifySelection(bool toLineEnd, bool byWord) {
  const qint64 s = mSelectionStart, n = mSelectionLength, c = mCaretPos;
  LineManager* lines = Lines();
  // A caret right of the start is the fixed end, so the start is free and moving right shrinks the
  // selection. Passing the caret turns it over: with the caret at 10 and the free end going to 13,
  // length -3 becomes start 10, length 3.
  if (s < c) {
    if (toLineEnd) {
      const qint64 index = lines->GetLineNumberForOffset(s, 0);
      if (TextLinePtr line = lines->GetLine(index)) {
        if (s < line->Offset() + line->Length()) {
          const qint64 e = mWrapLines ? RowEndOffset(s) : line->Offset() + line->Length() - line->DelimiterLength;
          ChangeSelection(e, c - e, false);
        }
      }
      ViewToCharPos(index, mSelectionStart);
    } else if (byWord) {
      const qint64 t = NextNonAlpha(s);
      ChangeSelection(t, c - t, false);
      ViewToCharPos(t);
    } else {
      const qint64 t = ClusterEndAfter(*TextStorage(), s);
      ChangeSelection(t, c - t, false);
      ViewToCharPos(mSelectionStart);
    }
  } else {
    // The caret is the left end or the selection is empty, so the free end is s + n and the
    // selection grows.
    if (toLineEnd) {
      const qint64 index = lines->GetLineNumberForOffset(s + n, 0);
      if (TextLinePtr line = lines->GetLine(index)) {
        if (s + n < line->Offset() + line->Length()) {
          const qint64 e = mWrapLines ? RowEndOffset(s + n) : line->Offset() + line->Length() - line->DelimiterLength;
          ChangeSelection(s, e - s, false);
        }
      }
      ViewToCharPos(index, mSelectionStart + mSelectionLength);
    } else if (byWord) {
      const qint64 t = NextNonAlpha(s + n);
      // The length is negative here: with the caret at 5 and t at 12, ChangeSelection turns start
      // 12, length -7 into start 5, length 7.
      ChangeSelection(t, c - t, false);
      ViewToCharPos(t);
    } else {
      ChangeSelection(s, ClusterEndAfter(*TextStorage(), s + n) - s, false);
      ViewToCharPos(mSelectionStart + mSelectionLength);
    }
  }
  UpdateDesiredColumn(mCaretPos);
}

void Editor::MoveLeftAndModifySelection(bool toLineStart, bool byWord) {
  const qint64 s = mSelectionStart, n = mSelectionLength, c = mCaretPos;
  LineManager* lines = Lines();
  // A caret before the right end is the fixed end, so the right end moves left. With the caret at
  // 5 and the free end going from 8 to 3, the result is start 3, length 2, and the caret has
  // become the right end.
  if (c < s + n) {
    if (toLineStart) {
      const qint64 index = lines->GetLineNumberForOffset(s + n, 0);
      if (TextLinePtr line = lines->GetLine(index)) {
        const qint64 home = mWrapLines ? RowStartOffset(s + n) : line->Offset();
        if (home < s + n) ChangeSelection(home, c - home, false);
      }
      ViewToCharPos(index, mSelectionStart + mSelectionLength);
    } else if (byWord) {
      const qint64 t = PreviousNonAlpha(s + n);
      ChangeSelection(t, c - t, false);
      ViewToCharPos(t);
    } else {
      const qint64 t = ClusterStartBefore(*TextStorage(), s + n);
      ChangeSelection(t, c - t, false);
      ViewToCharPos(mSelectionStart + mSelectionLength);
    }
  } else {
    if (toLineStart) {
      const qint64 index = lines->GetLineNumberForOffset(s, 0);
      if (TextLinePtr line = lines->GetLine(index)) {
        const qint64 home = mWrapLines ? RowStartOffset(s) : line->Offset();
        if (home < s) ChangeSelection(home, c - home, false);
      }
      ViewToCharPos(index, mSelectionStart);
    } else if (byWord) {
      const qint64 t = PreviousNonAlpha(s);
      ChangeSelection(t, c - t, false);
      ViewToCharPos(mSelectionStart);
    } else {
      // At the start of the text there is nothing more to take in.
      if (s > 0) {
        const qint64 t = ClusterStartBefore(*TextStorage(), s);
        ChangeSelection(t, s + n - t, false);
      }
      ViewToCharPos(mSelectionStart);
    }
  }
  UpdateDesiredColumn(mCaretPos);
}

void Editor::MoveUpAndModifySelection(bool byPage, bool toTextStart) {
  const qint64 s = mSelectionStart, c = mCaretPos;
  // The end away from the caret; with an empty selection this is the caret itself.
  const qint64 freeEnd = s < c ? s : s + mSelectionLength;
  const LineTarget target = LineAbove(freeEnd, byPage, toTextStart);
  // Spans caret and target whichever side the target is on: with the caret at 40, target 25 gives
  // start 25 and target 55 gives start 40, both with length 15.
  ChangeSelection(std::min(c, target.offset), std::llabs(target.offset - c), false);
  ScrollUpTo(target);
  // The caret is the fixed end, so later vertical moves must take their column from the free end
  // instead.
  if (toTextStart) UpdateDesiredColumn(target.offset);
  SetIgnoreRepaint(false);
  Redraw(false);
}

void Editor::MoveDownAndModifySelection(bool byPage, bool toTextEnd) {
  const qint64 s = mSelectionStart, c = mCaretPos;
  const qint64 freeEnd = s < c ? s : s + mSelectionLength;
  const LineTarget target = LineBelow(freeEnd, byPage, toTextEnd);
  ChangeSelection(std::min(c, target.offset), std::llabs(target.offset - c), false);
  ScrollDownTo(target);
  if (toTextEnd) UpdateDesiredColumn(target.offset);
  SetIgnoreRepaint(false);
  Redraw(false);
}

// ---- Character classes and scans ----

bool Editor::MatchesRegex(const QString& pattern, const QString& text) const {
  // Patterns repeat (the bracket class, the word classes), so each is
  // compiled once.
  static QHash<QString, QRegularExpression> cache;
  // The table is static and shared by all editors without a lock, so calls belong on one thread. A
  // match anywhere in the text counts, as the pattern is not anchored here.
  auto it = cache.find(pattern);
  if (it == cache.end()) it = cache.insert(pattern, QRegularExpression(pattern));
  return it->match(text).hasMatch();
}

// \w as the regular-expression engine reads it with Unicode properties:
// letters, digits and the underscore.
bool Editor::IsAlpha(char32_t c) const {
  // 0 stands for no character: it is neither a word character nor whitespace, so the scans for a
  // non-word character accept it.
  if (c == 0) return false;
  if (c == U'_') return true;
  if (c < 128) return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  return QChar::isLetterOrNumber(c);
}

bool Editor::IsWhitespace(char32_t c) const {
  if (c == 0) return false;
  return QChar::isSpace(c);
}

// The scans step over whole clusters and test each by its base character:
// a letter with marks, a conjunct or a syllable is one word character, a
// flag or an emoji one symbol, and a scan stops only between clusters.

qint64 Editor::NextAlpha(qint64 offset) const {
  const GapBuffer& text = *TextStorage();
  return NextClusterWhere(text, offset, text.Length(), [this](char32_t c) { return IsAlpha(c); });
}

qint64 Editor::NextNonAlpha(qint64 offset) const {
  const GapBuffer& text = *TextStorage();
  return NextClusterWhere(text, offset, text.Length(), [this](char32_t c) { return !IsAlpha(c); });
}

qint64 Editor::NextCharacterInSet(qint64 offset, const QString& pattern) const {
  const GapBuffer& text = *TextStorage();
  // Each base character is tried alone, so the pattern has to describe a single character.
  return NextClusterWhere(text, offset, text.Length(), [&](char32_t c) { return MatchesRegex(pattern, CharText(c)); });
}

qint64 Editor::NextNonWhitespace(qint64 offset, qint64 limit) const {
  const GapBuffer& text = *TextStorage();
  // A negative limit means the end of the text.
  return NextClusterWhere(text, offset, limit < 0 ? text.Length() : limit,
                          [this](char32_t c) { return !IsWhitespace(c); });
}

qint64 Editor::PreviousAlpha(qint64 offset) const {
  return PreviousClusterWhere(*TextStorage(), offset, [this](char32_t c) { return IsAlpha(c); });
}

qint64 Editor::PreviousNonAlpha(qint64 offset) const {
  return PreviousClusterWhere(*TextStorage(), offset, [this](char32_t c) { return !IsAlpha(c); });
}

qint64 Editor::PreviousCharacterInSet(qint64 offset, const QString& pattern) const {
  return PreviousClusterWhere(*TextStorage(), offset, [&](char32_t c) { return MatchesRegex(pattern, CharText(c)); });
}

qint64 Editor::PreviousNonWhitespace(qint64 offset) const {
  return PreviousClusterWhere(*TextStorage(), offset, [this](char32_t c) { return !IsWhitespace(c); });
}

qint64 Editor::PreviousLineDelimiter(qint64 offset) const {
  const GapBuffer* text = TextStorage();
  // A CR LF delimiter is found by its last character.
  const QString delimiter = LineDelimiter();
  const char32_t last = delimiter.isEmpty() ? U'\r' : delimiter.back().unicode();
  // Returns the offset just after a delimiter, or 0 if there is none. In "ab\ncd" offset 5 gives
  // 3, the start of that line, while offset 3 gives 0, because a delimiter ending at the offset
  // itself is passed over.
  for (qint64 a = offset - 1; a >= 1; --a) {
    if (text->CharAt(a - 1) == last) return a;
  }
  return 0;
}

std::unique_ptr<TextSegment> Editor::CurrentWord() const {
  // A word here is a run of word characters and full stops ("obj.field"),
  // the clusters either side of the caret included.
  const GapBuffer& text = *TextStorage();
  auto outside = [this](char32_t c) { return c != U'.' && !IsAlpha(c); };
  const qint64 start = PreviousClusterWhere(text, mCaretPos + 1, outside);
  const qint64 end = NextClusterWhere(text, mCaretPos - 1, text.Length(), outside);
  auto word = std::make_unique<TextSegment>();
  word->SetOffset(start);
  // The two scans run independently, so a start beyond the end is turned into an empty word.
  word->SetLength(std::max<qint64>(0, end - start));
  return word;
}

// The text includes the line's delimiter; an index with no line gives an empty string.
QString Editor::GetLine(qint64 index) const {
  TextLinePtr line = Lines()->GetLine(index);
  if (!line) return QString();
  return TextStorage()->GetText(line->Offset(), line->Length());
}

QString Editor::GetWord(qint64 offset, const QString& text) {
  // The added space ends the last word, so the forward walk finds a stop there as well.
  const QString s = text + QLatin1Char(' ');
  // Offsets count code points; the text is walked once to find them.
  const QList<uint> points = s.toUcs4();
  qint64 a = std::clamp<qint64>(offset, 0, points.size());
  while (a < points.size() && points[a] != U' ') ++a;
  // In "foo bar baz" offset 6 stops at a = 7 and walks back to b = 4, giving "bar". An offset on
  // the space at 3 gives the word before it, "foo".
  qint64 b = a;
  while (b > 0 && points[b - 1] != U' ') --b;
  QString w = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()) + b, a - b);
  // Only spaces end the walks, so the run may span a line end; what follows the first CR or LF is
  // cut off.
  const qsizetype lineEnd = w.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  if (lineEnd >= 0) w.truncate(lineEnd);
  return w;
}

}  // namespace DerizeVizo
