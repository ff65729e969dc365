#pragma once

#include "app/ToolBase.h"

// Live clocks for a list of time zones.
class WorldClockTool : public ToolBase {
 public:
  WorldClockTool();
  ToolView* CreateView() override;
};
