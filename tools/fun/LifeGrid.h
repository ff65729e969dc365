#pragma once

#include <QtGlobal>

#include <cstdint>
#include <random>
#include <vector>

// A bounded grid of Game of Life cells, indexed (column, row) from 0.
// Nothing lies beyond the edges and nothing wraps: an edge cell simply has
// fewer neighbours. Cells are stored row by row, one byte each, so a row can
// be read as a run when painting.
//
// Invariant: Cells() holds exactly Cols() x Rows() bytes, each 0 or 1.
class LifeGrid {
 public:
  qint64 Cols() const { return mCols; }
  qint64 Rows() const { return mRows; }

  // False outside the grid.
  bool Alive(qint64 column, qint64 row) const;
  // Ignored outside the grid.
  void Set(qint64 column, qint64 row, bool alive);

  // Gives the grid `columns` x `rows` cells (each at least 1). Cells that
  // exist in both shapes keep their column and row; the grid grows or
  // shrinks at its right and bottom edges. Returns false when the shape
  // was already that.
  bool Resize(qint64 columns, qint64 rows);
  // Every cell dies; the shape stays.
  void Clear();
  // Every cell becomes alive with probability one in four, independently.
  void RandomFill(std::mt19937_64& random);

  // Live cells among the eight neighbours that lie inside the grid (0 to 8).
  int CountNeighbors(qint64 column, qint64 row) const;
  // One generation of rule B3/S23: every cell changes at once.
  void Step();
  qint64 LiveCount() const;

  // Row `row` as Cols() bytes.
  const std::uint8_t* Row(qint64 row) const { return mCells.data() + row * mCols; }

 private:
  qint64 mCols = 0;
  qint64 mRows = 0;
  std::vector<std::uint8_t> mCells;
  std::vector<std::uint8_t> mNext;
};
