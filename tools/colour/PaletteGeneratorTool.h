#pragma once

#include "app/ToolBase.h"

// Builds a palette of two to seven colours from one base colour.
class PaletteGeneratorTool : public ToolBase {
 public:
  PaletteGeneratorTool();
  ToolView* CreateView() override;
};
