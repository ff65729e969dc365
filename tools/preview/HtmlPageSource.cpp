#include "tools/preview/HtmlPageSource.h"

namespace HtmlPageSource {

QString PolicyTag() {
  return QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">");
}

qsizetype PolicyPosition(const QString& text) {
  qsizetype start = 0;
  // A byte order mark from a loaded file counts as white space here.
  while (start < text.size() && (text[start].isSpace() || text[start] == QChar(0xFEFF))) ++start;
  if (QStringView(text).mid(start, 9).compare(QLatin1String("<!doctype"), Qt::CaseInsensitive) != 0) return 0;
  const qsizetype close = text.indexOf(QLatin1Char('>'), start);
  return close < 0 ? 0 : close + 1;
}

QString PageSource(const QString& text, bool runScripts) {
  if (runScripts) return text;
  const qsizetype at = PolicyPosition(text);
  return text.left(at) + PolicyTag() + text.mid(at);
}

}  // namespace HtmlPageSource
