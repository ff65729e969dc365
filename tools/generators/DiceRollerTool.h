#pragma once

#include "app/ToolBase.h"

// Rolls dice written in notation such as 2d6+3.
class DiceRollerTool : public ToolBase {
 public:
  DiceRollerTool();
  ToolView* CreateView() override;
};
