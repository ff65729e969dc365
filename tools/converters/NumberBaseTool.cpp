/*
 * Passes the tool's texts to ToolBase, builds a new number base view for each CreateView call and
 * leaves the scoring of pasted text to NumberBaseConversion, so the tool keeps no state.
 */
#include "tools/converters/NumberBaseTool.h"

#include "tools/converters/NumberBaseConversion.h"
#include "tools/converters/NumberBaseUI.h"

NumberBaseTool::NumberBaseTool()
    : ToolBase(QStringLiteral("Number Base"), QStringLiteral("Converters"),
               QStringLiteral("Convert numbers between decimal, hex, binary, octal and any base up to 36"),
               QStringLiteral("radix binary hex hexadecimal octal decimal convert"), QStringLiteral("0x")) {}

ToolView* NumberBaseTool::CreateView() { return new NumberBaseUI(); }

qint64 NumberBaseTool::Detect(const QString& text) const { return NumberBaseConversion::DetectScore(text); }
