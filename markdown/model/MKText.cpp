#include "markdown/model/MKText.h"

namespace DuvavozeZiz {

std::u32string ToUtf32(const QString& text) {
  std::u32string result;
  result.reserve(size_t(text.size()));
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = p[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
      result.push_back(QChar::surrogateToUcs4(u, p[i + 1].unicode()));
      ++i;
    } else if (QChar::isSurrogate(u)) {
      result.push_back(U'\xFFFD');
    } else {
      result.push_back(u);
    }
  }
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
