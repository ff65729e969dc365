#pragma once

#include "app/ToolBase.h"

// SQL Formatter: pretty-prints or minifies SQL. "Paste and Detect" picks it
// for text that opens like a SQL statement.
class SqlFormatterTool : public ToolBase {
 public:
  SqlFormatterTool();

  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
