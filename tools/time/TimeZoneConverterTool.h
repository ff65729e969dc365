#pragma once

#include "app/ToolBase.h"

// Shows one date and time in a list of time zones.
class TimeZoneConverterTool : public ToolBase {
 public:
  TimeZoneConverterTool();
  ToolView* CreateView() override;
};
