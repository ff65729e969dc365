#pragma once

#include "app/ToolBase.h"

// The tool "Number Base": one signed 64-bit value in several bases at once.
class NumberBaseTool : public ToolBase {
 public:
  NumberBaseTool();

  ToolView* CreateView() override;
  // 60 for a short text that begins with "0x", "0b" or "0o".
  qint64 Detect(const QString& text) const override;
};
