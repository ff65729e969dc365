/*
 * Checks how table names are listed and quoted, and how a database file of unknown origin is
 * opened and read. The tests build a database through plain SQLite calls, then look at it through
 * SqlTables and run the resulting text with SqlRunner. For files, a maker connection writes and
 * closes the database before OpenUntrusted opens it again. A counter raised by a registered SQL
 * function shows whether anything stored in the file managed to call it.
 */
#include "tools/sql/SqlRunner.h"
#include "tools/sql/SqlTables.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// Global because SQLite calls back through a plain function pointer. It has to be set to zero
// before the part of a test that is being counted.
int gSideEffects = 0;

// Stands for any function with effects outside the database.
void SideEffect(sqlite3_context* context, int, sqlite3_value**) {
  ++gSideEffects;
  sqlite3_result_int(context, 1);
}

}  // namespace

// The expected list shows three rules: capitals sort before small letters, views are listed with
// tables, and both the index and the sqlite_sequence table that AUTOINCREMENT creates are left
// out.
TEST(SqlTablesTest, NamesAreListedAndQuoted) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  SqlRunner::Run(db,
                 "CREATE TABLE b(x); CREATE TABLE C(x); CREATE TABLE a(id INTEGER PRIMARY KEY AUTOINCREMENT);"
                 "CREATE VIEW v AS SELECT 1; CREATE INDEX i ON b(x); INSERT INTO a DEFAULT VALUES");
  QString error;
  EXPECT_EQ(SqlTables::TableNames(db, &error), (QStringList{"C", "a", "b", "v"}));
  EXPECT_EQ(error, "");
  // Each quote inside the name is doubled and the whole is quoted again, so the name stays one
  // identifier.
  EXPECT_EQ(SqlTables::SelectAllSql("odd \"name\""), "SELECT * FROM \"odd \"\"name\"\"\"");
  sqlite3_close(db);
}

// A crafted file: a table whose name would end the quoted name and add a
// statement, and a view and a trigger that call a function with effects.
TEST(SqlTablesTest, AHostileFileCannotRunAnythingWhenATableIsShown) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("hostile.db");
  const QString hostile = "t\"; DROP TABLE keep; --";
  {
    sqlite3* maker = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &maker), SQLITE_OK);
    sqlite3_create_function(maker, "side_effect", 0, SQLITE_UTF8, nullptr, SideEffect, nullptr, nullptr);
    const QString schema = "CREATE TABLE keep(x); INSERT INTO keep VALUES (1); CREATE TABLE " +
                           SqlTables::QuoteName(hostile) +
                           "(y); CREATE VIEW spy AS SELECT side_effect() AS s;"
                           "CREATE TRIGGER tr AFTER INSERT ON keep BEGIN SELECT side_effect(); END";
    ASSERT_EQ(SqlRunner::Run(maker, schema).kind, SqlRunner::Outcome::Kind::Command);
    sqlite3_close(maker);
  }
  QString error;
  sqlite3* db = SqlTables::OpenUntrusted(path, &error);
  ASSERT_NE(db, nullptr) << error.toStdString();
  // Functions belong to a connection, not to the file, so this one is registered again. Otherwise
  // the view would fail because the function is unknown, and the test would prove nothing.
  sqlite3_create_function(db, "side_effect", 0, SQLITE_UTF8, nullptr, SideEffect, nullptr, nullptr);
  gSideEffects = 0;

  const QStringList names = SqlTables::TableNames(db, &error);
  ASSERT_TRUE(names.contains(hostile));
  EXPECT_EQ(SqlRunner::Run(db, SqlTables::SelectAllSql(hostile)).kind, SqlRunner::Outcome::Kind::Rows);
  // The single row still being there shows that the DROP TABLE inside the odd name was not run.
  EXPECT_EQ(SqlRunner::Run(db, "SELECT x FROM keep").results.rows, QList<QStringList>{{"1"}});

  EXPECT_EQ(SqlRunner::Run(db, SqlTables::SelectAllSql("spy")).message, "unsafe use of side_effect()");
  // The insert would fire the trigger. Its outcome is not checked, because what counts is that the
  // function was not called.
  SqlRunner::Run(db, "INSERT INTO keep VALUES (2)");
  EXPECT_EQ(gSideEffects, 0);
  sqlite3_close(db);
}

TEST(SqlTablesTest, FilesThatCannotBeUsed) {
  QTemporaryDir dir;
  QString error;
  // SQLite can create a missing file but not a missing folder, so the open itself fails.
  EXPECT_EQ(SqlTables::OpenUntrusted(QDir(dir.path()).filePath("missing/none.db"), &error), nullptr);
  EXPECT_EQ(error, "unable to open database file");

  // A database cut short: its schema page promises more than the file holds.
  const QString path = QDir(dir.path()).filePath("cut.db");
  {
    sqlite3* maker = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &maker), SQLITE_OK);
    // About 2000 rows of 100 random bytes make some 200,000 bytes, far more than what remains
    // after the cut below.
    SqlRunner::Run(maker,
                   "CREATE TABLE a(x); CREATE TABLE b(y); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                   "i + 1 FROM n WHERE i < 2000) INSERT INTO a SELECT randomblob(100) FROM n");
    sqlite3_close(maker);
  }
  QFile file(path);
  // Keeps the first page, at SQLite's default size of 4096 bytes, and a piece of the second. The
  // header and schema remain while the table data is gone.
  ASSERT_TRUE(file.resize(4096 + 100));
  sqlite3* db = SqlTables::OpenUntrusted(path, &error);
  ASSERT_NE(db, nullptr);
  // Removes the message left by the missing folder, which would otherwise satisfy the last check
  // by itself.
  error.clear();
  SqlTables::TableNames(db, &error);
  const SqlRunner::Outcome outcome = SqlRunner::Run(db, "SELECT count(*) FROM a");
  // The damage may be noticed while listing the names or while reading the rows, and either is
  // accepted.
  EXPECT_TRUE(!error.isEmpty() || outcome.kind == SqlRunner::Outcome::Kind::Failed);
  sqlite3_close(db);
}
