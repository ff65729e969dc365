#pragma once

#include "app/ToolBase.h"

// Turns a picture into lines of text characters.
class AsciiArtTool : public ToolBase {
 public:
  AsciiArtTool();
  ToolView* CreateView() override;
};
