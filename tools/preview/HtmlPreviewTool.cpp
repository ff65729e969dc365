/*
 * Describes the HTML preview by name, summary and search words, takes its view from PreviewViews,
 * and leaves the verdict on whether a text is HTML to PreviewDetection.
 */
#include "tools/preview/HtmlPreviewTool.h"

#include "tools/preview/PreviewDetection.h"
#include "tools/preview/PreviewViews.h"

HtmlPreviewTool::HtmlPreviewTool()
    : ToolBase("HTML Preview", "Text",
               "Edit HTML with syntax highlighting and see it rendered live, at desktop, tablet or phone width",
               "html preview render web page css javascript editor markup viewer browser", "</>") {}

ToolView* HtmlPreviewTool::CreateView() { return PreviewViews::NewHtmlPreviewView(); }

qint64 HtmlPreviewTool::Detect(const QString& text) const { return PreviewDetection::Html(text); }
