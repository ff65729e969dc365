#pragma once

#include "app/ToolBase.h"

// A plain-text report of this computer: system, displays, drives, network.
class SystemInfoTool : public ToolBase {
 public:
  SystemInfoTool();
  ToolView* CreateView() override;
};
