#include "tools/preview/MarkdownConversion.h"

#include "markdown/model/MKException.h"
#include "markdown/render/ToHTML.h"
#include "tools/preview/MarkdownPage.h"
#include "tools/preview/PreviewCounts.h"

MarkdownConversion ConvertMarkdown(const QString& text, const std::optional<QString>& shown, bool whole) {
  MarkdownConversion conversion;
  conversion.Whole = whole;
  if (!whole) {
    conversion.Status = PreviewCounts::MarkdownStatus(text);
    return conversion;
  }
  try {
    conversion.Html = DuvavozeZiz::ToHTML(text);
  } catch (const DuvavozeZiz::MKException& e) {
    conversion.Error = e.Message();
    return conversion;
  }
  // Counting is a pass over the whole text too: on a big one, it belongs
  // beside the conversion.
  conversion.Status = PreviewCounts::MarkdownStatus(text);
  if (shown) {
    conversion.CutFrom = shown;
    conversion.Cut = MarkdownPage::EditCut(*shown, conversion.Html);
  }
  return conversion;
}
