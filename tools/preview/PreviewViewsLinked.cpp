/*
 * Creates both views directly, so whatever links these definitions links the view classes too.
 */
#include "tools/preview/PreviewViews.h"

#include "tools/preview/HtmlPreviewUI.h"
#include "tools/preview/MarkdownUI.h"

namespace PreviewViews {

ToolView* NewMarkdownView() { return new MarkdownUI(); }

ToolView* NewHtmlPreviewView() { return new HtmlPreviewUI(); }

}  // namespace PreviewViews
