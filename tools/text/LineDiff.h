#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <functional>
#include <vector>

// Line-by-line comparison of an original and a changed text by a longest
// common subsequence of their lines.
//
// Contract:
// - Lines end at LF, CR or CR LF; one line end after the last line adds no
//   line.
// - The walk from the start keeps equal lines, prefers a removal over an
//   addition when both keep the subsequence equally long, and shows the
//   original's text for a kept line.
// - Texts whose line counts multiply to more than kMaxCells are refused; one
//   empty side is always compared (it needs no table at all).
// - A comparison given a Progress tells how far it has got, in thousandths
//   that never go back and end at 1000, and stops early, with the outcome
//   Stopped and nothing else in its result, once the Progress says so.
namespace LineDiff {

inline constexpr qint64 kMaxCells = 4'000'000;
// Difference lists longer than this are shown without colours.
inline constexpr qsizetype kMaxColouredLines = 4000;

enum class Kind : quint8 { Unchanged = 0, Added = 1, Removed = 2 };

struct Options {
  bool ignoreCase = false;
  bool ignoreSpace = false;
};

enum class Outcome { BothEmpty, TooLong, Compared, Stopped };

// Shared with a comparison that runs on another thread: `permille` is
// written by the comparison and may be read anywhere at any time; `stop`
// is called on the comparison's thread, every few hundred kilobytes of work.
struct Progress {
  std::atomic<int> permille{0};
  std::function<bool()> stop;
};

struct Result {
  Outcome outcome = Outcome::BothEmpty;
  qint64 leftLines = 0;
  qint64 rightLines = 0;
  // The difference list: every line with its mark, joined with LF, no line
  // end after the last. Made whole in one string, so that a list of a
  // million lines costs its characters and not a string apiece.
  QString text;
  // The kind of each line of the list, in order.
  std::vector<Kind> kinds;
  qint64 added = 0;
  qint64 removed = 0;
  qint64 unchanged = 0;

  const QString& Text() const { return text; }
  // The lines of the list, one string each.
  QStringList Lines() const;
  // "No differences" or "+a added   -r removed   u unchanged" (empty unless compared).
  QString Summary() const;
  QString Status() const;
  bool StatusIsError() const { return outcome == Outcome::TooLong; }
};

QStringList SplitLines(const QString& text);
QString KeyOf(QStringView line, const Options& options);
Result Compare(const QString& left, const QString& right, const Options& options, Progress* progress = nullptr);

}  // namespace LineDiff
