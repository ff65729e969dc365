#pragma once

#include "app/ToolBase.h"

// The tool "String Case Converter".
class CaseConverterTool : public ToolBase {
 public:
  CaseConverterTool();

  ToolView* CreateView() override;
  // 15 for a short single line that looks like one identifier (an "_" after
  // its first character, or a "-" after it and no space), else 0. Paste and
  // Detect needs 20, so it never opens this tool.
  qint64 Detect(const QString& text) const override;
};
