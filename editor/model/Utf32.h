#pragma once

// Lossless conversion between the UTF-16 of QString and the UTF-32 the
// editor's buffer stores. A lone surrogate is kept as its own code unit, so
// any QString survives a round trip exactly.

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace DerizeVizo::Utf32 {

std::u32string FromQString(QStringView text);
void Append(std::u32string& out, QStringView text);
QString ToQString(std::u32string_view text);
void AppendTo(QString& out, std::u32string_view text);

// Writes the code points of text from `out` on and returns how many it wrote
// (never more than text.size()).
qsizetype Write(char32_t* out, QStringView text);
// How many code points Write writes for text; the first of them (0 for "").
qsizetype Count(QStringView text);
char32_t First(QStringView text);

// Appends one code point as UTF-16; a value past U+10FFFF as U+FFFD.
inline void AppendCodePoint(QString& out, char32_t c) {
  if (c > 0x10FFFF) c = 0xFFFD;
  if (c >= 0x10000) {
    out += QChar::highSurrogate(c);
    out += QChar::lowSurrogate(c);
  } else {
    out += QChar(static_cast<char16_t>(c));
  }
}

// Walks a UTF-16 text forward and backward, turning UTF-16 positions into
// code-point positions. Successive conversions cost only the distance moved,
// and texts without surrogates convert for free.
class OffsetMapper {
 public:
  explicit OffsetMapper(QStringView text = {});
  void Reset(QStringView text);
  qsizetype ToCodePoints(qsizetype utf16Index);

 private:
  QStringView mText;
  bool mHasSurrogates = false;
  qsizetype mUnits = 0;   // last UTF-16 position converted
  qsizetype mPoints = 0;  // its code-point position
};

}  // namespace DerizeVizo::Utf32
