#pragma once

#include "app/ToolBase.h"

// Makes placeholder text in paragraphs, sentences or words.
class LoremIpsumTool : public ToolBase {
 public:
  LoremIpsumTool();
  ToolView* CreateView() override;
};
