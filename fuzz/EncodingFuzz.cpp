// Base64 and URL percent coding on arbitrary text. Encoding then decoding
// gives the bytes back in both Base64 alphabets and both URL modes; a text
// encodes as its UTF-8 does; decoding junk ends in a message whose position
// lies inside the text.

#include "fuzz/FuzzCheck.h"
#include "tools/encoding/Base64Codec.h"
#include "tools/encoding/URLCoding.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  const QString text = QString::fromUtf8(bytes);

  for (const bool urlSafe : {false, true}) {
    const Base64Codec::Decoded back = Base64Codec::Decode(Base64Codec::Encode(bytes, urlSafe));
    FUZZ_CHECK(back.outcome == Base64Codec::Decoded::Outcome::Ok);
    FUZZ_CHECK(back.bytes == bytes);
  }
  // A text's encoding, made without its whole UTF-8, is that of its UTF-8;
  // the input read as UTF-16 units brings lone surrogates too.
  QString units(qsizetype(size / 2), Qt::Uninitialized);
  std::memcpy(units.data(), data, size / 2 * 2);
  for (const QString& source : {text, units}) {
    const QByteArray sourceUtf8 = source.toUtf8();
    for (const bool urlSafe : {false, true}) {
      const Base64Codec::EncodedText encoded = Base64Codec::EncodeText(source, urlSafe);
      FUZZ_CHECK(encoded.text == Base64Codec::Encode(sourceUtf8, urlSafe));
      FUZZ_CHECK(encoded.bytes == sourceUtf8.size());
    }
  }
  const Base64Codec::Decoded decoded = Base64Codec::Decode(text);
  if (decoded.outcome == Base64Codec::Decoded::Outcome::UnexpectedCharacter) {
    FUZZ_CHECK(!decoded.character.isEmpty());
    FUZZ_CHECK(decoded.position >= 1 && decoded.position <= text.size());
  }
  Base64Codec::Detect(text);

  const QByteArray utf8 = text.toUtf8();
  for (const bool fullURL : {false, true}) {
    QByteArray output;
    const QString message = URLCoding::PercentDecode(URLCoding::PercentEncode(text, fullURL), false, output);
    FUZZ_CHECK(message.isEmpty());
    FUZZ_CHECK(output == utf8);
  }
  for (const bool plusAsSpace : {false, true}) {
    QByteArray output;
    const QString message = URLCoding::PercentDecode(text, plusAsSpace, output);
    FUZZ_CHECK(message.isEmpty() || output.isEmpty());
    if (message.isEmpty()) FUZZ_CHECK(output.size() <= utf8.size());
  }
  URLCoding::LooksEncoded(text);
  URLCoding::ParseURL(text);
  URLCoding::DetectScore(text);
  return 0;
}
