// The cURL command reader on arbitrary text. A request read from a command
// writes a command that reads again; a shell-quoted word tokenizes back to
// itself alone.

#include "fuzz/FuzzCheck.h"
#include "tools/rest/RestSpec.h"
#include "tools/rest/RestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));

  RestSupport::TokenizeShell(text);
  RestSupport::LooksLikeCurl(text);
  const std::optional<RestSpec> spec = RestSupport::ParseCurl(text);
  if (spec) {
    spec->EffectiveHeaders(true);
    spec->NormalizedURL();
    FUZZ_CHECK(RestSupport::ParseCurl(spec->ToCurl()).has_value());
  }
  // The reader makes every CR a line end and joins a backslash before a line
  // end into a space, even inside quotes, so such words change on purpose.
  if (!text.isEmpty() && !text.contains(QLatin1Char('\r')) && !text.contains(QStringLiteral("\\\n"))) {
    const QStringList words = RestSupport::TokenizeShell(RestSpec::ShellQuote(text));
    FUZZ_CHECK_EQUAL(words, QStringList{text});
  }
  return 0;
}
