#include "base/Utf8Text.h"

namespace Utf8Text {

QString Decode(std::string_view utf8) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  qsizetype marks = 0;
  while (utf8.substr(size_t(marks) * kMark.size()).starts_with(kMark)) ++marks;
  const std::string_view rest = utf8.substr(size_t(marks) * kMark.size());
  QString text = QString::fromUtf8(rest.data(), qsizetype(rest.size()));
  if (marks > 0) text.prepend(QString(marks, QChar(0xFEFF)));
  return text;
}

qsizetype EncodedSize(QStringView text) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (c < 0x80) {
      ++bytes;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
      bytes += 4;
      ++i;
    } else {
      bytes += QChar::isSurrogate(c) ? 1 : 3;
    }
  }
  return bytes;
}

}  // namespace Utf8Text
