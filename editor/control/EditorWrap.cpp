// Soft wrap: a line is cut into rows at the view's width, and rows stand in
// for lines in what the view shows and how it moves. The view's top is a
// place (its top line and a row of that line); rows are worked out for a
// line when something first needs them (painting, a click, a caret move)
// and kept until the text from that line on changes, so an edit or a load
// costs nothing for the lines out of sight, and a long line costs one walk
// over its characters (RowBreaks), never a layout of the whole line.
//
// The vertical range counts each line whose rows are not known yet as one
// row: it grows to the truth as lines come into view.

#include "editor/control/CaretBlinker.h"
#include "editor/control/Editor.h"
#include "editor/model/BidiRow.h"
#include "editor/model/CharSelection.h"
#include "editor/model/ClusterSteps.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/LineManager.h"
#include "editor/model/RowBreaks.h"
#include "editor/model/TextLine.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace DerizeVizo {

void Editor::SetWrapLines(bool value) {
  if (value == mWrapLines) return;
  mWrapLines = value;
  mScrollRow = 0;
  mScrollPositionX = 0;
  ForgetRowsFrom(0);
  if (value) setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (!value) RefreshHorizontalScroll(true);
  InvalidateAllLines();
  SyncNativeScroll();
  Redraw(false);
}

double Editor::WrapWidth() {
  const double width = static_cast<double>(viewport()->width()) - static_cast<double>(mLeftMarginOffset) -
                       static_cast<double>(LineNumberOffset()) - static_cast<double>(RightScrollMargin);
  return std::max(1.0, width);
}

void Editor::ForgetRowsFrom(qint64 lineIndex) {
  for (auto it = mRowStarts.lower_bound(std::max<qint64>(lineIndex, 0)); it != mRowStarts.end();) {
    mExtraRows -= static_cast<qint64>(it->second.starts.size()) - 1;
    it = mRowStarts.erase(it);
  }
}

const std::vector<qint64>& Editor::RowStartsOf(qint64 lineIndex) {
  const double width = WrapWidth();
  if (width != mRowsWidth) {
    ForgetRowsFrom(0);
    mRowsWidth = width;
  }
  if (auto it = mRowStarts.find(lineIndex); it != mRowStarts.end()) return it->second.starts;
  LineRows rows;
  rows.starts = {0};
  if (TextLinePtr line = Lines()->GetLine(lineIndex))
    rows = WrapRows(*TextStorage(), line->Offset(), line->Length() - line->DelimiterLength, TemporaryPicture(), width,
                    line->TabText());
  mExtraRows += static_cast<qint64>(rows.starts.size()) - 1;
  return mRowStarts.emplace(lineIndex, std::move(rows)).first->second.starts;
}

Editor::RowsEdit Editor::RowsBeforeEdit(qint64 offset, qint64 removed, qint64 inserted, bool newLines) {
  const qint64 lineIndex = Lines()->GetLineNumberForOffset(offset, 0);
  // An edit inside one line moves no other line: the rows of the lines
  // after it stand, and its own are cut again only around the edit.
  if (!newLines && mRowsWidth == WrapWidth()) {
    const TextLinePtr line = Lines()->GetLine(lineIndex);
    const auto it = mRowStarts.find(lineIndex);
    if (line && it != mRowStarts.end()) {
      const qint64 content = line->Length() - line->DelimiterLength;
      const qint64 at = offset - line->Offset();
      if (at >= 0 && removed >= 0 && at + removed <= content) {
        RowsEdit edit{.line = lineIndex,
                      .lineCount = Lines()->Count(),
                      .content = content,
                      .at = at,
                      .removed = removed,
                      .inserted = inserted,
                      .rows = std::move(it->second)};
        mExtraRows -= static_cast<qint64>(edit.rows.starts.size()) - 1;
        mRowStarts.erase(it);
        return edit;
      }
    }
  }
  ForgetRowsFrom(lineIndex);
  return {};
}

void Editor::RowsAfterEdit(RowsEdit&& edit) {
  if (edit.line < 0) return;
  const TextLinePtr line = Lines()->GetLine(edit.line);
  const qint64 content = line ? line->Length() - line->DelimiterLength : -1;
  // (Taking a line's last characters can join a lone CR above it with the
  // LF that ends it: then the lines moved after all.)
  if (!line || Lines()->Count() != edit.lineCount || content != edit.content - edit.removed + edit.inserted ||
      mRowsWidth != WrapWidth()) {
    ForgetRowsFrom(edit.line);
    return;
  }
  RewrapRows(edit.rows, *TextStorage(), line->Offset(), content, TemporaryPicture(), mRowsWidth, line->TabText(),
             edit.at, edit.removed, edit.inserted);
  mExtraRows += static_cast<qint64>(edit.rows.starts.size()) - 1;
  mRowStarts.insert_or_assign(edit.line, std::move(edit.rows));
}

Editor::RowPlace Editor::PlaceOf(qint64 offset, qint64 lineIndex) {
  TextLinePtr line = Lines()->GetLine(lineIndex);
  if (!line) return {std::max<qint64>(lineIndex, 0), 0};
  const std::vector<qint64>& starts = RowStartsOf(lineIndex);
  const qint64 at = offset - line->Offset();
  qint64 row = static_cast<qint64>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
  row = std::max<qint64>(row, 0);
  if (mCaretAtRowEnd && offset == mCaretPos && row > 0 && starts[static_cast<size_t>(row)] == at) --row;
  return {lineIndex, row};
}

Editor::RowPlace Editor::StepRows(RowPlace place, qint64 n, qint64* moved) {
  const qint64 lastLine = Lines()->Count() - 1;
  qint64 went = 0;
  for (; n > 0; --n, ++went) {
    if (place.row + 1 < RowCount(place.line)) {
      ++place.row;
    } else if (place.line < lastLine) {
      place = {place.line + 1, 0};
    } else {
      break;
    }
  }
  for (; n < 0; ++n, ++went) {
    if (place.row > 0) {
      --place.row;
    } else if (place.line > 0) {
      place = {place.line - 1, RowCount(place.line - 1) - 1};
    } else {
      break;
    }
  }
  if (moved) *moved = went;
  return place;
}

Editor::RowPlace Editor::TopPlace() {
  const qint64 line = std::clamp<qint64>(mScrollPosition, 0, std::max<qint64>(Lines()->Count() - 1, 0));
  return {line, std::clamp<qint64>(mScrollRow, 0, RowCount(line) - 1)};
}

qint64 Editor::VisibleRows() {
  const double rowHeight = TextHeight();
  return std::max<qint64>(1, static_cast<qint64>(std::floor(viewport()->height() / rowHeight)));
}

qint64 Editor::RowsFromTop(RowPlace place) {
  const RowPlace top = TopPlace();
  // Exact over the lines near the view; beyond them a line counts as a row
  // (such a place only needs to be out of sight, on the right side).
  const qint64 near = VisibleRows() + 2;
  if (place.line >= top.line && place.line - top.line <= near) {
    qint64 rows = -top.row;
    for (qint64 l = top.line; l < place.line; ++l) rows += RowCount(l);
    return rows + place.row;
  }
  if (place.line < top.line && top.line - place.line <= near) {
    qint64 rows = top.row;
    for (qint64 l = place.line + 1; l < top.line; ++l) rows += RowCount(l);
    return -(rows + RowCount(place.line) - place.row);
  }
  return place.line - top.line + place.row - top.row;
}

qint64 Editor::RowIndexOf(RowPlace place) {
  qint64 extras = 0;
  for (const auto& [line, rows] : mRowStarts) {
    if (line >= place.line) break;
    extras += static_cast<qint64>(rows.starts.size()) - 1;
  }
  return place.line + extras + place.row;
}

Editor::RowPlace Editor::PlaceAtRowIndex(qint64 index) {
  index = std::max<qint64>(index, 0);
  qint64 extras = 0;
  for (const auto& [line, lineRows] : mRowStarts) {
    const qint64 first = line + extras;  // this line's first row
    if (index < first) break;
    const auto rows = static_cast<qint64>(lineRows.starts.size());
    if (index < first + rows) return {line, index - first};
    extras += rows - 1;
  }
  return {std::clamp<qint64>(index - extras, 0, std::max<qint64>(Lines()->Count() - 1, 0)), 0};
}

qint64 Editor::TotalRows() { return Lines()->Count() + mExtraRows; }

Editor::RowPlace Editor::LastTopPlace() {
  const qint64 last = std::max<qint64>(Lines()->Count() - 1, 0);
  return StepRows({last, RowCount(last) - 1}, -(VisibleRows() - 1));
}

double Editor::RowTextWidth(TextLine& line, qint64 rowStart, qint64 count) {
  if (count <= 0) return 0;
  Graphics& g = TemporaryPicture();
  const GapBuffer& buffer = *TextStorage();
  const qint64 from = line.Offset() + rowStart;
  // As rows are cut: stretches between tabs, a tab as wide as its spaces.
  double width = 0;
  qint64 i = 0;
  while (i < count) {
    qint64 j = i;
    while (j < count && buffer.CharAt(from + j) != U'\t') ++j;
    if (j > i) width += g.TextWidth(buffer.GetSpans(from + i, j - i), true);
    if (j < count) width += g.TextWidth(line.TabText());
    i = j + 1;
  }
  return width;
}

qint64 Editor::OffsetInRow(RowPlace place, double x) {
  TextLinePtr line = Lines()->GetLine(place.line);
  if (!line) return TextLength();
  const std::vector<qint64>& starts = RowStartsOf(place.line);
  const qint64 rowStart = starts[static_cast<size_t>(place.row)];
  const bool lastRow = place.row + 1 == static_cast<qint64>(starts.size());
  const qint64 rowEnd = lastRow ? line->Length() - line->DelimiterLength : starts[static_cast<size_t>(place.row) + 1];
  const qint64 length = rowEnd - rowStart;
  if (const std::unique_ptr<BidiRow> row = VisualRowOf(*line, rowStart, length, TemporaryPicture()))
    return NearestInVisualRow(*row, line->Offset() + rowStart, x);
  x = std::max(0.0, x);
  // The first boundary at or right of x, by halving (widths grow with the
  // count), then the nearer of it and the one before.
  qint64 lo = 0, hi = length;
  if (RowTextWidth(*line, rowStart, length) < x) {
    lo = length;
  } else {
    while (lo < hi) {
      const qint64 mid = lo + (hi - lo) / 2;
      if (x <= RowTextWidth(*line, rowStart, mid))
        hi = mid;
      else
        lo = mid + 1;
    }
    if (lo > 0) {
      // The nearer end of the cluster before the boundary: the caret never
      // lands inside one.
      const qint64 at = line->Offset() + rowStart;
      const qint64 first = std::max<qint64>(ClusterStartBefore(*TextStorage(), at + lo) - at, 0);
      lo = std::min(ClusterEndAfter(*TextStorage(), at + lo - 1) - at, length);
      const double after = RowTextWidth(*line, rowStart, lo);
      const double before = RowTextWidth(*line, rowStart, first);
      if (x < before + (after - before) / 2) lo = first;
    }
  }
  return line->Offset() + rowStart + lo;
}

qint64 Editor::RowStartOffset(qint64 offset) {
  const qint64 lineIndex = Lines()->GetLineNumberForOffset(offset, 0);
  TextLinePtr line = Lines()->GetLine(lineIndex);
  if (!line) return offset;
  const RowPlace place = PlaceOf(offset, lineIndex);
  return line->Offset() + RowStartsOf(lineIndex)[static_cast<size_t>(place.row)];
}

qint64 Editor::RowEndOffset(qint64 offset) {
  const qint64 lineIndex = Lines()->GetLineNumberForOffset(offset, 0);
  TextLinePtr line = Lines()->GetLine(lineIndex);
  if (!line) return offset;
  const RowPlace place = PlaceOf(offset, lineIndex);
  const std::vector<qint64>& starts = RowStartsOf(lineIndex);
  if (place.row + 1 < static_cast<qint64>(starts.size()))
    return line->Offset() + starts[static_cast<size_t>(place.row) + 1];
  return line->Offset() + line->Length() - line->DelimiterLength;
}

void Editor::ScrollToPlace(RowPlace top) {
  top = std::clamp(top, RowPlace{}, std::max(RowPlace{}, LastTopPlace()));
  if (mCaretBlinker) mCaretBlinker->Reset();
  mScrollPositionX = 0;
  if (top != RowPlace{mScrollPosition, mScrollRow}) {
    mScrollPosition = top.line;
    mScrollRow = top.row;
    InvalidateAllLines();
    if (Events.VerticalScrollValueChanged) Events.VerticalScrollValueChanged();
    if (Events.ScrollValuesChanged) Events.ScrollValuesChanged();
  }
  // The range first (rows may have been made since it was set), so that
  // the bars can stand where the view now is.
  SyncNativeScroll();
  SyncScrollBarsToPosition();
  Redraw(false);
}

void Editor::RevealRow(qint64 lineIndex, qint64 offset, bool center) {
  const RowPlace place = PlaceOf(offset, lineIndex);
  const RowPlace top = TopPlace();
  const qint64 visible = VisibleRows();
  const RowPlace lowestTop = StepRows(place, -(visible - 1));
  if (place >= top && lowestTop <= top) {
    ScrollToPlace(top);  // in view: only the bars follow
    return;
  }
  ScrollToPlace(center ? StepRows(place, -(visible / 2)) : place < top ? place : lowestTop);
}

Editor::LineTarget Editor::RowAbove(qint64 offset, bool byPage) {
  const qint64 n = byPage ? std::max<qint64>(VisibleRows() - 1, 1) : 1;
  qint64 moved = 0;
  const RowPlace target = StepRows(PlaceOf(offset, Lines()->GetLineNumberForOffset(offset, 0)), -n, &moved);
  if (moved == 0) return {0, 0, false};
  return {target.line, OffsetInRow(target, CaretDesiredColumn()), false};
}

Editor::LineTarget Editor::RowBelow(qint64 offset, bool byPage) {
  const qint64 n = byPage ? std::max<qint64>(VisibleRows() - 1, 1) : 1;
  qint64 moved = 0;
  const RowPlace target = StepRows(PlaceOf(offset, Lines()->GetLineNumberForOffset(offset, 0)), n, &moved);
  if (moved < n) return {std::max<qint64>(Lines()->Count() - 1, 0), TextLength(), true};
  return {target.line, OffsetInRow(target, CaretDesiredColumn()), false};
}

// ---- Painting ----

void Editor::DrawWrappedRows(QPainter& painter, Graphics& g, int width, int height, const CharSelection& selection) {
  const double rowHeight = TextHeight();
  const QFontMetricsF metrics(EditorFont(), painter.device());
  RowPlace place = TopPlace();
  mScrollRow = place.row;
  const qint64 first = place.line;
  double rowTop = 0;
  qint64 lastLine = first;
  while (rowTop < height) {
    TextLinePtr line = Lines()->GetLine(place.line);
    if (!line) break;
    lastLine = place.line;
    PaintWrappedRow(painter, g, place.line, *line, place.row, rowTop, rowTop + metrics.ascent(), selection);
    rowTop += rowHeight;
    qint64 moved = 0;
    place = StepRows(place, 1, &moved);
    if (moved == 0) break;
  }
  const qint64 caretRow = RowsFromTop(PlaceOf(mCaretPos, mCaretLineIndex));
  mCaretInView = caretRow >= 0 && caretRow < VisibleRows();
  VisibleLineRange()->SetOffset(first);
  VisibleLineRange()->SetLength(lastLine - first + 1);
  if (height > rowTop) painter.fillRect(QRectF(0, rowTop, width, height - rowTop), ToQColor(mBackColor));
}

void Editor::PaintWrappedRow(QPainter& painter, Graphics& g, qint64 lineIndex, TextLine& line, qint64 row,
                             double rowTop, double baseline, const CharSelection& selection) {
  const int width = painter.device()->width();
  const double rowHeight = TextHeight();
  const double left = static_cast<double>(mLeftMarginOffset + LineNumberOffset());
  Color background = mBackColor;
  if (Events.UseBackgroundColorForLine) {
    Color chosen = mBackColor;
    if (Events.UseBackgroundColorForLine(lineIndex, chosen)) background = chosen;
  }
  painter.fillRect(QRectF(0, rowTop, width, rowHeight), ToQColor(background));

  const std::vector<qint64>& starts = RowStartsOf(lineIndex);
  const qint64 rowStart = starts[static_cast<size_t>(row)];
  const bool lastRow = row + 1 == static_cast<qint64>(starts.size());
  const qint64 rowEnd = lastRow ? line.Length() - line.DelimiterLength : starts[static_cast<size_t>(row) + 1];
  const qint64 rowFrom = line.Offset() + rowStart, rowTo = line.Offset() + rowEnd;
  // (Copied: measuring below may make rows of other lines.)
  const qint64 count = rowEnd - rowStart;
  Color textColor = TextColor();
  if (Events.UseTextColorForLine) {
    Color chosen = textColor;
    if (Events.UseTextColorForLine(lineIndex, chosen)) textColor = chosen;
  }
  // A row that holds right-to-left characters is drawn in the order the
  // toolkit gives it, and its ranges where their characters are drawn.
  std::unique_ptr<BidiRow> visual = VisualRowOf(line, rowStart, count, g, textColor);
  const auto xAt = [&](qint64 offset) {
    return left + RowTextWidth(line, rowStart, std::clamp<qint64>(offset - rowFrom, 0, count));
  };

  // Coloured ranges and the selection, cut to the row: a range that goes on
  // past the row's end fills the row to the view's edge.
  std::vector<CharSelectionPtr> ranges;
  if (mHighlightedRanges) ranges = mHighlightedRanges->SelectionsForLine(lineIndex);
  const CharSelectionPtr selected = std::make_shared<CharSelection>(selection);
  if (mHasFocus || !HidesSelectionWithoutFocus) ranges.push_back(selected);
  std::vector<QRectF> selectedRects;
  Color selectedFill = kBlack;
  for (const CharSelectionPtr& range : ranges) {
    if (range->Length() <= 0) continue;
    const qint64 from = std::max(range->Offset(), rowFrom);
    const bool onward = range->EndOffset() > rowTo;
    const qint64 to = std::min(range->EndOffset(), rowTo);
    if (from > to || (from == to && !onward) || range->EndOffset() <= rowFrom) continue;
    std::vector<QRectF> rects;
    if (visual) {
      for (const auto& [x1, x2] : visual->Spans(from - rowFrom, to - rowFrom, -left, width - left))
        rects.emplace_back(left + x1, rowTop, x2 - x1, rowHeight);
      if (onward) rects.emplace_back(xAt(rowTo), rowTop, width - xAt(rowTo), rowHeight);
    } else {
      const double x1 = xAt(from);
      const double x2 = onward ? width : xAt(to);
      rects.emplace_back(x1, rowTop, x2 - x1, rowHeight);
    }
    const Color color = (mHasFocus || !range->LosesFocus) ? range->SelectionColor : DarkerColor(mBackColor, 30, true);
    if (range == selected) {
      for (const QRectF& rect : rects)
        if (!rect.isEmpty()) selectedRects.push_back(rect);
      selectedFill = color;
    }
    for (const QRectF& rect : rects) painter.fillRect(rect, ToQColor(color));
  }

  const auto drawText = [&](Color color) {
    g.SetFont(mFontName, static_cast<float>(mFontSize), false, line.Italic, false);
    g.SetDrawingColor(g.TextInk(color));
    if (visual) {
      visual->Draw(left, baseline);
      return;
    }
    const GapBuffer& buffer = *TextStorage();
    double x = left;
    const double tab = g.TextWidth(line.TabText());
    qint64 i = 0;
    while (i < count) {
      qint64 j = i;
      while (j < count && buffer.CharAt(rowFrom + j) != U'\t') ++j;
      if (j > i) {
        const GapBuffer::Spans spans = buffer.GetSpans(rowFrom + i, j - i);
        g.DrawVisibleText(spans, x, baseline, true);
        x += g.TextWidth(spans, true);
      }
      if (j < count) x += tab;
      i = j + 1;
    }
  };
  drawText(textColor);
  if (!selectedRects.empty()) {
    painter.save();
    FillAndClip(painter, selectedRects, selectedFill);
    g.SetSelectionFill(selectedFill, TextColor());
    if (visual) visual = VisualRowOf(line, rowStart, count, g, TextColor());
    drawText(TextColor());
    g.SetSelectionFill(std::nullopt);
    painter.restore();
  }
}

}  // namespace DerizeVizo
