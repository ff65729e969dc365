#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// Text measured in Unicode code points, the unit every tool means by
// "characters". QString counts UTF-16 units, so an emoji is one code point
// here but two units there.
namespace CodePoints {

// Number of code points; a lone surrogate counts as one.
qsizetype Count(QStringView text);

// The code point that starts at unit `i` (which must be inside the text),
// moving `i` past it; a lone surrogate reads as U+FFFD.
inline char32_t Next(QStringView text, qsizetype& i) {
  const char16_t unit = text[i++].unicode();
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (unit <= 0xDBFF && i < text.size()) {
    const char16_t low = text[i].unicode();
    if (low >= 0xDC00 && low <= 0xDFFF) {
      ++i;
      return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  return 0xFFFD;
}

std::u32string ToUtf32(const QString& text);
QString FromUtf32(std::u32string_view text);

// UTF-16 index of the code point at `index` (clamped to the text's ends).
qsizetype Utf16Index(const QString& text, qsizetype index);

// `length` code points from code point `start`; out-of-range parts are cut off.
QString Mid(const QString& text, qsizetype start, qsizetype length = -1);

}  // namespace CodePoints
