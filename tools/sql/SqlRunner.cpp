#include "tools/sql/SqlRunner.h"

#include "base/CodePoints.h"
#include "base/NumberFormat.h"
#include "tools/sql/LibSqlite.h"
#include "tools/sql/SqlSplitter.h"

#include <QElapsedTimer>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace SqlRunner {

namespace {

class Statement {
 public:
  // A statement exists only once the library is loaded.
  ~Statement() {
    if (mStatement != nullptr) LibSqlite::Get().finalize(mStatement);
  }
  sqlite3_stmt*& Handle() { return mStatement; }
  sqlite3_stmt* get() const { return mStatement; }

 private:
  sqlite3_stmt* mStatement = nullptr;
};

struct Failure {
  QString message;
};

// The message SQLite gives a statement it interrupted, also used when a
// stop comes between two statements or two rows.
const char* const kInterrupted = "interrupted";

// Installs a progress handler that interrupts the statement once `stop` is
// set, for the life of one run. It closes the gap Interrupt leaves: a
// statement that starts just after an interrupt met none running.
class StopGuard {
 public:
  StopGuard(sqlite3* db, const std::atomic<bool>* stop) : mDB(db), mStop(stop) {
    if (mStop != nullptr) LibSqlite::Get().progress_handler(db, kProgressSteps, &StopGuard::Check, this);
  }
  ~StopGuard() {
    if (mStop != nullptr) LibSqlite::Get().progress_handler(mDB, 0, nullptr, nullptr);
  }
  StopGuard(const StopGuard&) = delete;
  StopGuard& operator=(const StopGuard&) = delete;

  bool Stopped() const { return mStop != nullptr && mStop->load(std::memory_order_acquire); }
  void ThrowIfStopped() const;

 private:
  // Virtual machine steps between two looks at the flag: a few microseconds.
  static constexpr int kProgressSteps = 4000;
  static int Check(void* self) { return static_cast<StopGuard*>(self)->Stopped() ? 1 : 0; }

  sqlite3* mDB;
  const std::atomic<bool>* mStop;
};

void StopGuard::ThrowIfStopped() const {
  if (Stopped()) throw Failure{QString::fromLatin1(kInterrupted)};
}

QString ErrorOf(sqlite3* db) { return QString::fromUtf8(LibSqlite::Get().errmsg(db)); }

// The cell of a text value: at most kCellCharacters characters are decoded
// and shown, the rest of a longer value is left unread and named by its
// size. Bytes that are not UTF-8 make it "(binary, N bytes)".
QString CellText(const char* data, qint64 bytes) {
  qint64 take = std::min<qint64>(bytes, kCellCharacters * 4);
  // Cut before the lead byte of a character, never inside one.
  while (take < bytes && take > 0 && (static_cast<unsigned char>(data[take]) & 0xC0) == 0x80) --take;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(QByteArrayView(data, take));
  if (decoder.hasError()) return "(binary, " + NumberFormat::Format(bytes, "#,0") + " bytes)";
  bool cut = take < bytes;
  const qsizetype end = CodePoints::Utf16Index(text, kCellCharacters);
  if (end < text.size()) {
    text.truncate(end);
    cut = true;
  }
  if (text.contains(u'\n') || text.contains(u'\r')) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral(" \u21B5 "));
  }
  if (cut) text += " \u2026 (" + NumberFormat::Format(bytes, "#,0") + " bytes in all)";
  return text;
}

QString DisplayText(sqlite3_stmt* statement, int column) {
  const int type = LibSqlite::Get().column_type(statement, column);
  if (type == SQLITE_NULL) return QStringLiteral("NULL");
  if (type == SQLITE_BLOB)
    return "(binary, " + NumberFormat::Format(qint64(LibSqlite::Get().column_bytes(statement, column)), "#,0") +
           " bytes)";
  const auto* data = reinterpret_cast<const char*>(LibSqlite::Get().column_text(statement, column));
  return CellText(data, LibSqlite::Get().column_bytes(statement, column));
}

// Prepares one statement; a statement must be all of its text, or the rest
// would be silently ignored.
void Prepare(sqlite3* db, const QByteArray& utf8, Statement& statement) {
  const char* tail = nullptr;
  if (LibSqlite::Get().prepare_v2(db, utf8.constData(), int(utf8.size()), &statement.Handle(), &tail) != SQLITE_OK)
    throw Failure{ErrorOf(db)};
  if (tail != nullptr && SqlSplitter::HasContent(QString::fromUtf8(tail)))
    throw Failure{QStringLiteral("Only one statement can run at a time; there is more text after it.")};
}

// Steps until done; reads no rows.
void StepToEnd(sqlite3* db, sqlite3_stmt* statement) {
  int rc;
  while ((rc = LibSqlite::Get().step(statement)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) throw Failure{ErrorOf(db)};
}

// Reads rows one at a time until the end, kRowLimit rows or
// kResultCharacters characters. A stop is looked for between rows too:
// decoding a row can take longer than stepping to it.
Results ReadRows(sqlite3* db, sqlite3_stmt* statement, int firstStep, const StopGuard& stop) {
  Results results;
  const int columns = LibSqlite::Get().column_count(statement);
  for (int c = 0; c < columns; ++c) {
    const char* name = LibSqlite::Get().column_name(statement, c);
    results.headers.append(name != nullptr ? CellText(name, qint64(std::strlen(name))) : QString());
  }
  qsizetype characters = 0;
  int rc = firstStep;
  while (rc == SQLITE_ROW) {
    if (results.rows.size() == kRowLimit) {
      results.cut = true;
      return results;
    }
    if (characters > kResultCharacters) {
      results.cut = true;
      results.cutNote = "Showing the first " + NumberFormat::Format(qint64(results.rows.size()), "#,0") +
                        " rows: the rest would be too much text to show at once.";
      return results;
    }
    stop.ThrowIfStopped();
    QStringList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      row.append(DisplayText(statement, c));
      characters += row.back().size();
    }
    results.rows.append(std::move(row));
    rc = LibSqlite::Get().step(statement);
  }
  if (rc != SQLITE_DONE) throw Failure{ErrorOf(db)};
  return results;
}

}  // namespace

bool IsQueryKeyword(const QString& keyword) {
  return keyword == u"SELECT" || keyword == u"WITH" || keyword == u"PRAGMA" || keyword == u"EXPLAIN" ||
         keyword == u"VALUES";
}

void Interrupt(sqlite3* db, std::atomic<bool>& stop) {
  stop.store(true, std::memory_order_release);
  LibSqlite::Get().interrupt(db);
}

Outcome Run(sqlite3* db, const QString& sql, const std::atomic<bool>* stop) {
  Outcome outcome;
  // `sql` is the editor's document, whose typed line ends are LF already
  // (SQLite ends a "--" comment only at LF). A CR LF inside a string
  // literal is the user's data and reaches the database as it is.
  const QStringList statements = SqlSplitter::Split(sql);
  outcome.statementCount = statements.size();
  if (statements.isEmpty()) return outcome;

  // No value may grow past what a cell could ever show of it.
  LibSqlite::Get().limit(db, SQLITE_LIMIT_LENGTH, kValueLimit);
  QElapsedTimer clock;
  clock.start();
  const StopGuard guard(db, stop);
  qsizetype k = 0;
  try {
    for (; k < statements.size(); ++k) {
      const QString keyword = SqlSplitter::FirstKeyword(statements[k]);
      const bool last = k + 1 == statements.size();
      guard.ThrowIfStopped();
      // The previous query was finalized already: an open one would lock
      // statements such as DROP TABLE.
      Statement statement;
      Prepare(db, statements[k].toUtf8(), statement);
      if (IsQueryKeyword(keyword)) {
        // Stepped at least once, so "WITH ... INSERT" does its work.
        const int first = LibSqlite::Get().step(statement.get());
        if (first != SQLITE_ROW && first != SQLITE_DONE) throw Failure{ErrorOf(db)};
        if (!last) continue;
        outcome.elapsedMicroseconds = clock.nsecsElapsed() / 1000;
        if (LibSqlite::Get().column_count(statement.get()) == 0) {
          if (first == SQLITE_ROW) StepToEnd(db, statement.get());
          outcome.kind = Outcome::Kind::NoColumns;
        } else {
          outcome.results = ReadRows(db, statement.get(), first, guard);
          outcome.kind = Outcome::Kind::Rows;
        }
      } else {
        StepToEnd(db, statement.get());
        outcome.commandRan = true;
        if (keyword == u"INSERT" || keyword == u"UPDATE" || keyword == u"DELETE" || keyword == u"REPLACE") {
          const qint64 changes = LibSqlite::Get().changes64(db);
          outcome.message =
              NumberFormat::Format(changes, "#,0") + (changes == 1 ? " row affected." : " rows affected.");
        } else {
          outcome.message = QStringLiteral("Command completed.");
        }
        if (last) {
          outcome.elapsedMicroseconds = clock.nsecsElapsed() / 1000;
          outcome.kind = Outcome::Kind::Command;
        }
      }
    }
  } catch (const Failure& failure) {
    outcome.kind = Outcome::Kind::Failed;
    outcome.results = {};
    outcome.message =
        statements.size() >= 2
            ? QStringLiteral("Statement %1 of %2: ").arg(QString::number(k + 1), QString::number(statements.size())) +
                  failure.message
            : failure.message;
  }
  return outcome;
}

QString CSVCell(const QString& text) {
  if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) return text;
  QString cell = text;
  cell.replace(u'"', QStringLiteral("\"\""));
  return u'"' + cell + u'"';
}

QString ResultsAsCSV(const Results& results) {
  QStringList lines;
  QStringList cells;
  for (const QString& header : results.headers) cells.append(CSVCell(header));
  lines.append(cells.join(u','));
  for (const QStringList& row : results.rows) {
    cells.clear();
    for (const QString& cell : row) cells.append(CSVCell(cell));
    lines.append(cells.join(u','));
  }
  return lines.join(u'\n');
}

QString ResultsAsTSV(const Results& results) {
  QStringList lines;
  QStringList headers;
  for (const QString& header : results.headers) {
    const bool quote = header.contains(u'\t') || header.contains(u'\n') || header.contains(u'\r');
    headers.append(quote ? u'"' + QString(header).replace(u'"', QStringLiteral("\"\"")) + u'"' : header);
  }
  lines.append(headers.join(u'\t'));
  for (const QStringList& row : results.rows) lines.append(row.join(u'\t'));
  return lines.join(u'\n');
}

}  // namespace SqlRunner
