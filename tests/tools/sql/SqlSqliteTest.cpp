// Formatting and minifying must not change what a statement means: SQLite
// compiles the original, the formatted and the minified text to the same
// program, and tables made from each have the same columns.
#include "tools/sql/SqlFormatter.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Each statement in the first test names these tables, because SQLite resolves table and column
// names while compiling and would refuse an unknown one. The last table has names with a space, a
// keyword and a hyphen, which are only valid while their brackets survive formatting.
const char* const kSchema =
    "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT NOT NULL, country TEXT, active INT DEFAULT 1);"
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, user_id INT REFERENCES users (id), total REAL, paid INT,"
    " created_at TEXT);"
    "CREATE TABLE blocked (user_id INT);"
    "CREATE TABLE [my table] ([order id] INT, [select] TEXT, [from] INT, [a-b] INT);";

// Owns one in-memory database that starts with the schema above and is gone when the object is
// destroyed. Tests make a new one wherever earlier statements could influence the result.
class Database {
 public:
  Database() {
    sqlite3_open(":memory:", &mDb);
    Exec(kSchema);
  }
  ~Database() { sqlite3_close(mDb); }
  // A copy would share the handle, and the two destructors would then close the same connection
  // twice.
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs every statement in the text. A failure is recorded against the running test without
  // stopping it, and the false result lets the caller stop with an ASSERT.
  bool Exec(const QString& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(mDb, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) ADD_FAILURE() << sql.toStdString() << ": " << (error ? error : "");
    // SQLite allocates the message, so it is freed here after being printed. On success it is
    // still null, which sqlite3_free accepts.
    sqlite3_free(error);
    return rc == SQLITE_OK;
  }

  // The rows of EXPLAIN for one statement, or "error: ..." when it does not compile.
  QStringList Explain(const QString& sql) {
    QStringList rows;
    sqlite3_stmt* statement = nullptr;
    // With the prefix, stepping returns the instructions of the compiled program and does not run
    // them, so the inserts, updates and deletes change no rows. The bytes are kept in a named
    // variable because the length passed below counts UTF-8 bytes, not QString characters.
    const QByteArray text = ("EXPLAIN " + sql).toUtf8();
    if (sqlite3_prepare_v2(mDb, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
      return {"error: " + QString::fromUtf8(sqlite3_errmsg(mDb))};
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      QStringList cells;
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        // A NULL cell gives a null pointer, which fromUtf8 turns into an empty string, so the
        // number of cells per row stays the same.
        cells.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))));
      }
      rows.append(cells.join('|'));
    }
    // Must happen before the destructor runs, since sqlite3_close refuses to close a connection
    // that still has an open statement.
    sqlite3_finalize(statement);
    return rows;
  }

  QStringList Columns(const QString& table) {
    QStringList rows;
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = ("PRAGMA table_xinfo(" + table + ")").toUtf8();
    sqlite3_prepare_v2(mDb, text.constData(), int(text.size()), &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      QStringList cells;
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        cells.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))));
      }
      // The declared type is kept as written; only its letters and digits mean anything.
      cells[2] = cells[2].toUpper().remove(' ');
      rows.append(cells.join('|'));
    }
    sqlite3_finalize(statement);
    return rows;
  }

 private:
  sqlite3* mDb = nullptr;
};

// The untouched text comes first, and both tests rely on that to get their reference result. The
// other four are two formatted and two minified forms with different options, all made by one
// formatter.
QStringList Versions(const QString& sql) {
  SqlFormatter formatter;
  return {sql, formatter.Format(sql, QStringLiteral("  "), 0), formatter.Format(sql, QStringLiteral("\t"), 1),
          formatter.Minify(sql, 0), formatter.Minify(sql, 2)};
}

TEST(SqlSqliteTest, QueriesAndChangesCompileToTheSameProgram) {
  const char* const statements[] = {
      "select u.name, count(*) as n, sum(o.total) total from users u left join orders o on o.user_id = u.id "
      "and o.paid = 1 where u.active = 1 and (u.country = 'US' or u.country = 'CA') and u.id not in "
      "(select user_id from blocked) group by u.name having count(*) > 1 order by total desc, u.name limit 20",
      "with recent as (select id, user_id from orders where created_at > '2026-01-01') -- recent\n"
      "select distinct r.id from recent r join users u using (id) where r.id between 1 and 5 or r.id is null",
      "select case when total > 100 then 'big' when total > -10 then 'small' else 'none' end, - -total, "
      "-(total), total - -1, 'it''s -- not a comment', \"name\" from orders, users /* block\n comment */",
      "select x.a from (select id as a from users union all select id from orders) x where x.a in (1, 2, 3)",
      "insert into users (id, name) values (1, 'a'), (2, 'b') on conflict (id) do update set name = 'c'",
      "update users set name = name || '!', active = -1 where id = :id returning id",
      "delete from orders where total is not null and paid not between 0 and 1",
      "select id from users where name like 'a%' escape '\\' order by id nulls last limit 1 offset 2",
      "select [order id], [select], t.[a-b] from [my table] t where [select] = 'from' order by [order id]",
      "select[from]from[my table]where[order id]>1",
      "update [my table] set [select] = [select] || 'x' where [from] in (1, 2)",
  };
  for (const char* statement : statements) {
    // One database serves all versions of a statement: EXPLAIN leaves it unchanged, so differing
    // programs can only come from differing text.
    Database db;
    const QStringList versions = Versions(QString::fromUtf8(statement));
    const QStringList original = db.Explain(versions.first());
    ASSERT_FALSE(original.isEmpty()) << statement;
    // Without this check, a statement that fails to compile in the same way in every version would
    // give equal error lists and pass.
    ASSERT_FALSE(original.first().startsWith("error")) << original.first().toStdString();
    for (const QString& version : versions) EXPECT_EQ(db.Explain(version), original) << version.toStdString();
  }
}

TEST(SqlSqliteTest, TablesMadeFromEachFormHaveTheSameColumns) {
  struct Case {
    const char* sql;
    const char* table;
    qsizetype columns;
  } cases[] = {
      {"create table if not exists items (id integer primary key autoincrement, name text not null collate nocase,"
       " price decimal(10, 2) default 0 check (price >= 0), kind text default 'a-b', unique (name, kind),"
       " foreign key (id) references users (id) on delete cascade)",
       "items", 4},
      // Bracketed names come back exactly as written.
      {"create table [order lines] ([line id] integer primary key, [select] text not null, [a-b] int default 0)",
       "[order lines]", 3},
  };
  for (const Case& c : cases) {
    // Filled from the first version, the original text, and then compared with the rest.
    QStringList expected;
    for (const QString& version : Versions(QString::fromUtf8(c.sql))) {
      // A new database for each version matters here. With "if not exists", a second create in the
      // same database would do nothing and the columns of the first table would be compared with
      // themselves.
      Database db;
      ASSERT_TRUE(db.Exec(version));
      const QStringList columns = db.Columns(QString::fromUtf8(c.table));
      if (expected.isEmpty()) expected = columns;
      EXPECT_EQ(columns, expected) << version.toStdString();
    }
    // Equal lists could all be empty, so the count from the case proves that columns were really
    // read.
    EXPECT_EQ(expected.size(), c.columns) << c.sql;
  }
}

}  // namespace
