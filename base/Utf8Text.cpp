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

}  // namespace Utf8Text
