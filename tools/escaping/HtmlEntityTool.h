#pragma once

#include "app/ToolBase.h"

// The tool "HTML Entities".
class HtmlEntityTool : public ToolBase {
 public:
  HtmlEntityTool();

  ToolView* CreateView() override;
  // 55 when decoding the text's references would change it, else 0.
  qint64 Detect(const QString& text) const override;
};
