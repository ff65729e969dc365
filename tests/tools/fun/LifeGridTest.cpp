/*
 * Tests the bounded Life grid and the table of patterns that are placed on it. A grid is shaped
 * with Resize(), filled cell by cell or by LifePatterns::Place(), moved on with Step() and
 * compared as a set of (column, row) pairs. Pattern texts hold rows parted by '/', with 'O' for a
 * live cell. The last tests check the table's order and sizes, the centring, the refusal of
 * patterns that don't fit, and the timer period for each speed.
 */
#include "tools/fun/LifeGrid.h"
#include "tools/fun/LifePatterns.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

namespace {

using Cells = std::set<std::pair<qint64, qint64>>;

Cells LiveCells(const LifeGrid& grid) {
  Cells cells;
  for (qint64 r = 0; r < grid.Rows(); ++r) {
    for (qint64 c = 0; c < grid.Cols(); ++c) {
      if (grid.Alive(c, r)) cells.insert({c, r});
    }
  }
  return cells;
}

// Uses EXPECT because ASSERT returns without a value and can't stand in a function that returns a
// grid. After a failed placement the test still runs on, with the grid as Place() left it.
LifeGrid GridWith(qint64 cols, qint64 rows, const char* pattern) {
  LifeGrid grid;
  grid.Resize(cols, rows);
  EXPECT_TRUE(LifePatterns::Place(grid, QString::fromLatin1(pattern)));
  return grid;
}

// Oscillators return to their start after exactly their period and not
// before; the block never changes.
TEST(LifeGrid, OscillatorsRepeatAfterTheirPeriod) {
  const struct {
    const char* name;
    int period;
  } cases[] = {{"Blinker", 2},         {"Toad", 2},  {"Beacon", 2}, {"Pulsar", 3},
               {"Pentadecathlon", 15}, {"Block", 1}, {"Beehive", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The byte array behind constData() is a temporary that lives until the end of this full
    // expression, long enough for the call.
    LifeGrid grid = GridWith(40, 30, LifePatterns::Text(QString::fromLatin1(c.name)).toLatin1().constData());
    const Cells start = LiveCells(grid);
    // For period 1 this loop doesn't run, and the single step below must change nothing. For
    // period 15 it checks 14 generations that must all differ from the start.
    for (int i = 1; i < c.period; ++i) {
      grid.Step();
      EXPECT_NE(LiveCells(grid), start) << "generation " << i;
    }
    grid.Step();
    EXPECT_EQ(LiveCells(grid), start);
  }
}

TEST(LifeGrid, BlinkerTurnsUprightAndBack) {
  LifeGrid grid;
  grid.Resize(10, 10);
  for (int c = 3; c <= 5; ++c) grid.Set(c, 5, true);
  // The middle cell has two live neighbours and survives, the two end cells have one and die, and
  // the cells above and below the middle touch three and are born.
  grid.Step();
  EXPECT_EQ(LiveCells(grid), (Cells{{4, 4}, {4, 5}, {4, 6}}));
  grid.Step();
  EXPECT_EQ(LiveCells(grid), (Cells{{3, 5}, {4, 5}, {5, 5}}));
  EXPECT_EQ(grid.LiveCount(), 3);
}

// The grid is bounded: nothing is born beyond an edge and nothing wraps.
TEST(LifeGrid, EdgesAreWallsNotWraps) {
  LifeGrid grid;
  grid.Resize(20, 10);
  for (int c = 4; c <= 6; ++c) grid.Set(c, 0, true);
  // The middle cell survives and (5, 1) is born; the matching birth above would be in row -1,
  // outside the grid. The two cells left have one neighbour each and die in the next step.
  grid.Step();
  EXPECT_EQ(LiveCells(grid), (Cells{{5, 0}, {5, 1}}));
  grid.Step();
  EXPECT_EQ(grid.LiveCount(), 0);

  // A live cell in column 0 is no neighbour of the last column.
  LifeGrid edge;
  edge.Resize(5, 5);
  edge.Set(0, 2, true);
  edge.Set(0, 1, true);
  edge.Set(0, 3, true);
  EXPECT_EQ(edge.CountNeighbors(4, 2), 0);
  EXPECT_EQ(edge.CountNeighbors(1, 2), 3);
  // Two, not three: a cell isn't counted as its own neighbour.
  EXPECT_EQ(edge.CountNeighbors(0, 2), 2);

  // A glider running into the bottom right corner never reappears top left.
  LifeGrid glider = GridWith(8, 8, ".O./..O/OOO");
  for (int i = 0; i < 40; ++i) {
    glider.Step();
    for (qint64 c = 0; c < 3; ++c) {
      for (qint64 r = 0; r < 3; ++r) EXPECT_FALSE(glider.Alive(c, r)) << "generation " << i;
    }
  }
}

TEST(LifeGrid, GliderTravelsDiagonally) {
  LifeGrid grid = GridWith(20, 20, ".O./..O/OOO");
  Cells moved;
  // The expected cells are worked out before the grid is stepped: the same shape, one column right
  // and one row down.
  for (const auto& [c, r] : LiveCells(grid)) moved.insert({c + 1, r + 1});
  for (int i = 0; i < 4; ++i) grid.Step();
  EXPECT_EQ(LiveCells(grid), moved);
}

TEST(LifeGrid, AnEmptyGridStaysEmpty) {
  LifeGrid grid;
  grid.Resize(7, 3);
  grid.Step();
  EXPECT_EQ(grid.LiveCount(), 0);
}

// Resizing keeps every cell that exists in both shapes at its column and
// row; the grid grows and shrinks at its right and bottom edges.
TEST(LifeGrid, ResizeKeepsCellsAtTheirPlaces) {
  LifeGrid grid;
  EXPECT_TRUE(grid.Resize(10, 8));
  // Resize() reports whether the shape changed, so asking for the same shape again gives false.
  EXPECT_FALSE(grid.Resize(10, 8));
  grid.Set(2, 3, true);
  grid.Set(9, 7, true);
  EXPECT_TRUE(grid.Resize(20, 12));
  EXPECT_EQ(LiveCells(grid), (Cells{{2, 3}, {9, 7}}));
  // Shrinking to 5 by 5 drops (9, 7), since column 9 and row 7 no longer exist.
  EXPECT_TRUE(grid.Resize(5, 5));
  EXPECT_EQ(LiveCells(grid), (Cells{{2, 3}}));
  // A canvas smaller than one cell still gives one column and one row.
  grid.Resize(0, -3);
  EXPECT_EQ(grid.Cols(), 1);
  EXPECT_EQ(grid.Rows(), 1);
}

TEST(LifeGrid, SetAndAliveIgnoreCellsOutsideTheGrid) {
  LifeGrid grid;
  grid.Resize(3, 3);
  grid.Set(-1, 0, true);
  // Needs a check on the column itself: in a grid stored row by row, column 3 of row 0 would have
  // the index of (0, 1).
  grid.Set(3, 0, true);
  grid.Set(0, 3, true);
  EXPECT_EQ(grid.LiveCount(), 0);
  EXPECT_FALSE(grid.Alive(-1, -1));
}

TEST(LifeGrid, RandomFillMakesAboutAQuarterAlive) {
  LifeGrid grid;
  grid.Resize(184, 154);
  // A fixed seed makes the engine's sequence the same on every run. The second fill draws on from
  // where the first ended, so it must give other cells.
  std::mt19937_64 random(7);
  grid.RandomFill(random);
  const double share = static_cast<double>(grid.LiveCount()) / (184.0 * 154.0);
  EXPECT_NEAR(share, 0.25, 0.02);
  const Cells first = LiveCells(grid);
  grid.RandomFill(random);
  EXPECT_NE(LiveCells(grid), first);
}

TEST(LifePatterns, TableHoldsThirteenPatternsInMenuOrder) {
  // The order matters beyond display: the view's tests pick patterns by row number, such as 2 for
  // Blinker and 12 for the gun.
  EXPECT_EQ(LifePatterns::Names(),
            (QStringList{"R-pentomino", "Glider", "Blinker", "Toad", "Beacon", "Block", "Beehive", "Pulsar",
                         "Pentadecathlon", "Lightweight spaceship", "Acorn", "Diehard", "Gosper glider gun"}));
  const struct {
    const char* name;
    int width, height, live;
  } sizes[] = {{"R-pentomino", 3, 3, 5},
               {"Glider", 3, 3, 5},
               {"Blinker", 3, 1, 3},
               {"Toad", 4, 2, 6},
               {"Beacon", 4, 4, 8},
               {"Block", 2, 2, 4},
               {"Beehive", 4, 3, 6},
               {"Pulsar", 13, 13, 48},
               {"Pentadecathlon", 10, 3, 12},
               {"Lightweight spaceship", 5, 4, 9},
               {"Acorn", 7, 3, 7},
               {"Diehard", 8, 3, 7},
               {"Gosper glider gun", 36, 9, 36}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.name);
    const QString text = LifePatterns::Text(QString::fromLatin1(s.name));
    EXPECT_EQ(LifePatterns::Width(text), s.width);
    EXPECT_EQ(LifePatterns::Height(text), s.height);
    EXPECT_EQ(text.count(QLatin1Char('O')), s.live);
    EXPECT_TRUE(LifePatterns::Note(QString::fromLatin1(s.name)).startsWith(QString::fromLatin1(s.name) + ": "));
  }
  EXPECT_EQ(LifePatterns::Note("Pulsar"), "Pulsar: an oscillator with period 3.");
  EXPECT_EQ(LifePatterns::Text("Spinner"), "");
  EXPECT_EQ(LifePatterns::Note("Spinner"), "");
}

TEST(LifePatterns, PlaceCentresThePatternOrRefusesIt) {
  // 61 x 51 is the designed canvas at cell size 12.
  LifeGrid grid = GridWith(61, 51, ".O./..O/OOO");
  EXPECT_EQ(LiveCells(grid), (Cells{{30, 24}, {31, 25}, {29, 26}, {30, 26}, {31, 26}}));

  // The gun is 36 by 9, so its left is (61 - 36) / 2 = 12 and its top (51 - 9) / 2 = 21, both
  // rounded down.
  LifeGrid gun = GridWith(61, 51, LifePatterns::Text("Gosper glider gun").toLatin1().constData());
  EXPECT_TRUE(gun.Alive(12 + 24, 21));  // the gun's top cell, column 24 of its first row
  EXPECT_TRUE(gun.Alive(12, 21 + 4));   // its leftmost block

  // An odd number of spare columns leaves the extra one on the right: (60 - 3) / 2 gives 28.
  LifeGrid blinker = GridWith(60, 51, "OOO");
  EXPECT_EQ(LiveCells(blinker), (Cells{{28, 25}, {29, 25}, {30, 25}}));

  LifeGrid exact = GridWith(3, 1, "OOO");
  EXPECT_EQ(exact.LiveCount(), 3);

  // The gun fails when one column or one row is short and fits when the grid is exactly its size.
  // A refused pattern must not leave part of itself on the grid.
  const struct {
    qint64 cols, rows;
    const char* name;
    bool fits;
  } cases[] = {{18, 15, "Pulsar", true},
               {18, 15, "Gosper glider gun", false},
               {35, 9, "Gosper glider gun", false},
               {36, 8, "Gosper glider gun", false},
               {36, 9, "Gosper glider gun", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LifeGrid g;
    g.Resize(c.cols, c.rows);
    EXPECT_EQ(LifePatterns::Place(g, LifePatterns::Text(QString::fromLatin1(c.name))), c.fits);
    if (!c.fits) {
      EXPECT_EQ(g.LiveCount(), 0);
    }
  }
  LifeGrid pulsar;
  pulsar.Resize(18, 15);
  LifePatterns::Place(pulsar, LifePatterns::Text("Pulsar"));
  EXPECT_TRUE(pulsar.Alive(2 + 2, 1));  // first row "..OOO..." at left 2, top 1
}

TEST(LifePatterns, PeriodFollowsTheSpeed) {
  // 99 is the first speed at the shortest period; 100 shares it.
  const std::pair<int, int> cases[] = {{1, 1000}, {2, 990}, {60, 410}, {98, 30}, {99, 20}, {100, 20}};
  for (const auto& [speed, period] : cases) EXPECT_EQ(LifePatterns::PeriodFor(speed), period) << speed;
}

}  // namespace
