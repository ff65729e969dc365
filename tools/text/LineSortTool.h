#pragma once

#include "app/ToolBase.h"

// Sorts, trims, filters and deduplicates the lines of a list.
class LineSortTool : public ToolBase {
 public:
  LineSortTool();
  ToolView* CreateView() override;
  // 20 for text of three or more lines.
  qint64 Detect(const QString& text) const override;
};
