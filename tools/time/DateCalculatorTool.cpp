/*
 * Passes the Date Calculator's fixed texts to ToolBase at construction and builds a separate
 * DateCalculatorUI for each CreateView call, with the default time source and no parent.
 */
#include "tools/time/DateCalculatorTool.h"

#include "tools/time/DateCalculatorUI.h"

DateCalculatorTool::DateCalculatorTool()
    : ToolBase(QStringLiteral("Date Calculator"), QStringLiteral("Time"),
               QStringLiteral("Days between dates, add or subtract time, and facts about a date"),
               QStringLiteral("date calculator days between difference add subtract business days weekday week number "
                              "leap year age countdown"),
               QStringLiteral("Dc")) {}

ToolView* DateCalculatorTool::CreateView() { return new DateCalculatorUI(); }
