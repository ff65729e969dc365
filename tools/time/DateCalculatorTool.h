#pragma once

#include "app/ToolBase.h"

// Days between dates, moving a date by an amount, and facts about a date.
class DateCalculatorTool : public ToolBase {
 public:
  DateCalculatorTool();
  ToolView* CreateView() override;
};
