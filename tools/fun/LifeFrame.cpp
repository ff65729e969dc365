/*
 * Paints a grid of cells into an image the caller owns, in the order background, live cells, grid
 * lines, so the lines end up on top. Nothing is kept between calls: an image that already has the
 * right size and format is painted over, and otherwise it is replaced. Cells and lines that reach
 * past the right or bottom edge are cut off there.
 */
#include "tools/fun/LifeFrame.h"

#include "tools/fun/LifeGrid.h"

#include <algorithm>

namespace LifeFrame {

Colours ForAppearance(bool dark) {
  if (dark) return {qRgb(28, 28, 30), qRgb(10, 132, 255), qRgb(58, 58, 60)};
  return {qRgb(255, 255, 255), qRgb(0, 90, 200), qRgb(225, 225, 228)};
}

void Render(QImage& frame, QSize size, const LifeGrid& grid, int cellSize, const Colours& colours) {
  const int w = std::max(1, size.width());
  const int h = std::max(1, size.height());
  if (frame.size() != QSize(w, h) || frame.format() != QImage::Format_RGB32) frame = QImage(w, h, QImage::Format_RGB32);
  frame.fill(colours.background);
  const int s = cellSize;

  // Each grid row is written into its first scan line once and copied to
  // the other lines of the same cells.
  const int cols = static_cast<int>(grid.Cols());
  const int rows = static_cast<int>(grid.Rows());
  for (int r = 0; r < rows; ++r) {
    const int top = r * s;
    if (top >= h) break;
    const std::uint8_t* cells = grid.Row(r);
    auto* first = reinterpret_cast<QRgb*>(frame.scanLine(top));
    bool any = false;
    for (int c = 0; c < cols; ++c) {
      if (!cells[c]) continue;
      const int left = c * s;
      if (left >= w) break;
      any = true;
      std::fill(first + left, first + std::min(w, left + s), colours.cell);
    }
    // A row without live cells already shows the background, so there is nothing to copy down.
    if (!any) continue;
    for (int y = top + 1; y < std::min(h, top + s); ++y)
      std::copy_n(first, w, reinterpret_cast<QRgb*>(frame.scanLine(y)));
  }

  // Grid lines over the cells, one pixel wide, both ends included.
  if (s < 8) return;
  // Ten columns of 8 points put the closing line at x = 80. In an image 80 wide the last pixel is
  // 79, so that line is dropped and the horizontal lines stop at 79.
  const int bottom = std::min(h - 1, rows * s);
  const int right = std::min(w - 1, cols * s);
  for (int c = 0; c <= cols; ++c) {
    const int x = c * s;
    if (x >= w) break;
    for (int y = 0; y <= bottom; ++y) reinterpret_cast<QRgb*>(frame.scanLine(y))[x] = colours.line;
  }
  for (int r = 0; r <= rows; ++r) {
    const int y = r * s;
    if (y >= h) break;
    auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
    std::fill(line, line + right + 1, colours.line);
  }
}

}  // namespace LifeFrame
