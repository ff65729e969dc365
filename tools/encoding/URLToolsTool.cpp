/*
 * Connects the URL functions to the tool framework: it gives the base class its descriptive texts,
 * creates a new URLToolsUI per CreateView call and leaves scoring to URLCoding::DetectScore.
 */
#include "tools/encoding/URLToolsTool.h"

#include "tools/encoding/URLCoding.h"
#include "tools/encoding/URLToolsUI.h"

URLToolsTool::URLToolsTool()
    : ToolBase(QStringLiteral("URL Tools"), QStringLiteral("Encoding"),
               QStringLiteral("Encode, decode and take apart URLs and query strings"),
               QStringLiteral("url uri percent encode decode parse query string escape"), QStringLiteral("%")) {}

ToolView* URLToolsTool::CreateView() { return new URLToolsUI(); }

qint64 URLToolsTool::Detect(const QString& text) const { return URLCoding::DetectScore(text); }
