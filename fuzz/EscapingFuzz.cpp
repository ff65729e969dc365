// Backslash escapes and HTML character references on arbitrary bytes.
// Reading never fails; a JSON-style escape and every style of entity
// encoding read back as the text that was written; a text looks encoded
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
  for (const bool nonAscii : {false, true})
    FUZZ_CHECK(BackslashEscape::Unescape(BackslashEscape::Escape(text, BackslashEscape::Json, nonAscii, false),
                                         BackslashEscape::Json, false) == text);
  BackslashEscape::LooksEscaped(text);

  HtmlEntities::Decode(QByteArrayView(bytes));
  for (qint64 style = 0; style <= 3; ++style)
    FUZZ_CHECK(HtmlEntities::Decode(HtmlEntities::Encode(text, style)) == text);
  FUZZ_CHECK(HtmlEntities::LooksEncoded(text) == (HtmlEntities::Decode(text) != text));
  return 0;
}
