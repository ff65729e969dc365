/*
 * Presents the String Inspector to the tool framework: the constructor hands its fixed texts to
 * ToolBase, each CreateView call makes a new view without a parent, and Detect passes the text
 * straight to StringAnalysis, so no state is kept here.
 */
#include "tools/textinspect/StringInspectorTool.h"

#include "tools/textinspect/StringAnalysis.h"
#include "tools/textinspect/StringInspectorUI.h"

StringInspectorTool::StringInspectorTool()
    : ToolBase(QStringLiteral("String Inspector"), QStringLiteral("Text"),
               QStringLiteral("Count characters and bytes, and reveal invisible characters, code points and encodings"),
               QStringLiteral("string inspector unicode character count length bytes utf8 utf16 invisible zero width "
                              "whitespace code point emoji line endings"),
               QStringLiteral("Ab")) {}

ToolView* StringInspectorTool::CreateView() { return new StringInspectorUI(); }

qint64 StringInspectorTool::Detect(const QString& text) const { return StringAnalysis::DetectScore(text); }
