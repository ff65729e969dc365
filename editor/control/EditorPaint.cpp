// The paint pass: every paint draws the whole visible view: the gutter,
// each visible line as one row, the area below the last row, the borders,
// the ring around a matching bracket, the ruler, the caret and the host's
// overlay; then the document size goes to the scroll host. The cost of a
// paint follows the height of the view, not the length of the text.
//
// A paint for the window draws rows' text for a limited time only (see
// kRowsTextBudget) and leaves the rest to the paints it asks for.
//
// A caret blink is the exception: while the caret blinks, what lies under
// it is painted into a picture of the view first, and a blink repaints only
// the caret's rectangle from that picture, so an idle editor costs nothing
// however long the line the caret stands in.

#include "editor/control/CaretBlinker.h"
#include "editor/control/Editor.h"
#include "editor/model/Appearance.h"
#include "editor/model/BidiRow.h"
#include "editor/model/CharSelection.h"
#include "editor/model/DataRange.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/LineManager.h"
#include "editor/model/LinesLock.h"
#include "editor/model/TextLine.h"
#include "editor/model/TokenStyle.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace DerizeVizo {

// ---- Fonts and measuring ----

// The same fonts the lines measure and paint themselves with, so rows,
// caret and text agree.
QFont Editor::EditorFont(bool bold, bool italic, bool underline) const {
  return Graphics::MakeFont(mFontName, static_cast<float>(mFontSize), bold, italic, underline);
}

QFont Editor::LineNumbersFont(bool bold) const {
  return Graphics::MakeFont(mLineNumbersFontName, static_cast<float>(mLineNumbersFontSize), bold, false, false);
}

// A 2 by 2 picture gives measuring a painter outside a paint pass. It is made once and kept; the
// Graphics draws through the painter and the painter onto the image, so the image must not be
// replaced while they live.
Graphics& Editor::TemporaryPicture() {
  if (!mTempGraphics) {
    mTempImage = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    mTempPainter = std::make_unique<QPainter>(&mTempImage);
    mTempGraphics = std::make_unique<Graphics>(*mTempPainter, 2, 2);
  }
  mTempGraphics->SetFont(mFontName, static_cast<float>(mFontSize), false, false, false);
  return *mTempGraphics;
}

// ---- Gutter images ----

QImage Editor::NewGutterImage(int w, int h) const {
  // Sizes are given in logical pixels and the image is made in device pixels, rounded up: 9 by 9
  // at a scale of 1.5 becomes 14 by 14. The floor of 1 avoids a null image, which the getters
  // below would take for one not made yet.
  const qreal ratio = window() ? window()->devicePixelRatioF() : 1.0;
  QImage image(std::max(1, static_cast<int>(std::ceil(w * ratio))), std::max(1, static_cast<int>(std::ceil(h * ratio))),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  return image;
}

namespace {

void FillPath(QImage& image, Color color, std::initializer_list<QPointF> points) {
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath path;
  auto it = points.begin();
  path.moveTo(*it);
  for (++it; it != points.end(); ++it) path.lineTo(*it);
  path.closeSubpath();
  p.fillPath(path, ToQColor(color));
}

double ImageWidth(const QImage& image) { return image.width() / image.devicePixelRatio(); }
double ImageHeight(const QImage& image) { return image.height() / image.devicePixelRatio(); }

}  // namespace

// Made on first use and kept, as are the other gutter pictures. The colour is baked in, so a
// change of colour or scale needs the image made null again, as DropGutterImages does.
const QImage& Editor::BlockStartImage() {
  if (mBlockStartImage.isNull()) {
    mBlockStartImage = NewGutterImage(9, 9);
    FillPath(mBlockStartImage, mBlockFoldMarkerColor, {{0, 0}, {9, 0}, {4.5, 9}});
  }
  return mBlockStartImage;
}

const QImage& Editor::BlockEndImage() {
  if (mBlockEndImage.isNull()) {
    mBlockEndImage = NewGutterImage(9, 9);
    FillPath(mBlockEndImage, mBlockFoldMarkerColor, {{4.5, 0}, {9, 9}, {0, 9}});
  }
  return mBlockEndImage;
}

const QImage& Editor::BlockFoldedImage() {
  if (mBlockFoldedImage.isNull()) {
    mBlockFoldedImage = NewGutterImage(9, 9);
    FillPath(mBlockFoldedImage, mBlockFoldedColor, {{0, 0}, {9, 4.5}, {0, 9}});
  }
  return mBlockFoldedImage;
}

const QImage& Editor::BlockFoldedTrailImage() {
  if (mBlockFoldedTrailImage.isNull()) {
    // mLineHeight is set by the paint pass; while it is still 0, the height is taken from
    // TextHeight(), less one.
    const double h = mLineHeight > 0 ? mLineHeight : TextHeight() - 1;
    mBlockFoldedTrailImage = NewGutterImage(static_cast<int>(1.4 * h + 4), static_cast<int>(h));
    QPainter p(&mBlockFoldedTrailImage);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(mBlockFoldedEllipsisColor));
    const double d = h / 3, top = h / 2 - h / 6;
    for (double left : {2.0, 2.0 + h / 2, 2.0 + h}) p.drawEllipse(QRectF(left, top, d, d));
  }
  return mBlockFoldedTrailImage;
}

const QImage& Editor::BookmarkImage() {
  if (mBookmarkImage.isNull()) {
    const double h = mLineHeight > 0 ? mLineHeight : TextHeight() - 1;
    mBookmarkImage = NewGutterImage(16, static_cast<int>(h));
    FillPath(mBookmarkImage, mBookmarkColor,
             {{0, h / 2 - 5}, {8, h / 2 - 5}, {16, h / 2}, {8, h / 2 + 5}, {0, h / 2 + 5}});
  }
  return mBookmarkImage;
}

void Editor::DropGutterImages() {
  mBlockStartImage = mBlockEndImage = mBlockFoldedImage = mBlockFoldedTrailImage = mBookmarkImage = QImage();
}

void Editor::changeEvent(QEvent* e) {
  NSScrollViewCanvas::changeEvent(e);
  if (e->type() == QEvent::ScreenChangeInternal) {
    // Pictures are drawn for one scale; a new screen gets new ones.
    mFullRefresh = true;
    DropGutterImages();
  }
}

// ---- Gutter width ----

qint64 Editor::LineNumberOffset() {
  if (!mDisplayGutter) return 0;
  // Zero means not worked out yet. A change in the number of lines, the font or folding shows in
  // the width only once something sets the field back to 0.
  if (mLineNumberOffset != 0) return mLineNumberOffset;
  const QFontMetricsF metrics(LineNumbersFont(true));
  // Measured in bold, as the caret's line number is drawn bold and must fit. If the count is 24
  // pixels wide the gutter is 40; with folding, a 9 pixel marker makes it 9 + 40 + 2 = 51.
  const double width = metrics.horizontalAdvance(QString::number(Lines()->Count())) + 16;
  mLineNumberOffset = static_cast<qint64>(std::max(width, 30.0));
  if (mEnableLineFolding)
    mLineNumberOffset = static_cast<qint64>(ImageWidth(BlockStartImage()) + mLineNumberOffset + 2);
  return mLineNumberOffset;
}

// ---- The paint pass ----

void Editor::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  const int width = viewport()->width(), height = viewport()->height();
  // Painted into the window's own buffer, as the window system asks for it
  // (a grab or a render paints onto a picture of its own): the rows' text
  // is drawn against the clock.
  QBackingStore* store = viewport()->backingStore();
  mRowsBudget.on = store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
  // Whichever return ends the paint, the budget goes off with it, so a pass started elsewhere, as
  // in RenderForTesting, is not held to the clock.
  const auto budgetOff = qScopeGuard([this] { mRowsBudget.on = false; });
  // Only a blinking caret is repainted on its own; the picture of the view
  // it needs is kept while the blinker runs (the focused editor's alone).
  if (!mCaretBlinker || !mCaretBlinker->IsRunning()) {
    mUnderCaret = QImage();
    DrawContents(painter, width, height);
    return;
  }
  LinesLock lock(this);
  if (PaintCaretAlone(painter, e->region())) return;
  const qreal ratio = viewport()->devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::ceil(width * ratio)), static_cast<int>(std::ceil(height * ratio)));
  if (pixels.isEmpty()) return;
  if (mUnderCaret.size() != pixels || mUnderCaret.devicePixelRatio() != ratio) {
    mUnderCaret = QImage(pixels, QImage::Format_RGB32);
    mUnderCaret.setDevicePixelRatio(ratio);
  }
  // Pixels of the last paint are wiped, as DrawUnderCaret does not cover every one of them itself:
  // the area below the last row is filled from the gutter's edge on.
  mUnderCaret.fill(ToQColor(mBackColor));
  qint64 gutterWidth = 0;
  {
    // The inner block ends this painter before the image is drawn to the window. The caret is then
    // drawn on the window alone, which keeps the picture free of it.
    QPainter under(&mUnderCaret);
    if (!DrawUnderCaret(under, width, height, gutterWidth)) return;
  }
  painter.drawImage(QPointF(0, 0), mUnderCaret);
  DrawOverCaret(painter, width, gutterWidth);
}

bool Editor::PaintCaretAlone(QPainter& g, const QRegion& region) {
  // Each of these means that more than the caret may differ from the kept picture: rows still owed
  // after a paint cut short, a pending redraw, a drag, preedit text, or a host overlay that is
  // drawn above the caret and would be wiped out with it.
  if (!mCaretMark || mRowsBudget.cutShort || mRedrawEverything || mFullRefresh || !mInvalidLines.isEmpty() ||
      DragSource || !mPreedit.isEmpty() || Events.PaintOver || mUnderCaret.isNull())
    return false;
  const CaretMark& m = *mCaretMark;
  // The mark holds the state it was made for. If the caret, selection length, scrolling, size or
  // focus has changed since, or the area to repaint reaches outside the mark, a full paint is
  // needed.
  if (!m.area.contains(region.boundingRect()) || m.caretPos != mCaretPos || m.caretLine != mCaretLineIndex ||
      m.selectionLength != mSelectionLength || m.scrollLine != mScrollPosition || m.scrollRow != mScrollRow ||
      m.scrollX != mScrollPositionX || m.viewSize != viewport()->size() || !mHasFocus)
    return false;
  const qreal ratio = mUnderCaret.devicePixelRatio();
  const QRectF area(m.area);
  // The target is in logical pixels and the source in the picture's own: at a scale of 2, an area
  // at (10, 20) of 5 by 18 is read from (20, 40), 10 by 36.
  g.drawImage(area, mUnderCaret,
              QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
  if (CaretVisible) DrawCaretMark(g);
  mRedrawCaret = false;
  return true;
}

QImage Editor::RenderForTesting() {
  QImage image(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  DrawContents(painter, image.width(), image.height());
  return image;
}

void Editor::DrawContents(QPainter& painter, int width, int height) {
  LinesLock lock(this);
  qint64 gutterWidth = 0;
  if (DrawUnderCaret(painter, width, height, gutterWidth)) DrawOverCaret(painter, width, gutterWidth);
  // (Painted elsewhere than the kept picture: a blink cannot go by it.)
  mCaretMark.reset();
}

bool Editor::DrawUnderCaret(QPainter& painter, int width, int height, qint64& gutterWidth) {
  UpdateIndentation();
  if (!mRedrawEverything && !mRedrawCaret) mRedrawEverything = true;
  if (height <= 0 || width <= 0) return false;
  CalculateMaxHorizontalSB();
  CalculateMaxVerticalSB();
  InvalidateAllLines();
  mRedrawEverything = true;

  gutterWidth = LineNumberOffset();
  if (mDisplayGutter && (mFullRefresh || mScrollPosition != LastDrawnTopLine)) {
    PaintGutterBackground(painter, gutterWidth, height);
    LastDrawnTopLine = mScrollPosition;
  }

  CharSelection selection(-1, -1, -1, -1, TextSelectionColor());
  if (mSelectionLength > 0) {
    selection.SetOffset(mSelectionStart);
    selection.SetLength(mSelectionLength);
    selection.StartLine = Lines()->GetLineNumberForOffset(mSelectionStart, 0);
    selection.EndLine = Lines()->GetLineNumberForOffset(mSelectionStart + mSelectionLength, 0);
  }

  painter.setFont(EditorFont());
  const QFontMetricsF metrics(EditorFont(), painter.device());
  const double textHeight = metrics.height();
  mLineHeight = textHeight;
  // Two heights are in play: textHeight is the font's, rowHeight the distance from row to row.
  // rowBottom is the row's top plus textHeight, so with 18 and 19 the first three rows have their
  // tops at 0, 19 and 38.
  const double rowHeight = TextHeight();
  // Where the text begins in the view. Scrolling to the right can put it left of the gutter's
  // edge: with a margin of 4, a gutter of 51 and a scroll of 30 it is 25.
  const double textOrigin = static_cast<double>(mLeftMarginOffset + gutterWidth - mScrollPositionX);
  double rowBottom = textHeight;

  LineManager* lines = Lines();
  qint64 first, last;
  if (mEnableLineFolding) {
    // With folding, the scroll position is not itself a line index and is turned into one first.
    // The range runs to the end of the text, as hidden lines in between take no room; the loop
    // stops by itself at the bottom of the view.
    first = lines->GetNumberOfLinesNeededToView(mScrollPosition);
    last = lines->Count() - 1;
  } else {
    first = mScrollPosition;
    last = std::min(lines->Count() - 1, mScrollPosition + MaxVisibleLines());
  }

  // Lines are drawn in the editor's font: the one caret positions, clicks and
  // the scroll width are measured with (TemporaryPicture).
  Graphics g(painter, width, height);
  g.SetFont(mFontName, static_cast<float>(mFontSize), false, false, false);
  StartRows();
  if (mWrapLines) {
    DrawWrappedRows(painter, g, width, height, selection);
    rowBottom = height + textHeight;  // (the rows filled what was below them)
    // An empty range keeps the loop below from drawing rows a second time. With rowBottom at
    // height + textHeight, below comes out as height, so the fill under the last row is skipped as
    // well.
    last = first - 1;
  }
  qint64 visited = 0;
  for (qint64 index = first; index <= last; ++index) {
    // Counted before the check for hidden lines, so the visible range spans them too: it is a
    // range of line indexes, not a number of rows.
    ++visited;
    TextLinePtr line = lines->GetLine(index);
    if (!line || !line->Visible) continue;
    const bool repaint = mInvalidLines.contains(index) || mFullRefresh || selection.IsLineIndexInRange(index) ||
                         (PreviouslyDrawnSelection && PreviouslyDrawnSelection->IsLineIndexInRange(index));
    if (repaint) {
      const double rowTop = rowBottom - textHeight;
      const double baseline = rowBottom - (textHeight - metrics.ascent());
      if (NextRowText()) {
        PaintRow(painter, g, index, line.get(), gutterWidth, textOrigin, rowTop, rowBottom, baseline, textHeight,
                 rowHeight, selection);
      } else {
        painter.fillRect(QRectF(gutterWidth, rowTop, width - gutterWidth, rowHeight), ToQColor(RowBackground(index)));
      }
      // The gutter cell comes after the row, because text scrolled to the left reaches under the
      // gutter and the cell has to cover it.
      if (mDisplayGutter)
        PaintGutterCell(painter, index, line.get(), gutterWidth, rowTop, rowBottom, textHeight, rowHeight);
    }
    rowBottom += rowHeight;
    // Here rowBottom - textHeight is the next row's top. A row cut by the lower edge is still
    // drawn, and the loop ends once the next would begin past the height.
    if (rowBottom - textHeight > height) break;
  }
  FinishRows();
  if (!mWrapLines) {
    VisibleLineRange()->SetOffset(first);
    VisibleLineRange()->SetLength(visited);
  }

  const double below = rowBottom - textHeight;
  if (height > below) {
    painter.fillRect(QRectF(gutterWidth, below, width - gutterWidth, height - below), ToQColor(mBackColor));
  }

  // Dropped only now, since the loop decides by them. The selection is remembered so that the next
  // pass also repaints the lines it has left.
  mInvalidLines.clear();
  mFullRefresh = false;
  PreviouslyDrawnSelection = std::make_unique<CharSelection>(selection);

  if (MatchingBlockHighlight) {
    // The highlight lasts for one pass: the rows have drawn it, and its line is marked to be drawn
    // again without it. The mark has to follow the clear above or it would be lost.
    InvalidateLine(MatchingBlockHighlight->StartLine);
    MatchingBlockHighlight.reset();
  }
  PaintMouseOverBlock(painter);
  PaintBorders(painter, width, height);
  if (BlockBeginPosX >= 0) {
    PaintHighlightedBlock(painter);
    BlockBeginPosX = -1;
    BlockBeginPosY = -1;
  }
  PaintVerticalRuler(painter, height);
  return true;
}

void Editor::DrawOverCaret(QPainter& painter, int width, qint64 gutterWidth) {
  PaintCaret(DragSource ? DragTextPos : mCaretPos, painter, gutterWidth);
  if (!mPreedit.isEmpty()) PaintPreedit(painter);
  if (Events.PaintOver) Events.PaintOver(painter, gutterWidth);

  mContentsWidth =
      mWrapLines ? width : static_cast<double>(mLastLongestLinePixels) + LineNumberOffset() + RightScrollMargin;
  mContentsHeight = ContentsHeight();
  SetDocumentSize(mContentsWidth, mContentsHeight);
  // The bars follow the position the editor paints from.
  SyncScrollBarsToPosition();
  // PaintCaretAlone declines while mRedrawEverything is set, so clearing it here is what lets the
  // next blink take the short way.
  mRedrawEverything = false;
  mRedrawCaret = false;
}

// ---- Gutter ----

void Editor::PaintGutterBackground(QPainter& g, qint64 w, int height) {
  const qint64 f = FoldingOffset();
  const Color foldColor = mUseLighterLineFoldingBackColor ? LighterColor(mGutterBackColor, 10, true) : mGutterBackColor;
  g.fillRect(QRectF(w - f, 0, f, height), ToQColor(foldColor));
  g.fillRect(QRectF(0, 0, w - f, height), ToQColor(mGutterBackColor));
  g.setPen(ToQColor(mGutterBorderColor));
  // Half a pixel in, the pen's centre falls in the middle of the gutter's last column: for a width
  // of 51 the line is at 50.5 and fills column 50.
  g.drawLine(QPointF(w - 1 + 0.5, 0), QPointF(w - 1 + 0.5, height));
}

void Editor::PaintGutterCell(QPainter& g, qint64 lineIndex, TextLine* line, qint64 w, double rowTop, double rowBottom,
                             double textHeight, double rowHeight) {
  const qint64 f = FoldingOffset();
  if (mEnableLineFolding) {
    const Color foldColor =
        mUseLighterLineFoldingBackColor ? LighterColor(mGutterBackColor, 10, true) : mGutterBackColor;
    // Both fills stop at w - 1 to spare the border line, which PaintGutterBackground draws and the
    // cells do not. With w at 51 and f at 11, this one covers 39 to 50 and the next 0 to 39.
    g.fillRect(QRectF(w - f - 1, rowTop, f, rowHeight), ToQColor(foldColor));
  }
  const bool caretLine = lineIndex == mCaretLineIndex;
  g.fillRect(QRectF(0, rowTop, w - 1 - f, rowHeight),
             ToQColor(caretLine ? DarkerColor(mGutterBackColor, 20, true) : mGutterBackColor));
  if (mDisplayDirtyLines && line->IsDirty) g.fillRect(QRectF(w - 4, rowTop, 3, rowHeight), ToQColor(mDirtyLinesColor));
  if (mBookmarkTable.contains(lineIndex)) {
    QImage picture;
    if (Events.UseBookmarkIconForLine) picture = Events.UseBookmarkIconForLine(lineIndex);
    if (picture.isNull()) picture = BookmarkImage();
    g.drawImage(QPointF(0, rowTop + (textHeight - ImageHeight(picture)) / 2), picture);
  }
  const QImage icon = line->Icon();
  if (!icon.isNull()) {
    g.drawImage(QPointF(w - ImageWidth(icon) - 2 - f, rowTop + (textHeight - ImageHeight(icon)) / 2), icon);
  } else {
    const QFont font = LineNumbersFont(caretLine);
    g.setFont(font);
    g.setPen(ToQColor(mLineNumbersColor));
    const QFontMetricsF metrics(font, g.device());
    const QString number = QString::number(lineIndex + 1);
    const double x = w - 2 - metrics.horizontalAdvance(number) - f;
    const double baseline = rowBottom - (rowHeight - metrics.ascent()) / 2;
    g.drawText(QPointF(x, baseline), number);
    g.setFont(EditorFont());
  }
  if (mEnableLineFolding) {
    const QImage* picture = nullptr;
    if (line->IsBlockStart()) {
      picture = line->Folded ? &BlockFoldedImage() : &BlockStartImage();
    } else if (line->IsBlockEnd()) {
      picture = &BlockEndImage();
    }
    if (picture) {
      g.drawImage(
          QPointF(w - ImageWidth(*picture) - 2, (rowBottom - rowHeight) + (rowHeight - ImageHeight(*picture)) / 2 + 1),
          *picture);
    }
  }
}

// ---- Rows against the clock ----

void Editor::StartRows() {
  if (!mRowsBudget.on) return;
  const RowsBudget::View view{mScrollPosition, mScrollRow, mScrollPositionX, viewport()->size()};
  // What an earlier paint managed counts only for the same view; after a scroll or a resize the
  // rows are different ones and the count starts at 0.
  if (view != mRowsBudget.view) mRowsBudget.drawnBefore = 0;
  mRowsBudget.view = view;
  mRowsBudget.drawn = 0;
  mRowsBudget.cutShort = false;
  mRowsBudget.timer.start();
}

bool Editor::NextRowText() {
  RowsBudget& b = mRowsBudget;
  if (!b.on) return true;
  // The clock is looked at only once this paint has drawn more rows than the last one that was cut
  // short. If that one stopped after 12, this one draws at least 13 where there are as many, so
  // repeated paints of one view reach its end however slow the rows are. Once cut short, the paint
  // gives no later row its text.
  if (!b.cutShort && b.drawn > b.drawnBefore && b.timer.nsecsElapsed() > b.limit.count()) b.cutShort = true;
  if (b.cutShort) return false;
  ++b.drawn;
  return true;
}

void Editor::FinishRows() {
  if (!mRowsBudget.on) return;
  mRowsBudget.drawnBefore = mRowsBudget.cutShort ? mRowsBudget.drawn : 0;
  // (Asked for once the events waiting now have had their turn.)
  if (mRowsBudget.cutShort) QTimer::singleShot(0, this, [this] { viewport()->update(); });
}

Color Editor::RowBackground(qint64 lineIndex) {
  Color background = mBackColor;
  if (Events.UseBackgroundColorForLine) {
    Color chosen = mBackColor;
    if (Events.UseBackgroundColorForLine(lineIndex, chosen)) background = chosen;
  }
  return background;
}

// ---- One row ----

void Editor::PaintRow(QPainter& painter, Graphics& g, qint64 lineIndex, TextLine* line, qint64 gutterWidth,
                      double textOrigin, double rowTop, double rowBottom, double baseline, double textHeight,
                      double rowHeight, const CharSelection& selection) {
  const int width = painter.device()->width();
  painter.fillRect(QRectF(gutterWidth, rowTop, width - gutterWidth, rowHeight), ToQColor(RowBackground(lineIndex)));

  std::vector<CharSelectionPtr> ranges;
  // Later entries are filled over earlier ones: highlighted ranges, then words, then the
  // selection, then the matching bracket.
  if (mHighlightedRanges) ranges = mHighlightedRanges->SelectionsForLine(lineIndex);
  line->AppendHighlightedWords(ranges, lineIndex);
  const CharSelectionPtr selected = std::make_shared<CharSelection>(selection);
  if (mHasFocus || !HidesSelectionWithoutFocus) ranges.push_back(selected);
  // Where the selection fills this row, and with what: the selected text is
  // drawn again there, each run in a colour that stands out from the fill.
  std::vector<QRectF> selectedRects;
  Color selectedFill = kBlack;
  if (MatchingBlockHighlight) ranges.push_back(std::make_shared<CharSelection>(*MatchingBlockHighlight));
  // A line that holds right-to-left characters has a range's characters
  // where the toolkit's order puts them, in as many spans as it takes.
  const std::unique_ptr<BidiRow> visual = VisualRowOf(*line, g);
  const double textLeft = textOrigin + static_cast<double>(line->VisualIndent(mIndentVisually));
  const qint64 content = line->Length() - line->DelimiterLength;
  for (const CharSelectionPtr& range : ranges) {
    if (!range->IsLineIndexInRange(lineIndex)) continue;
    const Color color = (mHasFocus || !range->LosesFocus) ? range->SelectionColor : DarkerColor(mBackColor, 30, true);
    const bool inside = range->StartLine < lineIndex && lineIndex < range->EndLine;
    const bool firstOfSeveral = range->StartLine == lineIndex && lineIndex != range->EndLine;
    const bool lastOfSeveral = range->EndLine == lineIndex && lineIndex != range->StartLine;
    // The extra 10 pixels push the rounded corners on the side where the range goes on past the
    // view's edge or under the gutter, so that side looks straight.
    const double round = range->Rounded ? 10 : 0;
    std::vector<QRectF> rects;
    if (inside) {
      rects.emplace_back(gutterWidth, rowTop, width - line->VisualIndent(mIndentVisually), rowHeight);
    } else if (visual) {
      // Offsets within the line: a line at 100 with a range from 105 to 110 gives 5 to 10. The
      // last of several lines begins at 0 and the first runs to content, short of the delimiter.
      const qint64 from = firstOfSeveral || !lastOfSeveral ? range->Offset() - line->Offset() : 0;
      const qint64 to = lastOfSeveral || !firstOfSeveral ? range->EndOffset() - line->Offset() : content;
      for (const auto& [x1, x2] : visual->Spans(from, to, gutterWidth - textLeft, width - textLeft))
        rects.emplace_back(textLeft + x1, rowTop, x2 - x1, rowHeight);
      const double end = textLeft + line->TextWidth(*TextStorage(), g, mDisplayInvisibleCharacters, content);
      // The spans cover characters only. The room after the text on the first line and before it
      // on the last is added here, as on rows without right-to-left text.
      if (firstOfSeveral) rects.emplace_back(end, rowTop, width - end + round, rowHeight);
      if (lastOfSeveral) rects.emplace_back(gutterWidth - round, rowTop, textLeft - gutterWidth + round, rowHeight);
    } else {
      double x1 = 0, x2 = 0, y = 0;
      XYAtCharPos(range->Offset(), lineIndex, x1, y);
      XYAtCharPos(range->EndOffset(), lineIndex, x2, y);
      if (firstOfSeveral) {
        rects.emplace_back(x1, rowTop, width - x1 + round, rowHeight);
      } else if (lastOfSeveral) {
        rects.emplace_back(gutterWidth - round, rowTop, x2 - gutterWidth + round, rowHeight);
      } else {
        rects.emplace_back(x1, rowTop, x2 - x1, rowHeight);
      }
    }
    // Compared by pointer, so another range with the same bounds is not taken for the selection.
    // Empty rectangles are left out; a row without selected area then needs no second drawing of
    // its text.
    if (range == selected) {
      for (const QRectF& rect : rects)
        if (!rect.isEmpty()) selectedRects.push_back(rect);
      selectedFill = color;
    }
    for (const QRectF& rect : rects) {
      if (range->Rounded && !inside) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(color));
        painter.drawRoundedRect(rect, 4, 4);
        painter.setBrush(Qt::NoBrush);
      } else {
        painter.fillRect(rect, ToQColor(color));
      }
    }
  }

  auto hookArgs = [&] {
    return std::tuple<qint64, qint64, qint64, qint64>(gutterWidth, static_cast<qint64>(rowTop),
                                                      static_cast<qint64>(width - gutterWidth - 1),
                                                      static_cast<qint64>(rowHeight));
  };
  // Called after the fills and before the text, so what the host draws lies over the range colours
  // and under the glyphs. In the selected parts the second fill below covers it.
  if (Events.PaintBelowLine) {
    auto [x, y, w, h] = hookArgs();
    Events.PaintBelowLine(lineIndex, painter, x, y, w, h);
  }
  const QImage& trail = BlockFoldedTrailImage();
  Color textColor = TextColor();
  if (Events.UseTextColorForLine) {
    Color chosen = textColor;
    if (Events.UseTextColorForLine(lineIndex, chosen)) textColor = chosen;
  }
  // (The longest line still met for its width a slice at a time is drawn
  // plainly meanwhile: its words are measured once it has been met.)
  const bool beingMet = mLongestMeasure && mLongestMeasure->line.get() == line;
  line->Paint(*TextStorage(), g, textOrigin, baseline,
              {.textColor = textColor,
               .showInvisible = mDisplayInvisibleCharacters,
               .invisibleColor = mInvisibleCharacterColor,
               .selectionStart = mSelectionStart,
               .selectionLength = mSelectionLength,
               .indentVisually = mIndentVisually,
               .foldPicture = &trail,
               .plainUntilMeasured = beingMet});
  if (!selectedRects.empty()) {
    painter.save();
    // The fill goes over the glyphs just drawn, so that none of their old colour shows around the
    // recoloured ones; the clip keeps the second drawing of the line within the selection.
    FillAndClip(painter, selectedRects, selectedFill);
    g.SetSelectionFill(selectedFill, TextColor());
    line->Paint(*TextStorage(), g, textOrigin, baseline,
                {.textColor = TextColor(),
                 .showInvisible = mDisplayInvisibleCharacters,
                 .invisibleColor = mInvisibleCharacterColor,
                 .selectionStart = mSelectionStart,
                 .selectionLength = mSelectionLength,
                 .indentVisually = mIndentVisually,
                 .foldPicture = &trail,
                 .plainUntilMeasured = beingMet});
    g.SetSelectionFill(std::nullopt);
    painter.restore();
  }
  if (Events.PaintAboveLine) {
    auto [x, y, w, h] = hookArgs();
    Events.PaintAboveLine(lineIndex, painter, x, y, w, h);
  }
  if (line->Folded) {
    // A folded line shows its end too: the closing line's text follows the ellipsis picture after
    // a gap, without its leading blanks. It is italic just for this drawing, and if there is no
    // closing line nothing is added.
    if (TextLinePtr closing = Lines()->GetLine(Lines()->NextBlockEndLine(lineIndex, false))) {
      closing->Italic = true;
      closing->Paint(*TextStorage(), g, textOrigin + line->TotalWidth() + ImageWidth(trail) + 6, baseline,
                     {.textColor = TextColor(),
                      .invisibleColor = mInvisibleCharacterColor,
                      .selectionStart = mSelectionStart,
                      .selectionLength = mSelectionLength,
                      .drawLeadingBlanks = false,
                      .indentVisually = mIndentVisually,
                      .foldPicture = &trail});
      closing->Italic = false;
    }
  }
  if (mSelectionLength == 0 && mCaretLineIndex == lineIndex && !TrailingSuggestion.isEmpty()) {
    auto style = StyleForToken(QStringLiteral("autocomplete"), QString());
    painter.setFont(EditorFont());
    painter.setPen(ToQColor(style ? style->TextColor : TextColor()));
    painter.drawText(QPointF(AutocompleteSuggestionInsertionX, baseline), TrailingSuggestion);
  }
}

void Editor::FillAndClip(QPainter& painter, const std::vector<QRectF>& rects, Color fill) {
  // A plain rectangle is a cheaper clip than a path. The clip stays set on return, so the caller
  // has to save the painter's state and restore it.
  if (rects.size() == 1) {
    painter.setClipRect(rects.front());
  } else {
    QPainterPath area;
    for (const QRectF& rect : rects) area.addRect(rect);
    painter.setClipPath(area);
  }
  for (const QRectF& rect : rects) painter.fillRect(rect, ToQColor(fill));
}

// ---- Overlays ----

void Editor::PaintBorders(QPainter& g, int width, int height) {
  // The outermost pixels, filled as rectangles: the same pixels a one-pixel
  // line gives, but a stroked line down a tall editor is rasterised a row
  // at a time (and handed to helper threads), at every paint.
  const QColor color = ToQColor(mBorderColor);
  if (mHasLeftBorder) g.fillRect(QRectF(0, 0, 1, height), color);
  if (mHasRightBorder) g.fillRect(QRectF(width - 1, 0, 1, height), color);
  if (mHasTopBorder) g.fillRect(QRectF(0, 0, width, 1), color);
  if (mHasBottomBorder) g.fillRect(QRectF(0, height - 1, width, 1), color);
}

void Editor::PaintVerticalRuler(QPainter& g, int height) {
  if (!mDisplayVerticalRuler || mVerticalRulerPosition <= 0) return;
  const QFontMetricsF metrics(EditorFont(), g.device());
  // Cut to a whole pixel before the 0.5 is added, so the ruler stays one sharp column while the
  // view scrolls.
  const double x = std::trunc(metrics.horizontalAdvance(mVerticalRulerText) - mScrollPositionX + mLeftMarginOffset +
                              LineNumberOffset());
  g.setPen(ToQColor(mVerticalRulerColor));
  g.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, height));
}

void Editor::PaintCaret(qint64 position, QPainter& g, qint64 gutterWidth) {
  // Reset first, so the returns just below leave no mark and the next blink falls back to a full
  // paint.
  mCaretMark.reset();
  if (!mHasFocus && !DragSource) return;
  if (mSelectionLength > 0 && !DragTextSelection) return;
  // The blink phase is the timer's alone (see BlinkTick). The place is
  // worked out even while the caret is hidden: the blink that shows it
  // draws it there.
  const bool blinking = mCaretBlinker && mCaretBlinker->IsRunning();
  if (!CaretVisible && !blinking) return;
  double x = 0, y = 0;
  if (position == mCaretPos) {
    XYAtCharPos(position, mCaretLineIndex, x, y);
  } else {
    XYAtCharPos(position, x, y);
  }
  CaretMark m;
  // These fields are what PaintCaretAlone compares. Anything else that can move the caret on the
  // screen has to be stored here and checked there, or a blink would draw it in its old place.
  m.caretPos = mCaretPos;
  m.caretLine = mCaretLineIndex;
  m.selectionLength = mSelectionLength;
  m.scrollLine = mScrollPosition;
  m.scrollRow = mScrollRow;
  m.scrollX = mScrollPositionX;
  m.viewSize = viewport()->size();
  if (gutterWidth > x || y < 0) {
    mCaretMark = m;  // out of sight: its blinks paint nothing
    return;
  }
  const double rowHeight = TextHeight();
  // A text area's caret stands right of the glyph before it, not over it.
  const double caretX = ActsAsTextArea ? x : x - 1;
  // The bottom of the row is y, so the line runs upward and stays a pixel clear at each end: with
  // y at 38 and rows of 19 it goes from 37 to 20.
  m.line = QLineF(QPointF(caretX, y - 1), QPointF(caretX, y - rowHeight + 1));
  m.penWidth = mThickInsertionPoint ? 2.0 : 1.0;
  m.color = ToQColor(mCaretColor);
  // Wide enough for either pen and its rounding to pixels.
  m.area = QRect(static_cast<int>(std::floor(caretX)) - 2, static_cast<int>(std::floor(y - rowHeight)), 5,
                 static_cast<int>(std::ceil(rowHeight)) + 1)
               .intersected(QRect(QPoint(0, 0), viewport()->size()));
  mCaretMark = m;
  if (CaretVisible) DrawCaretMark(g);
}

void Editor::DrawCaretMark(QPainter& g) const {
  if (!mCaretMark || mCaretMark->area.isEmpty()) return;
  QPen pen(mCaretMark->color);
  pen.setWidthF(mCaretMark->penWidth);
  pen.setCapStyle(Qt::FlatCap);
  g.setPen(pen);
  g.drawLine(mCaretMark->line);
  g.setPen(QPen());
}

void Editor::PaintHighlightedBlock(QPainter& g) {
  if (!HighlightMatchingBrackets) return;
  const QFontMetricsF metrics(EditorFont(), g.device());
  const double w = metrics.horizontalAdvance(QLatin1Char('('));
  const double h = metrics.height();
  QPen pen(ToQColor(mBracketHighlightColor));
  pen.setWidthF(2.0);
  g.setPen(pen);
  g.setBrush(Qt::NoBrush);
  g.setRenderHint(QPainter::Antialiasing, true);
  // The circle is 4 pixels larger than the text is high and centred on its height: with
  // BlockBeginPosY at 38 and h at 18 it spans 18 to 40, around 29.
  g.drawEllipse(QRectF(BlockBeginPosX - 2 - w / 2, BlockBeginPosY - h - 2, h + 4, h + 4));
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setPen(QPen());
}

void Editor::PaintMouseOverBlock(QPainter& g) {
  // The block under the mouse in the fold column is outlined, so the user
  // sees what a click there would fold.
  if (!mMouseOverBlock) return;
  const BlockOutline& b = *mMouseOverBlock;
  g.setPen(ToQColor(mBlockFoldMarkerColor));
  g.setBrush(Qt::NoBrush);
  // The box's x counts from the gutter's right edge. The 0.5 and the - 1 keep the one-pixel line
  // inside the box: a width of 100 is drawn from 0.5 to 99.5.
  g.drawRect(QRectF(LineNumberOffset() + b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1));
}

}  // namespace DerizeVizo
