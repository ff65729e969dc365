#pragma once

#include "app/ToolBase.h"

// The tool "Hash Generator". It keeps ToolBase's Detect: pasted text never
// opens it.
class HashTool : public ToolBase {
 public:
  HashTool();

  ToolView* CreateView() override;
};
