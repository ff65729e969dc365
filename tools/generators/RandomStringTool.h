#pragma once

#include "app/ToolBase.h"

// Makes passwords, tokens and other random strings.
class RandomStringTool : public ToolBase {
 public:
  RandomStringTool();
  ToolView* CreateView() override;
};
