#pragma once

#include "app/ToolBase.h"

// SQL Query: runs SQL against a SQLite database file or a small sample
// database held in memory. "Paste and Detect" offers it for a plain SELECT,
// below the SQL Formatter, which stays the first choice for SQL text.
class SqlQueryTool : public ToolBase {
 public:
  SqlQueryTool();

  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
