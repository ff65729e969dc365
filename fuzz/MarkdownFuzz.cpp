// The Markdown engine on arbitrary text. Invalid UTF-8 becomes replacement
// characters first, as the views do when they read a file. The only
// exception allowed out is the engine's own, and a conversion after it
// must still work.

#include "fuzz/FuzzCheck.h"
#include "markdown/model/MKException.h"
#include "markdown/render/ToHTML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));
  try {
    const QString html = DuvavozeZiz::ToHTML(text);
    FUZZ_CHECK(!text.isEmpty() || html.isEmpty());
  } catch (const DuvavozeZiz::MKException& fault) {
    FUZZ_CHECK(!fault.Message().isEmpty());
    FUZZ_CHECK(DuvavozeZiz::ToHTML(QStringLiteral("*a*")).contains(QStringLiteral("<em>a</em>")));
  }
  return 0;
}
