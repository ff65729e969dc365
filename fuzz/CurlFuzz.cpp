// The cURL command reader on arbitrary text. A request read from a command
// writes a command that reads again, as the same request with each of the
// seven methods; a shell-quoted or shell-escaped word
// reads back as itself alone.

#include "fuzz/FuzzCheck.h"
#include "tools/escaping/BackslashEscape.h"
#include "tools/escaping/ShellWords.h"
#include "tools/rest/RestSpec.h"
#include "tools/rest/RestSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));

  RestSupport::TokenizeShell(text);
  RestSupport::LooksLikeCurl(text);
  const std::optional<RestSpec> spec = RestSupport::ParseCurl(text);
  if (spec) {
    spec->EffectiveHeaders(true);
    spec->NormalizedURL();
    FUZZ_CHECK(RestSupport::ParseCurl(spec->ToCurl()).has_value());
    // The command written for the request, with each method, reads back as
    // the same request.
    for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS"}) {
      RestSpec written = *spec;
      written.Method = QLatin1StringView(method);
      const std::optional<RestSpec> back = RestSupport::ParseCurl(written.ToCurl());
      FUZZ_CHECK(back.has_value());
      if (!(*back == written)) {
        std::fprintf(stderr, "%s\n", FuzzShow(written.ToCurl()).constData());
        FUZZ_CHECK_EQUAL(back->ToDictionary(), written.ToDictionary());
        FUZZ_CHECK(*back == written);
      }
    }
  }
  // Quoting keeps everything but CR, which the reader makes a line end.
  if (!text.isEmpty() && !text.contains(QLatin1Char('\r'))) {
    const QStringList words = RestSupport::TokenizeShell(RestSpec::ShellQuote(text));
    FUZZ_CHECK_EQUAL(words, QStringList{text});
  }
  // The shell escaping of the Backslash Escape tool reads back as one word.
  if (!text.isEmpty()) {
    const QString escaped = BackslashEscape::Escape(text, BackslashEscape::Shell, false, false);
    FUZZ_CHECK_EQUAL(ShellWords::Split(escaped), QStringList{text});
  }
  const std::optional<CurlCommand> command = RestSupport::ReadCurl(text);
  FUZZ_CHECK(command.has_value() == spec.has_value());
  if (command) {
    FUZZ_CHECK(command->request == *spec);
    // The method sent differs from the record's only in letter case.
    FUZZ_CHECK(command->SentMethod().toUpper() == spec->Method);
    // A time limit is a number of seconds, or none.
    FUZZ_CHECK(std::isfinite(command->maxTime) && command->maxTime >= 0);
    // Everything the reader left out is among what an import names.
    const QStringList notImported = RestSupport::NotImported(*command, {QStringLiteral("GET")});
    FUZZ_CHECK(notImported.mid(0, command->leftOut.size()) == command->leftOut);
  }
  return 0;
}
