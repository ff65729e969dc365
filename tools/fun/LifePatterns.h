#pragma once

#include <QString>
#include <QStringList>

class LifeGrid;

// The thirteen starting patterns of the Game of Life, in menu order. A
// pattern is written as rows separated by "/", "O" a live cell and "." a
// dead one, the first row at the top.
namespace LifePatterns {

QStringList Names();
// The rows text, or empty for a name that is not a pattern.
QString Text(const QString& name);
// The one-line note shown when the pattern loads, or empty.
QString Note(const QString& name);

// Width (the longest row) and height (the number of rows) of a rows text.
int Width(const QString& text);
int Height(const QString& text);

// Sets the live cells of `text` centred on the grid (a spare column goes to
// the right, a spare row below) and leaves every other cell as it is.
// Returns false, writing nothing, when the pattern is wider or taller than
// the grid.
bool Place(LifeGrid& grid, const QString& text);

// The timer period in milliseconds for a speed of 1 to 100.
int PeriodFor(int speed);

}  // namespace LifePatterns
