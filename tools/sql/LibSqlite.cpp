/*
 * Loads the SQLite library at run time and hands out a table of its functions. Get runs Load once,
 * then either returns the table or throws with the stored reason.
 */
#include "tools/sql/LibSqlite.h"

#include <QLibrary>
#include <QString>

#include <stdexcept>

namespace LibSqlite {

namespace {

template <typename Fn>
bool Resolve(QLibrary& library, const char* name, Fn& function, QString& error) {
  function = reinterpret_cast<Fn>(library.resolve(name));
  // Overwrites without a check, which is enough because the && chain in Load stops at the first
  // miss.
  if (function == nullptr) error = QStringLiteral("the library has no %1").arg(QLatin1String(name));
  return function != nullptr;
}

struct Loaded {
  Functions functions{};
  QString error;
};

Loaded Load() {
  Loaded loaded;
  // libsqlite3.so.0, the library the header belongs to. Destroying the
  // QLibrary object leaves it loaded.
  QLibrary library(QStringLiteral("sqlite3"), 0);
  if (!library.load()) {
    loaded.error = library.errorString();
    return loaded;
  }
  Functions& f = loaded.functions;
  QString& error = loaded.error;
  // The symbols are spelled out because the members drop the "sqlite3_" prefix.
  const bool ok =
      Resolve(library, "sqlite3_changes64", f.changes64, error) && Resolve(library, "sqlite3_close", f.close, error) &&
      Resolve(library, "sqlite3_close_v2", f.close_v2, error) &&
      Resolve(library, "sqlite3_column_bytes", f.column_bytes, error) &&
      Resolve(library, "sqlite3_column_count", f.column_count, error) &&
      Resolve(library, "sqlite3_column_name", f.column_name, error) &&
      Resolve(library, "sqlite3_column_text", f.column_text, error) &&
      Resolve(library, "sqlite3_column_type", f.column_type, error) &&
      Resolve(library, "sqlite3_db_config", f.db_config, error) &&
      Resolve(library, "sqlite3_errmsg", f.errmsg, error) && Resolve(library, "sqlite3_exec", f.exec, error) &&
      Resolve(library, "sqlite3_finalize", f.finalize, error) &&
      Resolve(library, "sqlite3_interrupt", f.interrupt, error) && Resolve(library, "sqlite3_limit", f.limit, error) &&
      Resolve(library, "sqlite3_open_v2", f.open_v2, error) &&
      Resolve(library, "sqlite3_prepare_v2", f.prepare_v2, error) &&
      Resolve(library, "sqlite3_progress_handler", f.progress_handler, error) &&
      Resolve(library, "sqlite3_step", f.step, error);
  // Clears the pointers found before the miss, so no half-filled table remains.
  if (!ok) loaded.functions = {};
  return loaded;
}

}  // namespace

const Functions& Get() {
  static const Loaded loaded = Load();
  // The error text is the sole sign of failure, so any failing path in Load must set it. Throwing
  // here and not inside Load lets the static finish its initialisation: later calls throw the same
  // message again without another attempt to load.
  if (!loaded.error.isEmpty())
    throw std::runtime_error(QStringLiteral("SQLite could not be loaded: %1.").arg(loaded.error).toStdString());
  return loaded.functions;
}

}  // namespace LibSqlite
