#pragma once

#include "app/ToolBase.h"

// JSON Formatter: pretty-print, minify, validate and sort JSON. "Paste and
// Detect" picks it for text that looks like a JSON object or array.
class JSONFormatterTool : public ToolBase {
 public:
  JSONFormatterTool();

  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
