/*
 * Hands ToolBase the preview's fixed descriptive strings and delegates view creation and text
 * detection, adding no state of its own.
 */
#include "tools/preview/MarkdownTool.h"

#include "tools/preview/PreviewDetection.h"
#include "tools/preview/PreviewViews.h"

MarkdownTool::MarkdownTool()
    : ToolBase("Markdown Preview", "Text", "Write Markdown and see it rendered as you type, copy or save the HTML",
               "markdown md preview html render editor readme commonmark", "MD") {}

ToolView* MarkdownTool::CreateView() { return PreviewViews::NewMarkdownView(); }

// The detector's result is passed back unchanged, so any tuning belongs there.
qint64 MarkdownTool::Detect(const QString& text) const { return PreviewDetection::Markdown(text); }
