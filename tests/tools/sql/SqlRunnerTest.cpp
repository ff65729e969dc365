#include "tools/sql/SqlRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace {

using Kind = SqlRunner::Outcome::Kind;

class SqlRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sqlite3_open(":memory:", &mDB), SQLITE_OK); }
  void TearDown() override { sqlite3_close(mDB); }

  SqlRunner::Outcome Run(const QString& sql) { return SqlRunner::Run(mDB, sql); }

  sqlite3* mDB = nullptr;
};

}  // namespace

TEST_F(SqlRunnerTest, QueriesCommandsAndCounts) {
  SqlRunner::Outcome one = Run("SELECT 1");
  EXPECT_EQ(one.kind, Kind::Rows);
  EXPECT_EQ(one.results.headers, QStringList{"1"});
  EXPECT_EQ(one.results.rows, QList<QStringList>{{"1"}});
  EXPECT_FALSE(one.commandRan);

  SqlRunner::Outcome three = Run("CREATE TABLE t(a, b); INSERT INTO t VALUES (1, 'x'), (2, NULL); SELECT * FROM t");
  EXPECT_EQ(three.statementCount, 3);
  EXPECT_EQ(three.kind, Kind::Rows);
  EXPECT_TRUE(three.commandRan);
  EXPECT_EQ(three.results.rows, (QList<QStringList>{{"1", "x"}, {"2", "NULL"}}));

  struct Case {
    QString sql;
    Kind kind;
    QString message;
  } cases[] = {
      {"INSERT INTO t VALUES (3, 'y')", Kind::Command, "1 row affected."},
      {"UPDATE t SET b = 'z' WHERE a > 100", Kind::Command, "0 rows affected."},
      {"UPDATE t SET b = 'z'", Kind::Command, "3 rows affected."},
      {"SELECT * FROM t; DELETE FROM t WHERE a = 3", Kind::Command, "1 row affected."},
      {"(SELECT 1)", Kind::Failed, "near \"(\": syntax error"},
      {"CREATE INDEX i ON t(a)", Kind::Command, "Command completed."},
      {"PRAGMA foreign_keys = ON", Kind::NoColumns, ""},
      {"SELECT * FROM t WHERE a < 0", Kind::Rows, ""},
      {"-- only ;; /* notes */", Kind::NothingToRun, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql.toStdString());
    const SqlRunner::Outcome outcome = Run(c.sql);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.message, c.message);
  }
  EXPECT_EQ(Run("SELECT * FROM t WHERE a < 0").results.headers, (QStringList{"a", "b"}));
}

TEST_F(SqlRunnerTest, WithThatChangesDataRunsAsAQuery) {
  Run("CREATE TABLE t(a)");
  const SqlRunner::Outcome outcome = Run("WITH v(x) AS (VALUES (7)) INSERT INTO t SELECT x FROM v");
  EXPECT_EQ(outcome.kind, Kind::NoColumns);
  EXPECT_FALSE(outcome.commandRan);
  EXPECT_EQ(Run("SELECT a FROM t").results.rows, QList<QStringList>{{"7"}});
}

TEST_F(SqlRunnerTest, AFailureStopsTheRunAndKeepsEarlierWork) {
  Run("CREATE TABLE t(a UNIQUE)");
  SqlRunner::Outcome outcome = Run("INSERT INTO t VALUES (1); INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)");
  EXPECT_EQ(outcome.kind, Kind::Failed);
  EXPECT_EQ(outcome.message, "Statement 2 of 3: UNIQUE constraint failed: t.a");
  EXPECT_TRUE(outcome.commandRan);
  EXPECT_EQ(Run("SELECT a FROM t").results.rows, QList<QStringList>{{"1"}});
  EXPECT_EQ(Run("SELECT * FROM missing").message, "no such table: missing");
  // An error met while rows are read is reported like any other.
  EXPECT_EQ(Run("SELECT 1; SELECT abs(-9223372036854775807 - 1)").message, "Statement 2 of 2: integer overflow");
}

// A statement that never ends runs until it is stopped, from another thread
// as the view does it, wherever the run is: in a query, in a command after
// one that keeps its effect, or while the last query's rows are read.
TEST_F(SqlRunnerTest, AStatementThatNeverEndsRunsUntilStopped) {
  // running() tells the test that the endless statement has begun, so the
  // stop comes while it runs, never before.
  std::atomic<bool> started{false};
  ASSERT_EQ(sqlite3_create_function(
                mDB, "running", 0, SQLITE_UTF8, &started,
                [](sqlite3_context* context, int, sqlite3_value**) {
                  static_cast<std::atomic<bool>*>(sqlite3_user_data(context))->store(true);
                  sqlite3_result_int(context, 1);
                },
                nullptr, nullptr),
            SQLITE_OK);
  const QString endless =
      "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT count(*) FROM r WHERE running()";
  struct Case {
    QString sql;
    QString message;
  } cases[] = {
      {endless, "interrupted"},
      {"CREATE TABLE kept(a); CREATE TABLE copy AS " + endless, "Statement 2 of 2: interrupted"},
      {"CREATE VIEW IF NOT EXISTS v AS " + endless + "; SELECT 1 UNION ALL SELECT * FROM v",
       "Statement 2 of 2: interrupted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql.toStdString());
    std::atomic<bool> stop{false};
    started = false;
    SqlRunner::Outcome outcome;
    std::thread worker([&] { outcome = SqlRunner::Run(mDB, c.sql, &stop); });
    while (!started) std::this_thread::yield();
    SqlRunner::Interrupt(mDB, stop);
    worker.join();
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_TRUE(outcome.results.rows.isEmpty());
  }
  // The connection is left as it was and works on.
  EXPECT_EQ(Run("SELECT count(*) FROM kept").results.rows, QList<QStringList>{{"0"}});
  EXPECT_EQ(Run("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT n FROM r LIMIT 3")
                .results.rows.size(),
            3);
}

// A stop asked for before the run, or between statements, starts nothing
// more; one never asked for stops nothing, however long the run takes.
TEST_F(SqlRunnerTest, AStopComesBeforeTheNextStatement) {
  std::atomic<bool> stop{true};
  const SqlRunner::Outcome stopped = SqlRunner::Run(mDB, "CREATE TABLE t(a); INSERT INTO t VALUES (1)", &stop);
  EXPECT_EQ(stopped.message, "Statement 1 of 2: interrupted");
  EXPECT_EQ(Run("SELECT name FROM sqlite_master").results.rows.size(), 0);

  std::atomic<bool> never{false};
  const SqlRunner::Outcome counted = SqlRunner::Run(
      mDB, "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 300000) SELECT count(*) FROM r",
      &never);
  EXPECT_EQ(counted.kind, Kind::Rows);
  EXPECT_EQ(counted.results.rows, QList<QStringList>{{"300000"}});
}

TEST_F(SqlRunnerTest, PendingQueryDoesNotLockTheNextStatement) {
  Run("CREATE TABLE t(a); INSERT INTO t VALUES (1), (2)");
  const SqlRunner::Outcome outcome = Run("SELECT * FROM t; DROP TABLE t");
  EXPECT_EQ(outcome.kind, Kind::Command);
  EXPECT_EQ(outcome.message, "Command completed.");
}

TEST_F(SqlRunnerTest, LineEndsInsideLiteralsAreStoredAsWritten) {
  Run("CREATE TABLE q(x)");
  EXPECT_EQ(Run("INSERT INTO q VALUES ('x\r\ny'), ('x\ny'), ('x\ry')").message, "3 rows affected.");
  EXPECT_EQ(Run("SELECT length(x), hex(x) FROM q").results.rows,
            (QList<QStringList>{{"4", "780D0A79"}, {"3", "780A79"}, {"3", "780D79"}}));
  // A CR LF file's comment ends at its line end.
  Run("CREATE TABLE t(a); INSERT INTO t VALUES (1), (2)");
  EXPECT_EQ(Run("DELETE FROM t -- only the first\r\nWHERE a = 1").message, "1 row affected.");
  EXPECT_EQ(Run("SELECT a FROM t").results.rows, QList<QStringList>{{"2"}});
}

TEST_F(SqlRunnerTest, DisplayTextsAndTheRowLimit) {
  const SqlRunner::Outcome cells =
      Run("SELECT NULL, 'NULL', x'0102', 'a' || char(13, 10) || 'b' || char(10) || 'c', CAST(x'ff41' AS TEXT), 1.5");
  ASSERT_EQ(cells.results.rows.size(), 1);
  EXPECT_EQ(cells.results.rows[0],
            (QStringList{"NULL", "NULL", "(binary, 2 bytes)", "a \u21B5 b \u21B5 c", "(binary, 2 bytes)", "1.5"}));

  const QString series = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT i FROM n";
  const SqlRunner::Outcome six = Run(series.arg(6000));
  EXPECT_EQ(six.results.rows.size(), SqlRunner::kRowLimit);
  EXPECT_TRUE(six.results.cut);
  EXPECT_EQ(six.results.rows.back(), QStringList{"5000"});
  const SqlRunner::Outcome five = Run(series.arg(5000));
  EXPECT_EQ(five.results.rows.size(), 5000);
  EXPECT_FALSE(five.results.cut);
}

// What a crafted database can make a query bring back is bounded: no value
// past kValueLimit bytes, no cell past kCellCharacters characters (with the
// whole value's size), no result past kResultCharacters characters.
TEST_F(SqlRunnerTest, HugeValuesAreCutToWhatACellShows) {
  const QString cut = QStringLiteral(" \u2026 (%1 bytes in all)");
  // A view whose one cell would be about 1 GB: the database refuses to make
  // it (printf's own way of refusing, a NULL, is in SqlQueryUITest).
  Run("CREATE VIEW huge AS SELECT zeroblob(999999000) AS v");
  const SqlRunner::Outcome huge = Run("SELECT * FROM huge");
  EXPECT_EQ(huge.kind, Kind::Failed);
  EXPECT_EQ(huge.message, "string or blob too big");

  struct Case {
    QString value;  // an SQL expression
    QString shown;
  } cases[] = {
      {"printf('%.*c', 3000000, 'y')", QString(1000, u'y') + cut.arg("3,000,000")},
      {"printf('%.*c', 5000000, char(10))", QStringLiteral(" \u21B5 ").repeated(1000) + cut.arg("5,000,000")},
      // Cut between characters, never inside one.
      {"replace(printf('%.*c', 1500, 'e'), 'e', char(128512))",
       QString::fromUtf8("\U0001F600").repeated(1000) + cut.arg("6,000")},
      {"printf('%.*c', 1000, 'z')", QString(1000, u'z')},
      {"printf('%.*c', 1001, 'z')", QString(1000, u'z') + cut.arg("1,001")},
      // A long value that is not UTF-8 is still named binary.
      {"CAST(x'ff' || zeroblob(9000) AS TEXT)", "(binary, 9,001 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    const SqlRunner::Outcome outcome = Run("SELECT " + c.value + " AS v");
    ASSERT_EQ(outcome.kind, Kind::Rows) << outcome.message.toStdString();
    EXPECT_EQ(outcome.results.rows, QList<QStringList>{{c.shown}});
  }
  // A column name is a cell like any other.
  const QString name = QString(1500, u'n');
  EXPECT_EQ(Run("SELECT 1 AS " + name).results.headers, QStringList{QString(1000, u'n') + cut.arg("1,500")});
}

// A file whose rows are each long: a hundred rows of 200,000 characters come
// back whole in number and cut in length; rows whose shown text passes
// kResultCharacters stop the reading, which says why.
TEST_F(SqlRunnerTest, ManyLongRowsStopAtTheResultsSize) {
  QTemporaryDir dir;
  const QByteArray path = QDir(dir.path()).filePath("long.db").toUtf8();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE t(a, b); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                         "i < 100) INSERT INTO t SELECT i, printf('%.*c', 200000, 'w') FROM n",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const SqlRunner::Outcome hundred = SqlRunner::Run(db, "SELECT * FROM t");
  ASSERT_EQ(hundred.kind, Kind::Rows);
  EXPECT_EQ(hundred.results.rows.size(), 100);
  EXPECT_FALSE(hundred.results.cut);
  EXPECT_EQ(hundred.results.rows.back(),
            (QStringList{"100", QString(1000, u'w') + QStringLiteral(" \u2026 (200,000 bytes in all)")}));

  const SqlRunner::Outcome wide = SqlRunner::Run(
      db,
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
      "SELECT printf('%.*c', 1000, 'a') AS x, printf('%.*c', 1000, 'b') AS y, printf('%.*c', 1000, 'c') AS z FROM n");
  ASSERT_EQ(wide.kind, Kind::Rows);
  EXPECT_TRUE(wide.results.cut);
  const qsizetype read = wide.results.rows.size();
  EXPECT_EQ(read, SqlRunner::kResultCharacters / 3000 + 1);
  EXPECT_EQ(wide.results.cutNote, "Showing the first " + QString::number(read).insert(1, u',') +
                                      " rows: the rest would be too much text to show at once.");
  sqlite3_close(db);
}

TEST_F(SqlRunnerTest, TriggersRunWhole) {
  Run("CREATE TABLE t(a); CREATE TABLE log(n)");
  const SqlRunner::Outcome made = Run(
      "CREATE TRIGGER tr AFTER INSERT ON t BEGIN INSERT INTO log VALUES (CASE WHEN new.a > 1 THEN 'big' ELSE 'small' "
      "END); INSERT INTO log VALUES (new.a); END; INSERT INTO t VALUES (5)");
  EXPECT_EQ(made.kind, Kind::Command);
  EXPECT_EQ(Run("SELECT n FROM log").results.rows, (QList<QStringList>{{"big"}, {"5"}}));
  // Words spread by two spaces are not read as a trigger: its body is cut.
  EXPECT_EQ(Run("CREATE  TRIGGER tr2 AFTER INSERT ON t BEGIN SELECT 1; END").message,
            "Statement 1 of 2: incomplete input");
}

TEST(SqlExportTest, CsvAndTabSeparated) {
  SqlRunner::Results results;
  results.headers = {"name", "a\tb", "say \"hi\""};
  results.rows = {{"x,y", "1\t2", " pad "}, {"NULL", "", "q\"r"}};
  EXPECT_EQ(SqlRunner::ResultsAsCSV(results), "name,a\tb,\"say \"\"hi\"\"\"\n\"x,y\",1\t2, pad \nNULL,,\"q\"\"r\"");
  EXPECT_EQ(SqlRunner::ResultsAsTSV(results), "name\t\"a\tb\"\tsay \"hi\"\nx,y\t1\t2\t pad \nNULL\t\tq\"r");
  SqlRunner::Results empty;
  empty.headers = {"a", "b"};
  EXPECT_EQ(SqlRunner::ResultsAsCSV(empty), "a,b");
}

TEST(SqlFilesTest, LockedReadOnlyAndDamagedFiles) {
  QTemporaryDir dir;
  const QByteArray path = QDir(dir.path()).filePath("data.db").toUtf8();
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(path.constData(), &writer), SQLITE_OK);
  ASSERT_EQ(SqlRunner::Run(writer, "CREATE TABLE t(a); INSERT INTO t VALUES (1)").kind, Kind::Command);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.constData(), &other), SQLITE_OK);
  SqlRunner::Run(other, "BEGIN EXCLUSIVE");
  EXPECT_EQ(SqlRunner::Run(writer, "INSERT INTO t VALUES (2)").message, "database is locked");
  SqlRunner::Run(other, "COMMIT");
  sqlite3_close(other);

  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(SqlRunner::Run(reader, "DELETE FROM t").message, "attempt to write a readonly database");
  EXPECT_EQ(SqlRunner::Run(reader, "SELECT a FROM t").results.rows, QList<QStringList>{{"1"}});
  sqlite3_close(reader);
  sqlite3_close(writer);

  const QByteArray notDb = QDir(dir.path()).filePath("notes.db").toUtf8();
  QFile text(QString::fromUtf8(notDb));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write(QByteArray("These are notes, not a database.\n").repeated(200));
  text.close();
  sqlite3* damaged = nullptr;
  ASSERT_EQ(sqlite3_open(notDb.constData(), &damaged), SQLITE_OK);
  EXPECT_EQ(SqlRunner::Run(damaged, "SELECT * FROM sqlite_master").message, "file is not a database");
  sqlite3_close(damaged);
}
