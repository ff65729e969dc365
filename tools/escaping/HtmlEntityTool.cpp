/*
 * Presents the HTML entity converter to the program: descriptive strings for ToolBase, a new view
 * on request, and a fixed score from LooksEncoded, which can stop at the first reference that
 * decodes.
 */
#include "tools/escaping/HtmlEntityTool.h"

#include "tools/escaping/HtmlEntities.h"
#include "tools/escaping/HtmlEntityUI.h"

HtmlEntityTool::HtmlEntityTool()
    : ToolBase(QStringLiteral("HTML Entities"), QStringLiteral("Encoding"),
               QStringLiteral("Encode and decode HTML entities: named, decimal and hex"),
               QStringLiteral("html entity entities encode decode escape unescape amp lt gt quot nbsp numeric "
                              "character reference xml"),
               QStringLiteral("&;")) {}

ToolView* HtmlEntityTool::CreateView() { return new HtmlEntityUI(); }

qint64 HtmlEntityTool::Detect(const QString& text) const { return HtmlEntities::LooksEncoded(text) ? 55 : 0; }
