#pragma once

#include "app/ToolBase.h"

// Lists every format on the clipboard with its size and shows one in detail.
class ClipboardInspectorTool : public ToolBase {
 public:
  ClipboardInspectorTool();
  ToolView* CreateView() override;
};
