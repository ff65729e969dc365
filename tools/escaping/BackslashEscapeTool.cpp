/*
 * Presents the backslash converter to the program: the constructor hands ToolBase its descriptive
 * strings, CreateView makes the view, and Detect maps the yes or no of LooksEscaped to a fixed
 * score, however many escapes the text holds.
 */
#include "tools/escaping/BackslashEscapeTool.h"

#include "tools/escaping/BackslashEscape.h"
#include "tools/escaping/BackslashEscapeUI.h"

BackslashEscapeTool::BackslashEscapeTool()
    : ToolBase(QStringLiteral("Backslash Escape"), QStringLiteral("Encoding"),
               QStringLiteral("Escape and unescape strings for JSON, C, Python, regex, shell and SQL"),
               QStringLiteral("backslash escape unescape string quote json javascript python regex shell sql unicode "
                              "\\\\n tab newline literal"),
               QStringLiteral("\\\\")) {}

ToolView* BackslashEscapeTool::CreateView() { return new BackslashEscapeUI(); }

qint64 BackslashEscapeTool::Detect(const QString& text) const { return BackslashEscape::LooksEscaped(text) ? 40 : 0; }
