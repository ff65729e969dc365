#pragma once

#include "app/ToolBase.h"

// Tries a regular expression on a test text.
class RegExpTool : public ToolBase {
 public:
  RegExpTool();
  ToolView* CreateView() override;
};
