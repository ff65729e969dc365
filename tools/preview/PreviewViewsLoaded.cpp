/*
 * Gets each view by looking up a named entry point in the preview module and calling it, once
 * PreviewEngine::Prepare has returned.
 */
#include "tools/preview/PreviewViews.h"

#include "platform/LazyModule.h"
#include "tools/preview/PreviewEngine.h"

namespace {

ToolView* Make(const char* entry) {
  PreviewEngine::Prepare();
  return LazyModule::Function<PreviewViews::Maker>(QStringLiteral("mossglint_preview.so"), entry)();
}

}  // namespace

namespace PreviewViews {

ToolView* NewMarkdownView() { return Make("MossglintNewMarkdownView"); }

ToolView* NewHtmlPreviewView() { return Make("MossglintNewHtmlPreviewView"); }

}  // namespace PreviewViews
