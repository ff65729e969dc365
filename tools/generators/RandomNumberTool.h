#pragma once

#include "app/ToolBase.h"

// Draws whole numbers from a range, with or without repeats.
class RandomNumberTool : public ToolBase {
 public:
  RandomNumberTool();
  ToolView* CreateView() override;
};
