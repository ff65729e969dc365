#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// The Line Sort and Dedupe pipeline: split into lines, trim, drop blanks,
// keep the first occurrence of each line, order, join with LF, and count.
namespace LineSorting {

enum class Order { None = 0, AToZ = 1, ZToA = 2, Length = 3, Numeric = 4, Reverse = 5, Shuffle = 6 };

struct Options {
  bool trim = false;
  bool dropBlanks = false;
  bool dedupe = false;
  // Only the duplicate test ignores case.
  bool ignoreCase = false;
  // The selected segment; any value that is not an Order leaves the order as it is.
  int order = static_cast<int>(Order::AToZ);
};

// A whole number drawn uniformly from 0 to `upTo`, both included.
using Draw = std::function<qsizetype(qsizetype upTo)>;

// Draws from a generator seeded anew from the system's secure source.
Draw FreshDraw();

struct Result {
  QString output;
  QString status;
};

Result Process(const QString& text, const Options& options, const Draw& draw);

// The number a line begins with: an optional sign, digits with an optional
// fraction (".5" and "5." count), after any spaces and tabs. No exponents,
// no "nan", "inf" or hexadecimal forms, so every key is an ordinary number
// and sorting by it is well defined; a line that does not begin with a
// number has the value 0.
double LeadingNumber(QStringView line);

QStringList Reversed(const QStringList& lines);

// Fisher-Yates: for each index k from the last down to 1, swap it with one
// drawn from 0 to k.
void Shuffle(QStringList& lines, const Draw& draw);

// 20 for text of three or more lines (trimmed, split at LF), else 0.
qint64 Detect(const QString& text);

}  // namespace LineSorting
