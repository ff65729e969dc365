#include "markdown/model/MKText.h"

namespace DuvavozeZiz {

std::u32string ToUtf32(const QString& text) {
  // Sized for one code point per unit, filled through a pointer, then cut to
  // what the surrogate pairs left.
  std::u32string result(size_t(text.size()), U'\0');
  char32_t* out = result.data();
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  const char16_t* const end = p + text.size();
  while (p < end) {
    const char16_t u = *p++;
    if (!QChar::isSurrogate(u)) {
      *out++ = u;
    } else if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
      *out++ = QChar::surrogateToUcs4(u, *p++);
    } else {
      *out++ = U'\xFFFD';
    }
  }
  result.resize(size_t(out - result.data()));
  return result;
}

QString ToQString(std::u32string_view text) {
  qsizetype units = qsizetype(text.size());
  for (char32_t c : text) units += (c >= 0x10000 && c <= 0x10FFFF) ? 1 : 0;
  QString result(units, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(result.data());
  for (char32_t c : text) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\xFFFD';
    if (c >= 0x10000) {
      *out++ = QChar::highSurrogate(c);
      *out++ = QChar::lowSurrogate(c);
    } else {
      *out++ = char16_t(c);
    }
  }
  return result;
}

std::string ToUtf8(std::u32string_view text) { return ToQString(text).toStdString(); }

}  // namespace DuvavozeZiz
