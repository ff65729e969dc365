/*
 * Opens SQLite files and lists what can be queried in them, with each SQLite call made through the
 * function table that LibSqlite::Get() returns. A handle from OpenUntrusted goes to TableNames,
 * and a name from that list goes through SelectAllSql to become a runnable query.
 */
#include "tools/sql/SqlTables.h"

#include "tools/sql/LibSqlite.h"

namespace SqlTables {

sqlite3* OpenUntrusted(const QString& path, QString* error) {
  sqlite3* db = nullptr;
  const QByteArray file = path.toUtf8();
  // SQLITE_OPEN_READWRITE without the CREATE flag makes a missing file an error instead of a new
  // empty database.
  if (LibSqlite::Get().open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    if (error != nullptr)
      *error = db != nullptr ? QString::fromUtf8(LibSqlite::Get().errmsg(db)) : QStringLiteral("out of memory");
    // SQLite usually hands out a handle even when opening fails, so it is closed here, after
    // errmsg has read from it.
    LibSqlite::Get().close(db);
    return nullptr;
  }
  LibSqlite::Get().db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  LibSqlite::Get().db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return db;
}

QStringList TableNames(sqlite3* db, QString* error) {
  QStringList names;
  sqlite3_stmt* statement = nullptr;
  const char* sql =
      "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%' ORDER BY name";
  int rc = LibSqlite::Get().prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = LibSqlite::Get().step(statement)) == SQLITE_ROW)
      names.append(QString::fromUtf8(reinterpret_cast<const char*>(LibSqlite::Get().column_text(statement, 0)),
                                     LibSqlite::Get().column_bytes(statement, 0)));
  }
  // rc holds either the prepare error or the last step result, so one test covers both;
  // SQLITE_DONE alone means the list is complete. The message is read before finalize.
  if (rc != SQLITE_DONE && error != nullptr) *error = QString::fromUtf8(LibSqlite::Get().errmsg(db));
  LibSqlite::Get().finalize(statement);
  return names;
}

QString QuoteName(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString SelectAllSql(const QString& name) { return QStringLiteral("SELECT * FROM ") + QuoteName(name); }

}  // namespace SqlTables
