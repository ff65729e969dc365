/*
 * Describes the JSON formatter to ToolBase, creates a new JSONFormatterUI for each view, and
 * passes text detection on to JSONFormatting::Detect.
 */
#include "tools/jsontools/JSONFormatterTool.h"

#include "tools/jsontools/JSONFormatterUI.h"
#include "tools/jsontools/JSONFormatting.h"

JSONFormatterTool::JSONFormatterTool()
    : ToolBase("JSON Formatter", "JSON", "Pretty-print, minify, validate and sort JSON",
               "beautify prettify minify compact validate lint sort indent", "{ }") {}

ToolView* JSONFormatterTool::CreateView() { return new JSONFormatterUI(); }

qint64 JSONFormatterTool::Detect(const QString& text) const { return JSONFormatting::Detect(text); }
