/*
 * Gives the tool base the regular expression tester's descriptive strings and builds its view on
 * request.
 */
#include "tools/text/RegExpTool.h"

#include "tools/text/RegExpUI.h"

RegExpTool::RegExpTool()
    : ToolBase(QStringLiteral("RegExp Tester"), QStringLiteral("Text"),
               QStringLiteral("Try regular expressions with highlighted matches, groups and replacement"),
               QStringLiteral("regex regexp regular expression pattern match replace test pcre"),
               QStringLiteral(".*")) {}

// Each call makes a new, parentless view; no pointer is kept here.
ToolView* RegExpTool::CreateView() { return new RegExpUI(); }
