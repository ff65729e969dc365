#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

struct sqlite3;

// Runs typed SQL on an open SQLite connection, one statement at a time, as
// the SQL Query tool does: statements are cut by SqlSplitter and run in
// order until one fails; the rows of the last statement are read when it is
// a query. There is no transaction around a run: statements before a failing
// one keep their effect.
//
// A run takes as long as its statements do: the view runs it on a thread of
// its own, and only the user stops it (Interrupt, from any thread), after
// which it fails as SQLite reports it: "interrupted".
namespace SqlRunner {

// What one run may bring back. A crafted file can hold or compute values of
// any size (a view of printf('%.*c', 999999000, 'x')), so no value may be
// longer than kValueLimit bytes (the database fails the statement with
// "string or blob too big"), a cell shows at most kCellCharacters
// characters and says how long the whole value is, and rows are read one at
// a time until kRowLimit rows, kResultCharacters characters in all, or the
// end of the run's time budget.
inline constexpr qsizetype kRowLimit = 5000;
inline constexpr int kValueLimit = 100 * 1000 * 1000;
inline constexpr qsizetype kCellCharacters = 1000;
inline constexpr qsizetype kResultCharacters = 10 * 1000 * 1000;

// The rows of a query as display texts: "NULL", "(binary, N bytes)" for a
// BLOB or text that is not UTF-8, line ends shown as " ↵ ", a longer value
// cut to kCellCharacters characters and " … (N bytes in all)".
struct Results {
  QStringList headers;
  QList<QStringList> rows;
  // True when the query had more rows than were read.
  bool cut = false;
  // Why reading stopped early, when not at kRowLimit rows: a sentence for
  // the view; empty otherwise.
  QString cutNote;
};

struct Outcome {
  enum class Kind { NothingToRun, Failed, Rows, NoColumns, Command };
  Kind kind = Kind::NothingToRun;
  qsizetype statementCount = 0;
  // Failed: "Statement k of n: " (with two or more statements) and the
  // database's message. Command: "n rows affected." or "Command completed.".
  QString message;
  Results results;
  // Whether any statement ran as a command (the tables may have changed).
  bool commandRan = false;
  // Running the statements, without reading the last query's rows.
  qint64 elapsedMicroseconds = 0;
};

// "SELECT", "WITH", "PRAGMA", "EXPLAIN" and "VALUES" run as queries.
bool IsQueryKeyword(const QString& keyword);

// Runs `sql` on `db`. Once `stop` is set the run ends at the next step of
// the statement running (or before the next statement, or between two rows
// of the last query) and fails with "interrupted". `db` is used by this
// run alone until it returns.
Outcome Run(sqlite3* db, const QString& sql, const std::atomic<bool>* stop = nullptr);

// Stops a run of `db` that was given `stop`, from any thread: sets `stop`
// and interrupts the statement running now. `db` must stay open meanwhile.
void Interrupt(sqlite3* db, std::atomic<bool>& stop);

// One CSV cell: quoted when it holds a comma, a quote or a line end.
QString CSVCell(const QString& text);
QString ResultsAsCSV(const Results& results);
// Tab-separated; cells are left as they are, except that a header holding
// a tab or a line end is quoted, so the header line stays one line of the
// right width.
QString ResultsAsTSV(const Results& results);

}  // namespace SqlRunner
