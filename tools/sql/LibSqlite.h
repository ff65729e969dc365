#pragma once

#include <sqlite3.h>

// The parts of the SQLite library the SQL tools use, loaded on first use.
// Loading and relocating the library is part of the application's start-up
// otherwise, and only the SQL Query tool needs it, so it is not linked: its
// functions are looked up when the first database is opened. The
// declarations come from SQLite's own header, so every pointer has the
// library's exact type.
namespace LibSqlite {

struct Functions {
  decltype(&::sqlite3_changes64) changes64;
  decltype(&::sqlite3_close) close;
  decltype(&::sqlite3_close_v2) close_v2;
  decltype(&::sqlite3_column_bytes) column_bytes;
  decltype(&::sqlite3_column_count) column_count;
  decltype(&::sqlite3_column_name) column_name;
  decltype(&::sqlite3_column_text) column_text;
  decltype(&::sqlite3_column_type) column_type;
  decltype(&::sqlite3_db_config) db_config;
  decltype(&::sqlite3_errmsg) errmsg;
  decltype(&::sqlite3_exec) exec;
  decltype(&::sqlite3_finalize) finalize;
  decltype(&::sqlite3_interrupt) interrupt;
  decltype(&::sqlite3_limit) limit;
  decltype(&::sqlite3_open_v2) open_v2;
  decltype(&::sqlite3_prepare_v2) prepare_v2;
  decltype(&::sqlite3_progress_handler) progress_handler;
  decltype(&::sqlite3_step) step;
};

// The functions, loading the library on the first call. Throws
// std::runtime_error with a sentence when it cannot be loaded or lacks one
// of them. The library stays loaded.
const Functions& Get();

}  // namespace LibSqlite
