#pragma once

#include "app/ToolBase.h"

// Rates a light and a dark pair of text and background colours by the WCAG
// contrast ratio.
class ContrastCheckerTool : public ToolBase {
 public:
  ContrastCheckerTool();
  ToolView* CreateView() override;
};
