#pragma once

#include "app/ToolBase.h"

// Makes batches of random version 4 GUIDs.
class GuidTool : public ToolBase {
 public:
  GuidTool();
  ToolView* CreateView() override;
};
