/*
 * Holds a fixed table of named patterns and stamps one onto a grid. A name from Names leads
 * through Text to the rows text, which Place measures, centres and writes as live cells. Lookups
 * share one exact, case-sensitive search, and an unknown name gives an empty string. PeriodFor
 * stands apart and turns a speed into a timer period.
 */
#include "tools/fun/LifePatterns.h"

#include "tools/fun/LifeGrid.h"

#include <algorithm>

namespace {

struct Pattern {
  const char* name;
  const char* rows;
  const char* note;
};

// Names returns this order, and Find stops at the first match, so each name must be unique.
// Neighbouring literals join into one string, so a row that ends a literal needs its own "/"
// before the next one.
const Pattern kPatterns[] = {
    {"R-pentomino", ".OO/OO./.O.", "R-pentomino: five cells that take 1,103 generations to settle down."},
    {"Glider", ".O./..O/OOO", "Glider: travels diagonally across the grid forever."},
    {"Blinker", "OOO", "Blinker: the smallest oscillator, period 2."},
    {"Toad", ".OOO/OOO.", "Toad: an oscillator with period 2."},
    {"Beacon", "OO../OO../..OO/..OO", "Beacon: an oscillator with period 2."},
    {"Block", "OO/OO", "Block: a still life that never changes."},
    {"Beehive", ".OO./O..O/.OO.", "Beehive: a still life that never changes."},
    {"Pulsar",
     "..OOO...OOO../............./O....O.O....O/O....O.O....O/O....O.O....O/..OOO...OOO../............./"
     "..OOO...OOO../O....O.O....O/O....O.O....O/O....O.O....O/............./..OOO...OOO..",
     "Pulsar: an oscillator with period 3."},
    {"Pentadecathlon", "..O....O../OO.OOOO.OO/..O....O..", "Pentadecathlon: an oscillator with period 15."},
    {"Lightweight spaceship", ".O..O/O..../O...O/OOOO.", "Lightweight spaceship: travels horizontally."},
    {"Acorn", ".O...../...O.../OO..OOO", "Acorn: a small seed that grows for over 5,000 generations."},
    {"Diehard", "......O./OO....../.O...OOO", "Diehard: vanishes completely after 130 generations."},
    {"Gosper glider gun",
     "........................O.........../......................O.O.........../"
     "............OO......OO............OO/...........O...O....OO............OO/"
     "OO........O.....O...OO............../OO........O...O.OO....O.O.........../"
     "..........O.....O.......O.........../...........O...O..................../"
     "............OO......................",
     "Gosper glider gun: fires a new glider every 30 generations. It needs a wide grid."},
};

const Pattern* Find(const QString& name) {
  for (const Pattern& p : kPatterns) {
    if (name == QLatin1String(p.name)) return &p;
  }
  return nullptr;
}

}  // namespace

namespace LifePatterns {

QStringList Names() {
  QStringList names;
  for (const Pattern& p : kPatterns) names << QString::fromLatin1(p.name);
  return names;
}

QString Text(const QString& name) {
  const Pattern* p = Find(name);
  return p ? QString::fromLatin1(p->rows) : QString();
}

QString Note(const QString& name) {
  const Pattern* p = Find(name);
  return p ? QString::fromLatin1(p->note) : QString();
}

int Width(const QString& text) {
  int width = 0;
  for (const QString& row : text.split(QLatin1Char('/'))) width = std::max(width, static_cast<int>(row.size()));
  return width;
}

// Splitting keeps empty parts, so an empty text counts as one row of width 0.
int Height(const QString& text) { return static_cast<int>(text.split(QLatin1Char('/')).size()); }

bool Place(LifeGrid& grid, const QString& text) {
  const QStringList rows = text.split(QLatin1Char('/'));
  const qint64 width = Width(text);
  const qint64 height = rows.size();
  if (width > grid.Cols() || height > grid.Rows()) return false;
  // The size check above keeps both offsets from going negative. Division rounds down: a glider 3
  // wide on 10 columns starts at column 3, with 3 free columns on its left and 4 on its right.
  const qint64 left = (grid.Cols() - width) / 2;
  const qint64 top = (grid.Rows() - height) / 2;
  for (qint64 i = 0; i < height; ++i) {
    const QString& row = rows[i];
    for (qint64 j = 0; j < row.size(); ++j) {
      // Dead cells of the pattern are not written, so live cells already under it stay alive
      // unless the grid is cleared first.
      if (row[j] == QLatin1Char('O')) grid.Set(left + j, top + i, true);
    }
  }
  return true;
}

// Each speed step takes off 10 ms: speed 1 gives 1000, 50 gives 510 and 99 gives 20. Speed 100
// would give 10 but is held at 20.
int PeriodFor(int speed) { return std::max(20, 1000 - 10 * (speed - 1)); }

}  // namespace LifePatterns
