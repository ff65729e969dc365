#pragma once

#include "app/ToolBase.h"

// The tool "String Inspector".
class StringInspectorTool : public ToolBase {
 public:
  StringInspectorTool();

  ToolView* CreateView() override;
  // 20 when the text holds an invisible character other than U+FEFF.
  qint64 Detect(const QString& text) const override;
};
