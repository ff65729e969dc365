#pragma once

#include <QImage>
#include <QSize>

class LifeGrid;

// The Game of Life canvas as a picture: background, live cells as filled
// squares of the cell size and, for cells of 8 points or more, one-point
// grid lines over them. Pixels are written row by row through scan lines.
namespace LifeFrame {

struct Colours {
  QRgb background;
  QRgb cell;
  QRgb line;
};

Colours ForAppearance(bool dark);

// Draws `grid` into `frame`, which is made `size` (at least 1 x 1) when it
// is not already; the strip right of and below the grid stays background.
void Render(QImage& frame, QSize size, const LifeGrid& grid, int cellSize, const Colours& colours);

}  // namespace LifeFrame
