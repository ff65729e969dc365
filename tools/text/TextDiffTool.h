#pragma once

#include "app/ToolBase.h"

// Compares two texts line by line.
class TextDiffTool : public ToolBase {
 public:
  TextDiffTool();
  ToolView* CreateView() override;
};
