/*
 * Registers the time zone converter under the "Time" group with its search words and short mark,
 * and builds a new converter view at each CreateView call.
 */
#include "tools/time/TimeZoneConverterTool.h"

#include "tools/time/TimeZoneConverterUI.h"

TimeZoneConverterTool::TimeZoneConverterTool()
    : ToolBase(QStringLiteral("Time Zone Converter"), QStringLiteral("Time"),
               QStringLiteral("Convert a date and time between time zones, with working hours at a glance"),
               QStringLiteral("time zone timezone convert converter utc gmt meeting schedule world clock offset dst"),
               QStringLiteral("TZ")) {}

ToolView* TimeZoneConverterTool::CreateView() { return new TimeZoneConverterUI(); }
