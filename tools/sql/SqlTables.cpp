#include "tools/sql/SqlTables.h"

#include <sqlite3.h>

namespace SqlTables {

sqlite3* OpenUntrusted(const QString& path, QString* error) {
  sqlite3* db = nullptr;
  const QByteArray file = path.toUtf8();
  if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    if (error != nullptr) *error = db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return db;
}

QStringList TableNames(sqlite3* db, QString* error) {
  QStringList names;
  sqlite3_stmt* statement = nullptr;
  const char* sql =
      "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%' ORDER BY name";
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
      names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                     sqlite3_column_bytes(statement, 0)));
  }
  if (rc != SQLITE_DONE && error != nullptr) *error = QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(statement);
  return names;
}

QString QuoteName(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString SelectAllSql(const QString& name) { return QStringLiteral("SELECT * FROM ") + QuoteName(name); }

}  // namespace SqlTables
