#pragma once

#include "app/ToolBase.h"

// Explains a cron expression and lists its next runs; claims a pasted line
// that parses as a cron expression.
class CronParserTool : public ToolBase {
 public:
  CronParserTool();
  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;

  // 75 for a valid expression with "@", "*" or "/", 25 for another valid
  // one, 0 for anything else or for more than one line of 80 characters.
  static qint64 Score(const QString& text);
};
