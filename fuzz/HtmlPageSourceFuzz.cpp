// The HTML preview's page source on arbitrary text. With scripts allowed
// the text is the page; otherwise the policy tag stands at one place in the
// text, which ends a tag (or is the start), and what comes before it is all
// prologue: read alone, it puts the tag at its own end.

#include "fuzz/FuzzCheck.h"
#include "tools/preview/HtmlPageSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));
  FUZZ_CHECK_EQUAL(HtmlPageSource::PageSource(text, true), text);

  const qsizetype at = HtmlPageSource::PolicyPosition(text);
  FUZZ_CHECK(at >= 0 && at <= text.size());
  FUZZ_CHECK(at == 0 || text[at - 1] == QLatin1Char('>'));
  FUZZ_CHECK_EQUAL(HtmlPageSource::PolicyPosition(text.left(at)), at);
  FUZZ_CHECK_EQUAL(HtmlPageSource::PageSource(text, false), text.left(at) + HtmlPageSource::PolicyTag() + text.mid(at));
  return 0;
}
