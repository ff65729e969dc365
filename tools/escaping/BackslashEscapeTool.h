#pragma once

#include "app/ToolBase.h"

// The tool "Backslash Escape".
class BackslashEscapeTool : public ToolBase {
 public:
  BackslashEscapeTool();

  ToolView* CreateView() override;
  // 40 when the text looks backslash-escaped, else 0.
  qint64 Detect(const QString& text) const override;
};
