#pragma once

#include "app/ToolBase.h"

// Keeps one colour in step across hex, RGB, HSL and HSV; claims short colour
// texts for "Paste and Detect".
class ColorPickerTool : public ToolBase {
 public:
  ColorPickerTool();
  ToolView* CreateView() override;
  qint64 Detect(const QString& text) const override;
};
