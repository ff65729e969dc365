// Backslash escapes and HTML character references on arbitrary bytes.
// Reading never fails; every style of backslash escape, with quotes or
// without, and every style of entity encoding read back as the text that
// was written; a text looks encoded
// exactly when decoding it changes it.

#include "fuzz/FuzzCheck.h"
#include "tools/escaping/BackslashEscape.h"
#include "tools/escaping/HtmlEntities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  const QString text = QString::fromUtf8(bytes);

  for (qint64 style = 0; style <= 6; ++style) {
    BackslashEscape::Unescape(QByteArrayView(bytes), style, false);
    BackslashEscape::Unescape(QByteArrayView(bytes), style, true);
    BackslashEscape::Escape(QByteArrayView(bytes), style, true, true);
  }
  // Each style, with and without quotes, reads back what it wrote.
  for (qint64 style = BackslashEscape::Json; style <= BackslashEscape::Sql; ++style) {
    for (const bool nonAscii : {false, true}) {
      for (const bool quotes : {false, true}) {
        // A regular expression is written without quotes, whatever is asked.
        if (quotes && style == BackslashEscape::Regex) continue;
        const QString escaped = BackslashEscape::Escape(text, style, nonAscii, quotes);
        if (BackslashEscape::Unescape(escaped, style, quotes) != text) {
          std::fprintf(stderr, "style %lld, non-ASCII %d, quotes %d: %s\n", static_cast<long long>(style), nonAscii,
                       quotes, FuzzShow(escaped).constData());
          FUZZ_CHECK_EQUAL(BackslashEscape::Unescape(escaped, style, quotes), text);
        }
      }
    }
  }
  BackslashEscape::LooksEscaped(text);

  HtmlEntities::Decode(QByteArrayView(bytes));
  for (qint64 style = 0; style <= 3; ++style)
    FUZZ_CHECK(HtmlEntities::Decode(HtmlEntities::Encode(text, style)) == text);
  FUZZ_CHECK(HtmlEntities::LooksEncoded(text) == (HtmlEntities::Decode(text) != text));
  return 0;
}
