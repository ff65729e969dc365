/*
 * Registers the world clock under the "Time" group with its search words, and builds a new view at
 * each CreateView call.
 */
#include "tools/time/WorldClockTool.h"

#include "tools/time/WorldClockUI.h"

WorldClockTool::WorldClockTool()
    : ToolBase(QStringLiteral("World Clock"), QStringLiteral("Time"),
               QStringLiteral("Live clocks for the cities you choose"),
               QStringLiteral("world clock time zone cities live clocks timezone"), QStringLiteral("WC")) {}

ToolView* WorldClockTool::CreateView() { return new WorldClockUI(); }
