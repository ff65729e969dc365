/*
 * Keeps the cells in one vector, row after row, and moves them on by generations. Single-cell
 * calls check their bounds, so callers may probe past the edges, while Step reads whole rows
 * through unchecked pointers. Step writes the new generation into a second buffer and swaps at the
 * end, so no cell sees a neighbour that has already changed. A new grid has no cells until Resize
 * gives it a shape.
 */
#include "tools/fun/LifeGrid.h"

#include <algorithm>

bool LifeGrid::Alive(qint64 column, qint64 row) const {
  if (column < 0 || row < 0 || column >= mCols || row >= mRows) return false;
  return mCells[static_cast<std::size_t>(row * mCols + column)] != 0;
}

void LifeGrid::Set(qint64 column, qint64 row, bool alive) {
  if (column < 0 || row < 0 || column >= mCols || row >= mRows) return;
  mCells[static_cast<std::size_t>(row * mCols + column)] = alive ? 1 : 0;
}

bool LifeGrid::Resize(qint64 columns, qint64 rows) {
  columns = std::max<qint64>(1, columns);
  rows = std::max<qint64>(1, rows);
  if (columns == mCols && rows == mRows) return false;
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(columns * rows), 0);
  const qint64 keepCols = std::min(columns, mCols);
  const qint64 keepRows = std::min(rows, mRows);
  // Rows are copied one by one because their offsets move with the width: going from 3 to 5
  // columns, row 1 moves from offset 3 to offset 5.
  for (qint64 r = 0; r < keepRows; ++r) std::copy_n(mCells.begin() + r * mCols, keepCols, cells.begin() + r * columns);
  mCells.swap(cells);
  mCols = columns;
  mRows = rows;
  return true;
}

void LifeGrid::Clear() { std::fill(mCells.begin(), mCells.end(), 0); }

void LifeGrid::RandomFill(std::mt19937_64& random) {
  std::uniform_int_distribution<int> draw(0, 3);
  for (auto& cell : mCells) cell = draw(random) == 0 ? 1 : 0;
}

int LifeGrid::CountNeighbors(qint64 column, qint64 row) const {
  int n = 0;
  for (qint64 dc = -1; dc <= 1; ++dc) {
    for (qint64 dr = -1; dr <= 1; ++dr) {
      if (dc == 0 && dr == 0) continue;
      if (Alive(column + dc, row + dr)) ++n;
    }
  }
  return n;
}

void LifeGrid::Step() {
  // Counts run along three rows at once; the rows above the first and below
  // the last are read as dead, which is what keeps the grid bounded.
  mNext.assign(mCells.size(), 0);
  std::vector<std::uint8_t> dead(static_cast<std::size_t>(mCols), 0);
  for (qint64 r = 0; r < mRows; ++r) {
    const std::uint8_t* above = r > 0 ? Row(r - 1) : dead.data();
    const std::uint8_t* here = Row(r);
    const std::uint8_t* below = r + 1 < mRows ? Row(r + 1) : dead.data();
    std::uint8_t* out = mNext.data() + r * mCols;
    // Column sums of the three rows, sliding left to right.
    int left = 0;
    // Column 0 can be read unchecked because Resize never makes a row without a column.
    int middle = above[0] + here[0] + below[0];
    for (qint64 c = 0; c < mCols; ++c) {
      const int right = c + 1 < mCols ? above[c + 1] + here[c + 1] + below[c + 1] : 0;
      // The three sums include the cell itself, so it is taken off. A live cell with sums 1, 2 and
      // 1 has 4 - 1 = 3 neighbours and lives on.
      const int n = left + middle + right - here[c];
      out[c] = (n == 3 || (n == 2 && here[c])) ? 1 : 0;
      left = middle;
      middle = right;
    }
  }
  mCells.swap(mNext);
}

qint64 LifeGrid::LiveCount() const { return std::count(mCells.begin(), mCells.end(), std::uint8_t{1}); }
