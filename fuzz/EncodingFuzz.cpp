// Base64 and URL percent coding on arbitrary text. Encoding then decoding
// gives the bytes back in both Base64 alphabets and both URL modes; a text
// encodes as its UTF-8 does (also a byte a character; in parts on threads,
// checked once at start on large texts); bytes
// decode a byte a character exactly when all their characters allow it;
// decoding junk ends in a message whose position
// lies inside the text.

#include "base/Utf8Text.h"
#include "fuzz/FuzzCheck.h"
#include "tools/encoding/Base64Codec.h"
#include "tools/encoding/URLCoding.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The split among threads, which the view uses only for texts of 4 MB or
// more: checked once, in four parts of large texts, with every kind of
// UTF-16 unit (lone halves of pairs too) falling on the parts' edges, and on
// Base64 with line ends and one bad character late in it. Starting threads
// for every input would make fuzzing crawl (a split input takes some 70 ms
// under the sanitizers, an input that is not split a quarter of one); about
// one input in 1024 is also split in three, so the edges meet fuzzed text
// as well.
void CheckPartsOnce() {
  const QString unit = QStringLiteral("a\u00e9\u20ac") + QChar(0xD83D) + QChar(0xDE00) + QChar(0xD800) + QChar(0xDC00);
  for (const qsizetype extra : {0, 1, 2, 3, 4, 5, 6}) {
    const QString text = unit.repeated((qsizetype(1) << 16) / unit.size()) + unit.left(extra);
    const QByteArray utf8 = text.toUtf8();
    const QString whole = Base64Codec::Encode(utf8, extra % 2 != 0);
    QByteArray narrow(whole.size(), '\0');
    Base64Codec::EncodeTextTo(text, extra % 2 != 0, narrow.data(), 4);
    FUZZ_CHECK(QString::fromLatin1(narrow) == whole);
    Base64Codec::EncodeTextInParts(text, extra % 2 != 0, 4, [&](qint64 bytes, const Base64Codec::EncodedWriter& write) {
      FUZZ_CHECK(bytes == utf8.size());
      QByteArray out(Base64Codec::EncodedLength(bytes, extra % 2 != 0), '\0');
      write(out.data());
      FUZZ_CHECK(QString::fromLatin1(out) == whole);
    });
    QString lined;
    lined.reserve(whole.size() + whole.size() / 76 + 1);
    for (qsizetype at = 0; at < whole.size(); at += 76) {
      lined += QStringView(whole).mid(at, 76);
      lined += QLatin1Char('\n');
    }
    const Base64Codec::Decoded back = Base64Codec::Decode(lined, 4);
    FUZZ_CHECK(back.outcome == Base64Codec::Decoded::Outcome::Ok && back.bytes == utf8);
    lined[lined.size() - 3 - extra] = QLatin1Char('*');
    const Base64Codec::Decoded split = Base64Codec::Decode(lined, 4);
    const Base64Codec::Decoded single = Base64Codec::Decode(lined, 1);
    FUZZ_CHECK(split.outcome == single.outcome && split.position == single.position &&
               split.character == single.character);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CheckPartsOnce();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  const QString text = QString::fromUtf8(bytes);
  const bool split = size >= 16 && FuzzRarely(data, size, 1024);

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
      // Written a byte a character, whole or now and then in parts: the
      // same characters.
      QByteArray narrow(encoded.text.size(), '\0');
      Base64Codec::EncodeTextTo(source, urlSafe, narrow.data(), split ? 3 : 1);
      FUZZ_CHECK(QString::fromLatin1(narrow) == encoded.text);
    }
  }
  // Bytes decoded a byte a character: exactly when every character Decode
  // gives is below 256, and then those characters.
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const QString full = Utf8Text::Decode(raw);
  const qsizetype latin = Utf8Text::Latin1Size(raw);
  FUZZ_CHECK((latin >= 0) == std::all_of(full.begin(), full.end(), [](QChar c) { return c.unicode() < 256; }));
  if (latin >= 0) {
    QByteArray cells(latin, '\0');
    Utf8Text::DecodeLatin1(raw, reinterpret_cast<unsigned char*>(cells.data()));
    FUZZ_CHECK(QString::fromLatin1(cells) == full);
  }
  const Base64Codec::Decoded decoded = Base64Codec::Decode(text);
  if (split) {
    const Base64Codec::Decoded inParts = Base64Codec::Decode(text, 3);
    FUZZ_CHECK(inParts.outcome == decoded.outcome && inParts.position == decoded.position);
    if (decoded.outcome == Base64Codec::Decoded::Outcome::Ok) FUZZ_CHECK(inParts.bytes == decoded.bytes);
  }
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
