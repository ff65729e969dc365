/*
 * Gives ToolBase the tool's title, category, summary and search words, makes a new view on each
 * CreateView call, and leaves the scoring of pasted text to UnixTimeConversion::Detect.
 */
#include "tools/converters/UnixTimeTool.h"

#include "tools/converters/UnixTimeConversion.h"
#include "tools/converters/UnixTimeUI.h"

UnixTimeTool::UnixTimeTool()
    : ToolBase(QStringLiteral("Unix Time"), QStringLiteral("Converters"),
               QStringLiteral("Convert between Unix timestamps and readable dates"),
               QStringLiteral("unix epoch timestamp time date utc iso seconds milliseconds"), QStringLiteral("UT")) {}

ToolView* UnixTimeTool::CreateView() { return new UnixTimeUI(); }

qint64 UnixTimeTool::Detect(const QString& text) const { return UnixTimeConversion::Detect(text); }
