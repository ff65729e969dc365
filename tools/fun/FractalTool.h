#pragma once

#include "app/ToolBase.h"

// The Mandelbrot set, Julia sets and the Burning Ship, to pan and zoom.
class FractalTool : public ToolBase {
 public:
  FractalTool();
  ToolView* CreateView() override;
};
