#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// The schema side of the SQL Query tool: opening a database file the user
// chose, listing its tables and views, and the query that shows one of them.
namespace SqlTables {

// Opens a file as an untrusted database: defensive mode on and the schema
// untrusted, so its views and triggers cannot call functions with side
// effects or change the schema behind the user's back. Returns null and sets
// `error` when the file cannot be opened.
sqlite3* OpenUntrusted(const QString& path, QString* error);

// Tables and views by name, SQLite's own tables left out. A failure while
// reading keeps the names read so far and sets `error`.
QStringList TableNames(sqlite3* db, QString* error);

// The name as a quoted SQL identifier, its double quotes doubled, so that no
// name can end the identifier and add statements.
QString QuoteName(const QString& name);
QString SelectAllSql(const QString& name);

}  // namespace SqlTables
