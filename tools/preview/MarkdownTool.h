#pragma once

#include "app/ToolBase.h"

// Markdown Preview: Markdown rendered live, its HTML copied or saved.
class MarkdownTool : public ToolBase {
 public:
  MarkdownTool();

  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
