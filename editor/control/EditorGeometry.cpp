// Offsets, lines, rows and pixels; the scroll position and its ranges; the
// exchange with the scroll host.
//
// control x = LineNumberOffset + LeftMarginOffset - ScrollPositionX + text x
// row r covers control y from (r - ScrollPosition) * TextHeight to one row more.

#include "editor/control/CaretBlinker.h"
#include "editor/control/Editor.h"
#include "editor/model/BidiRow.h"
#include "editor/model/ClusterSteps.h"
#include "editor/model/DataRange.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"
#include "editor/model/TextSegment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace DerizeVizo {

namespace {

// How long a load measures its longest line before it leaves the rest for
// later, and how long each later slice measures.
constexpr qint64 kMeasureNowMs = 50;
constexpr qint64 kMeasureSliceMs = 25;

bool OnUserInterfaceThread() {
  return QCoreApplication::instance() == nullptr || QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

float Editor::XPosForOffset(TextLine* line, qint64 offset) {
  const qint64 count = offset - line->Offset();
  const double indent = static_cast<double>(line->VisualIndent(mIndentVisually));
  if (const std::unique_ptr<BidiRow> row = VisualRowOf(*line, TemporaryPicture()))
    return static_cast<float>(row->CaretX(count) + indent);
  const float width = line->TextWidth(*TextStorage(), TemporaryPicture(), mDisplayInvisibleCharacters, count);
  return static_cast<float>(static_cast<double>(width) + indent);
}

std::unique_ptr<BidiRow> Editor::VisualRowOf(TextLine& line, Graphics& g, std::optional<Color> textColor) {
  return line.VisualRow(*TextStorage(), g, mDisplayInvisibleCharacters, textColor.value_or(TextColor()));
}

std::unique_ptr<BidiRow> Editor::VisualRowOf(TextLine& line, qint64 rowStart, qint64 count, Graphics& g,
                                             std::optional<Color> textColor) {
  const qint64 content = line.Length() - line.DelimiterLength;
  count = std::clamp<qint64>(count, 0, content - rowStart);
  BidiRow::Text text;
  text.chars = TextStorage()->GetSpans(line.Offset() + rowStart, count);
  // A wrapped row reads as the whole line orders it: inside the embeddings,
  // overrides and isolates opened on a row before it, by the levels the
  // line's text resolves.
  const std::shared_ptr<const std::vector<quint8>> levels = line.VisualLevels(*TextStorage());
  if (!levels) return nullptr;
  const GapBuffer::Spans whole = TextStorage()->GetSpans(line.Offset(), content);
  text.pieces =
      std::make_shared<const std::vector<BidiPiece>>(BidiPieces::OfRow(whole, *levels, rowStart, rowStart + count));
  const bool italic = line.Italic;
  text.styles = [italic, color = textColor.value_or(TextColor())](qint64 from, qint64 to) {
    return std::vector<BidiRow::Style>{{from, to, false, italic, false, color}};
  };
  text.width = [this, &line, rowStart](qint64 n) { return RowTextWidth(line, rowStart, n); };
  return std::make_unique<BidiRow>(g, std::move(text));
}

qint64 Editor::NearestInVisualRow(BidiRow& row, qint64 rowOffset, double x) {
  qint64 p = row.PlaceAt(x);
  if (p > 0 && p < row.Size()) {
    const GapBuffer& text = *TextStorage();
    const qint64 start = std::max<qint64>(ClusterStartBefore(text, rowOffset + p + 1) - rowOffset, 0);
    if (start < p) {
      const qint64 end = std::min(ClusterEndAfter(text, rowOffset + p) - rowOffset, row.Size());
      p = std::abs(row.CaretX(start) - x) <= std::abs(row.CaretX(end) - x) ? start : end;
    }
  }
  return rowOffset + p;
}

void Editor::XYAtCharPos(qint64 offset, qint64 lineIndex, double& x, double& y) {
  if (mWrapLines) {
    TextLinePtr line = Lines()->GetLine(lineIndex);
    if (!line) return;
    const double rowHeight = TextHeight();
    // A place past the rows worked out so far lies below the view.
    const std::optional<RowPlace> known = PlaceIfWorkedOut(offset, lineIndex);
    if (!known) {
      x = static_cast<double>(mLeftMarginOffset + LineNumberOffset());
      y = std::trunc(static_cast<double>(VisibleRows() + 1) * rowHeight) + rowHeight;
      return;
    }
    const RowPlace place = *known;
    const LineRows& rows = RowsOf(lineIndex, place.row + 1);
    const qint64 rowStart = rows.starts[static_cast<size_t>(place.row)];
    const qint64 rowEnd = RowEndIn(rows, *line, place.row);
    const qint64 count = offset - line->Offset() - rowStart;
    const std::unique_ptr<BidiRow> row = VisualRowOf(*line, rowStart, rowEnd - rowStart, TemporaryPicture());
    const double width = row ? row->CaretX(count) : RowTextWidth(*line, rowStart, count);
    // (Blanks left hanging past a row's end put the caret at the view's edge.)
    x = std::trunc(std::min(static_cast<double>(mLeftMarginOffset + LineNumberOffset()) + width,
                            static_cast<double>(viewport()->width() - 1)));
    y = std::trunc(static_cast<double>(RowsFromTop(place)) * rowHeight) + rowHeight;
    return;
  }
  const qint64 row = mEnableLineFolding ? Lines()->GetNumberOfVisibleLinesUpToLine(lineIndex) : lineIndex;
  const double rowHeight = TextHeight();
  const double top = std::trunc(static_cast<double>(row - mScrollPosition) * rowHeight);
  TextLinePtr line = Lines()->GetLine(lineIndex);
  if (!line) return;
  y = top + rowHeight;
  if (PastWhatIsMet(*line, offset)) {
    x = static_cast<double>(viewport()->width() + RightScrollMargin);
    return;
  }
  x = std::trunc(static_cast<double>(mLeftMarginOffset + LineNumberOffset() - mScrollPositionX) +
                 XPosForOffset(line.get(), offset));
}

void Editor::XYAtCharPos(qint64 offset, double& x, double& y) {
  XYAtCharPos(offset, Lines()->GetLineNumberForOffset(offset, 0), x, y);
}

qint64 Editor::CharPosAtXY(qint64 x, qint64 y) {
  const double rowHeight = TextHeight();
  if (mWrapLines) {
    const auto rows = static_cast<qint64>(std::floor(static_cast<double>(y) / rowHeight));
    const RowPlace place = StepRows(TopPlace(), rows);
    const qint64 offset = OffsetInRow(place, static_cast<double>(x - mLeftMarginOffset - LineNumberOffset()));
    // A point past a row's end that the next row starts from keeps the
    // caret at that end.
    TextLinePtr line = Lines()->GetLine(place.line);
    const std::vector<qint64>& starts = RowsOf(place.line, place.row + 1).starts;
    if (line && place.row + 1 < static_cast<qint64>(starts.size()) &&
        offset == line->Offset() + starts[static_cast<size_t>(place.row) + 1])
      mRowEndRequest = offset;
    return offset;
  }
  double rowD = std::floor((static_cast<double>(y) + static_cast<double>(mScrollPosition) * rowHeight) / rowHeight);
  qint64 row = static_cast<qint64>(rowD);
  row = std::max<qint64>(0, row);
  row = std::min<qint64>(Lines()->Count() - 1, row);
  const qint64 lineIndex = mEnableLineFolding ? Lines()->GetNumberOfLinesNeededToView(row) : row;
  TextLinePtr line = Lines()->GetLine(lineIndex);
  if (!line) return -1;
  return OffsetForXPos(line.get(), x - (mLeftMarginOffset + LineNumberOffset() - mScrollPositionX));
}

qint64 Editor::OffsetForXPos(TextLine* line, qint64 xIn) {
  double x = static_cast<double>(xIn) - line->VisualIndent(mIndentVisually);
  Graphics& g = TemporaryPicture();
  if (const std::unique_ptr<BidiRow> row = VisualRowOf(*line, g))
    return std::min(NearestInVisualRow(*row, line->Offset(), x),
                    line->Offset() + line->Length() - line->DelimiterLength);
  x = std::max(0.0, x);
  auto width = [&](qint64 count) {
    return std::trunc(line->TextWidth(*TextStorage(), g, mDisplayInvisibleCharacters, count));
  };
  // The segment under the point can be found from the segments' measured
  // widths only once the line has been measured (painted); a line that has
  // not been is searched from its start.
  const bool measured = line->AllWordsMeasured();
  TextSegmentPtr seg = measured ? line->LocalSegmentForXPos(static_cast<qint64>(x)) : nullptr;
  const qint64 from = seg ? seg->Offset() : 0;

  // The first boundary at or right of x, by halving: widths grow with the
  // count, so a click in a long line measures a few prefixes, not all.
  qint64 lo = from, hi = line->Length();
  if (width(hi) < x) {
    lo = hi + 1;  // right of the line's end
  } else {
    while (lo < hi) {
      const qint64 mid = lo + (hi - lo) / 2;
      if (x <= width(mid)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
  }
  if (!seg && lo <= line->Length()) {
    // The segment that holds the character before the boundary.
    seg = line->WordHolding(std::max<qint64>(lo - 1, 0));
  }

  qint64 e = line->Length();
  if (seg && seg->Type == TextSegment::TypePlaceholder) {
    if (Dragging) {
      const double start = width(seg->Offset());
      const double end = width(seg->Offset() + seg->Length());
      e = (x >= start + (end - start) / 2) ? seg->Offset() + seg->Length() : seg->Offset();
    } else {
      e = seg->Offset() + seg->Length() / 2;
    }
  } else if (lo <= line->Length()) {
    // A point left of the middle of the cluster before the boundary (a
    // letter with its marks, a joined emoji) belongs before that cluster:
    // its middle as drawn, between where it begins and where it ends in the
    // line. The caret never lands inside a cluster.
    qint64 prev = std::max<qint64>(lo - 1, 0);
    if (lo > 0) {
      const qint64 at = line->Offset();
      prev = std::max<qint64>(ClusterStartBefore(*TextStorage(), at + lo) - at, 0);
      lo = std::min(ClusterEndAfter(*TextStorage(), at + lo - 1) - at, line->Length());
    }
    const double f = width(lo);
    const double half = (f - width(prev)) / 2.0;
    e = (f - half > x) ? prev : lo;
  }
  return line->Offset() + std::min(e, line->Length() - line->DelimiterLength);
}

qint64 Editor::LineNumAtCharPos(qint64 offset) { return Lines()->GetLineNumberForOffset(offset, 0); }

qint64 Editor::MaxVisibleLines() {
  if (!OnUserInterfaceThread()) return mMaxVisibleLines;
  if (mWrapLines) return mMaxVisibleLines = VisibleRows();
  const double rowHeight = TextHeight();
  double n = std::floor((static_cast<double>(viewport()->height()) - 16.0) / rowHeight);
  n = std::min(n, static_cast<double>(Lines()->Count()));
  n = std::max(1.0, n);
  mMaxVisibleLines = static_cast<qint64>(n);
  return mMaxVisibleLines;
}

qint64 Editor::VisibleAndHiddenLines() {
  if (mEnableLineFolding) return MaxVisibleLines() + Lines()->InvisibleLines();
  return MaxVisibleLines();
}

void Editor::ViewToCharPos(qint64 offset) { ViewToCharPos(Lines()->GetLineNumberForOffset(offset, 0), offset); }

void Editor::ViewToCharPos(qint64 line, qint64 offset) {
  if (mWrapLines) {
    RevealRow(line, offset, false);
    return;
  }
  SetScrollPosition(Lines()->GetNumberOfLinesNeededToView(mScrollPosition));
  qint64 newX = mScrollPositionX;
  qint64 newY = mScrollPosition;
  if (line < newY) {
    newY = line;
  } else {
    const qint64 n = VisibleAndHiddenLines() - 1;
    if (n > 0 && newY < line - n) newY = line - n;
  }
  double x = 0, y = 0;
  XYAtCharPos(offset, line, x, y);
  const int width = viewport()->width();
  const TextLinePtr textLine = Lines()->GetLine(line);
  if (textLine && PastWhatIsMet(*textLine, offset)) {
    mRevealWhenMet = offset;
  } else if (x < LineNumberOffset() || x >= width) {
    newX = static_cast<qint64>(
        std::trunc(static_cast<double>(mScrollPositionX) + x - static_cast<double>(width - RightScrollMargin)));
  }
  ChangeScrollValues(newX, newY);
}

// ---- Scrolling ----

void Editor::ChangeScrollValues(qint64 x, qint64 line) {
  if (mWrapLines) {
    ScrollToPlace({line, line == mScrollPosition ? mScrollRow : 0});
    return;
  }
  if (mCaretBlinker) mCaretBlinker->Reset();
  bool ran = false;
  if (x != mScrollPositionX) {
    ran = true;
    const double maxX = (static_cast<double>(mLastLongestLinePixels) - viewport()->width()) +
                        static_cast<double>(LineNumberOffset()) + static_cast<double>(RightScrollMargin);
    const qint64 clamped = static_cast<qint64>(std::trunc(std::max(std::min(static_cast<double>(x), maxX), 0.0)));
    if (clamped != mScrollPositionX) InvalidateAllLines();
    mScrollPositionX = clamped;
    if (Events.HorizontalScrollValueChanged) Events.HorizontalScrollValueChanged();
  }
  if (line != mScrollPosition) {
    ran = true;
    const qint64 rows = mEnableLineFolding ? Lines()->Count() - Lines()->InvisibleLines() : Lines()->Count();
    // The lines a view shows are counted with room to spare at its foot; a
    // text whose rows the scroll bars see whole (they then show no range)
    // has nowhere to scroll, and revealing its last line must not hide its
    // first.
    const qint64 maxRow = static_cast<double>(rows) * RowPitch() <= viewport()->height() ? 0 : rows - MaxVisibleLines();
    const qint64 clamped = std::max<qint64>(std::min(line, maxRow), 0);
    if (clamped != mScrollPosition) InvalidateAllLines();
    mScrollPosition = clamped;
    if (Events.VerticalScrollValueChanged) Events.VerticalScrollValueChanged();
  }
  if (ran) {
    if (Events.ScrollValuesChanged) Events.ScrollValuesChanged();
    // Keep the scroll bars on the position the editor chose, so that the
    // next wheel step or resize continues from here instead of jumping back.
    SyncScrollBarsToPosition();
    Redraw(false);
  }
}

void Editor::SyncScrollBarsToPosition() {
  if (mSyncingScrollBars > 0) return;
  // A wheel step of three lines moves three rows.
  const double pitch = RowPitch();
  verticalScrollBar()->setSingleStep(std::max(1, static_cast<int>(pitch)));
  horizontalScrollBar()->setSingleStep(20);
  ++mSyncingScrollBars;
  const qint64 topRow = mWrapLines ? RowIndexOf(TopPlace()) : mScrollPosition;
  SetScrollBarsQuietly(static_cast<double>(mScrollPositionX), std::trunc(static_cast<double>(topRow) * pitch));
  --mSyncingScrollBars;
}

void Editor::Event_NSScrollViewBoundsChanged(const CGRect& bounds) {
  if (mSyncingScrollBars > 0) return;
  if (mWrapLines) {
    ++mSyncingScrollBars;
    if (WrapWidth() != mRowsWidth) {
      // A new width cuts every line again: a caret that showed still shows,
      // else the character at the top left stays there.
      qint64 topOffset = -1;
      const auto it = mRowStarts.find(mScrollPosition);
      TextLinePtr topLine = Lines()->GetLine(mScrollPosition);
      if (it != mRowStarts.end() && topLine && mScrollRow >= 0 &&
          mScrollRow < static_cast<qint64>(it->second.rows.starts.size()))
        topOffset = topLine->Offset() + it->second.rows.starts[static_cast<size_t>(mScrollRow)];
      const std::optional<PendingReveal> pending = mPendingReveal;
      ForgetRowsFrom(0);
      mRowsWidth = WrapWidth();
      if (pending)
        RevealRow(Lines()->GetLineNumberForOffset(pending->offset, 0), pending->offset, pending->center);
      else if (mCaretInView)
        RevealRow(mCaretLineIndex, mCaretPos, false);
      else
        ScrollToPlace(topOffset >= 0 ? PlaceOf(topOffset, mScrollPosition) : RowPlace{mScrollPosition, 0});
      --mSyncingScrollBars;
      SyncNativeScroll();
      return;
    }
    const double pitch = RowPitch();
    RowPlace top = PlaceAtRowIndex(static_cast<qint64>(std::trunc(bounds.Y / pitch)));
    // (A bar dragged to its end shows the last row at the bottom, whatever
    // the rows of the lines not yet seen add.)
    if (bounds.Y > 0 && bounds.Y + viewport()->height() >= mContentsHeight - pitch / 2) top = LastTopPlace();
    ScrollToPlace(top);
    --mSyncingScrollBars;
    return;
  }
  const double pitch = RowPitch();
  double yy = std::trunc(bounds.Y + pitch / 2.0);
  // A bar within a line of its end shows the last line; a view at its top
  // stays there, also when the text is less than a line taller than the
  // view (a scroll bar that appears takes that much away).
  if (bounds.Y > 0 && yy > mContentsHeight - viewport()->height() - pitch) yy = std::trunc(mContentsHeight);
  const qint64 row = static_cast<qint64>(std::trunc(yy / pitch));
  if (mMouseOverBlock) mMouseOverBlock.reset();
  ++mSyncingScrollBars;
  ChangeScrollValues(static_cast<qint64>(std::trunc(bounds.X)), row);
  --mSyncingScrollBars;
}

double Editor::ContentsHeight() {
  const qint64 rows = mWrapLines           ? TotalRows()
                      : mEnableLineFolding ? Lines()->Count() - Lines()->InvisibleLines()
                                           : Lines()->Count();
  return static_cast<double>(rows) * RowPitch();
}

void Editor::SyncNativeScroll() {
  const double x = static_cast<double>(mScrollPositionX);
  const double y = std::trunc(static_cast<double>(mWrapLines ? RowIndexOf(TopPlace()) : mScrollPosition) * RowPitch());
  mContentsWidth = mWrapLines ? viewport()->width()
                              : static_cast<double>(mLastLongestLinePixels) + LineNumberOffset() + RightScrollMargin;
  mContentsHeight = ContentsHeight();
  // (A wrapping view's top is its own: a range that changes under the bars
  // does not move it.)
  if (mWrapLines) ++mSyncingScrollBars;
  SetDocumentSize(mContentsWidth, mContentsHeight);
  if (mWrapLines) --mSyncingScrollBars;
  ++mSyncingScrollBars;
  ScrollToPoint(x, y);
  --mSyncingScrollBars;
}

void Editor::RevealOffset(qint64 offset) {
  const qint64 line = Lines()->GetLineNumberForOffset(offset, 0);
  TextLinePtr textLine = Lines()->GetLine(line);
  if (!textLine) return;
  // Whether the line is in view is judged from where the view was: placing
  // the caret may already have scrolled it to the edge.
  const qint64 before = mScrollPosition;
  ChangeSelection(offset, 0, false);
  if (mWrapLines) {
    RevealRow(line, offset, true);
    SyncNativeScroll();
    Redraw(false);
    return;
  }
  qint64 top = before;
  const qint64 visible = MaxVisibleLines();
  if (line < before || line >= before + visible) {
    top = std::max<qint64>(0, line - visible / 2);
  }
  MaxLineLengthChanged(Lines()->LongestLineIdx());
  qint64 newX = mScrollPositionX;
  if (PastWhatIsMet(*textLine, offset)) {
    mRevealWhenMet = offset;
  } else {
    const qint64 px = static_cast<qint64>(std::trunc(XPosForOffset(textLine.get(), offset)));
    const qint64 textWidth = viewport()->width() - mLeftMarginOffset - LineNumberOffset();
    newX = std::max<qint64>(0, px - textWidth / 2);
  }
  ChangeScrollValues(newX, top);
  SyncNativeScroll();
  Redraw(false);
}

void Editor::RefreshHorizontalScroll(bool remeasure) {
  if (Lines()->LongestLineIdx() < 0) {
    mLastLongestLineLength = 0;
    mLastLongestLinePixels = 0;
    CalculateMaxHorizontalSB();
  } else if (remeasure) {
    mLastLongestLineLength = 0;
    MaxLineLengthChanged(Lines()->LongestLineIdx());
  }
  const qint64 maxX = static_cast<qint64>(std::trunc(std::max(
      static_cast<double>(mLastLongestLinePixels) + LineNumberOffset() + RightScrollMargin - viewport()->width(),
      0.0)));
  if (maxX < mScrollPositionX) ChangeScrollValues(maxX, mScrollPosition);
  SyncNativeScroll();
}

void Editor::ResetScroll() {
  RefreshHorizontalScroll();
  ChangeScrollValues(0, 0);
  SyncNativeScroll();
  Redraw(false);
}

void Editor::MaxLineLengthChanged(qint64 index) {
  // A wrapping view never scrolls sideways: the longest line's width is
  // not needed, and measuring a line of megabytes whole would hold up
  // every load (it is measured when wrapping is switched off).
  if (index < 0 || mWrapLines) return;
  TextLinePtr line = Lines()->GetLine(index);
  if (!line) return;
  if (std::llabs(line->Length() - mLastLongestLineLength) < 2) return;
  mLastLongestLineLength = line->Length();
  ++mLongestLineMeasures;
  // A line painted in the editor's font has its width already, which the
  // whole-line measure answers at once: the same answer however fast the
  // machine, and no stretch to meet.
  if (line->PaintedWidth(TemporaryPicture()) >= 1) {
    mLongestMeasure.reset();
    LongestLineMeasured(line->TextWidth(*TextStorage(), TemporaryPicture(), mDisplayInvisibleCharacters, -1));
    // (A caret that waited for a measure given up here is shown now.)
    if (mRevealWhenMet) ScheduleLater();
    return;
  }
  // Its characters are met a stretch at a time for a while, their widths
  // kept as they are measured; a line that takes longer (a megabyte of
  // distinct emoji sequences, each shaped once) is met in slices in the
  // event loop, the range meanwhile from a guess, and measured whole once
  // every stretch has been met.
  mLongestMeasure = LongestMeasure{line, 0, 0};
  MeasureLongestLine(QDeadlineTimer(kMeasureNowMs));
}

void Editor::LongestLineMeasured(float width) {
  // (In whole pixels, as a painted line answers its width: measured before
  // its first paint or after, the range is the same.)
  width = std::floor(width);
  if (width == mLastLongestLinePixels) return;
  mLastLongestLinePixels = width;
  if (Events.MaxLineLengthChanged) Events.MaxLineLengthChanged(width);
  CalculateMaxHorizontalSB();
}

void Editor::MeasureLongestLine(const QDeadlineTimer& until) {
  if (!mLongestMeasure) return;
  LongestMeasure& m = *mLongestMeasure;
  TextLine& line = *m.line;
  // (A stretch ends after a space near its end, so words are met whole,
  // and is short enough to be met well within a slice, even in a text of
  // distinct emoji sequences, each shaped when first met. A line up to
  // kMetAtOnce long is measured whole at once.)
  constexpr qint64 kStretch = 128;
  constexpr qint64 kMetAtOnce = 4096;
  const GapBuffer& buffer = *TextStorage();
  Graphics& g = TemporaryPicture();
  const qint64 length = line.Length();
  if (length <= kMetAtOnce) m.at = length;
  qint64 stretches = 0;
  const auto enough = [&] {
    return mLaterStepForTesting > 0 ? stretches++ >= mLaterStepForTesting : until.hasExpired();
  };
  while (m.at < length && !enough()) {
    qint64 end = std::min(length, m.at + kStretch);
    if (end < length) {
      for (qint64 i = end; i > end - kStretch / 4; --i) {
        if (buffer.CharAt(line.Offset() + i - 1) == U' ') {
          end = i;
          break;
        }
      }
    }
    m.met += g.TextWidth(buffer.GetSpans(line.Offset() + m.at, end - m.at), true);
    m.at = end;
  }
  float w = 0;
  if (m.at < length) {
    // A guess from the characters met so far, for the range meanwhile.
    const double perChar = m.at > 0 ? m.met / static_cast<double>(m.at) : g.TextWidth(QStringLiteral("n"));
    w = static_cast<float>(m.met + perChar * static_cast<double>(length - m.at));
    ScheduleLater();
  } else {
    w = line.TextWidth(buffer, g, mDisplayInvisibleCharacters, -1);
    mLongestMeasure.reset();
    if (mRevealWhenMet) ScheduleLater();
  }
  LongestLineMeasured(w);
}

bool Editor::PastWhatIsMet(const TextLine& line, qint64 offset) const {
  return mLongestMeasure && mLongestMeasure->line.get() == &line && offset - line.Offset() > mLongestMeasure->at;
}

void Editor::MeasureLongestLineLater() {
  if (!mLongestMeasure) {
    // (A caret that waited for the line to be met, now that none is.)
    if (mRevealWhenMet) {
      const qint64 offset = *mRevealWhenMet;
      mRevealWhenMet.reset();
      if (offset == mCaretPos && mSelectionLength == 0) ViewToCharPos(mCaretPos);
    }
    return;
  }
  const LongestMeasure& m = *mLongestMeasure;
  // The text changed under it: the longest line is measured again.
  if (mWrapLines || Lines()->LongestLineIdx() < 0 || Lines()->GetLine(Lines()->LongestLineIdx()) != m.line) {
    mLongestMeasure.reset();
    if (!mWrapLines) {
      mLastLongestLineLength = 0;
      MaxLineLengthChanged(Lines()->LongestLineIdx());
    }
    return;
  }
  MeasureLongestLine(QDeadlineTimer(kMeasureSliceMs));
  if (mLongestMeasure) return;
  // Met whole: drawn with its words from now on, and the caret that waited
  // for it shown.
  SyncNativeScroll();
  InvalidateAllLines();
  Redraw(false);
  MeasureLongestLineLater();
}

void Editor::LineCountChanged(qint64) {
  SetLineNumberOffset(0);
  if (Events.LineCountChanged) Events.LineCountChanged(Lines()->Count());
  CalculateMaxVerticalSB();
  InvalidateAllLines();
}

void Editor::PageDown() {
  if (mWrapLines) return ScrollToPlace(StepRows(TopPlace(), VisibleRows()));
  SetScrollPosition(std::min(Lines()->Count(), mScrollPosition + MaxVisibleLines()));
}

void Editor::PageUp() {
  if (mWrapLines) return ScrollToPlace(StepRows(TopPlace(), -VisibleRows()));
  SetScrollPosition(std::max<qint64>(mScrollPosition - MaxVisibleLines(), 0));
}

void Editor::ScrollToHome() {
  if (mWrapLines) return ScrollToPlace({});
  SetScrollPosition(0);
}

void Editor::ScrollToEnd() {
  if (mWrapLines) return ScrollToPlace(LastTopPlace());
  SetScrollPosition(Lines()->Count());
}

}  // namespace DerizeVizo
