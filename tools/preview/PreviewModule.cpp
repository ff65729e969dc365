// The entry points of the module that holds the preview views. The module
// is loaded after the application object exists; the web engine accepts
// the previews' URL scheme until its first object is made, so the scheme is
// registered here, before the first view.
#include "tools/preview/HtmlPreviewUI.h"
#include "tools/preview/MarkdownUI.h"
#include "tools/preview/PreviewScheme.h"
#include "tools/preview/PreviewViews.h"

#include <QtGlobal>

#include <type_traits>

extern "C" {

Q_DECL_EXPORT ToolView* MossglintNewMarkdownView() {
  PreviewScheme::Register();
  return new MarkdownUI();
}

Q_DECL_EXPORT ToolView* MossglintNewHtmlPreviewView() {
  PreviewScheme::Register();
  return new HtmlPreviewUI();
}

}  // extern "C"

static_assert(std::is_same_v<decltype(MossglintNewMarkdownView), PreviewViews::Maker>);
static_assert(std::is_same_v<decltype(MossglintNewHtmlPreviewView), PreviewViews::Maker>);
