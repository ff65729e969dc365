#pragma once

#include "app/ToolBase.h"

// Conway's Game of Life on a grid sized from the view's canvas.
class GameOfLifeTool : public ToolBase {
 public:
  GameOfLifeTool();
  ToolView* CreateView() override;
};
