#pragma once

#include "app/ToolBase.h"

// Converts between Unix timestamps and readable dates; claims pasted text of
// 9 to 13 digits.
class UnixTimeTool : public ToolBase {
 public:
  UnixTimeTool();
  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
