#include "tools/preview/HtmlPageSource.h"

namespace HtmlPageSource {

namespace {

bool StartsWith(QStringView text, qsizetype at, QLatin1String what) {
  return text.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// The end (one past) of the comment that opens at `at`, read as the
// browser reads it: "<!-->" and "<!--->" are whole (empty) comments, and
// "--!>" closes one as "-->" does. -1 when it never closes.
qsizetype CommentEnd(QStringView text, qsizetype at) {
  const qsizetype body = at + 4;
  if (StartsWith(text, body, QLatin1String(">"))) return body + 1;
  if (StartsWith(text, body, QLatin1String("->"))) return body + 2;
  for (qsizetype i = body; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('-')) continue;
    if (StartsWith(text, i, QLatin1String("-->"))) return i + 3;
    if (StartsWith(text, i, QLatin1String("--!>"))) return i + 4;
  }
  return -1;
}

// One past the first ">" from `at`, or -1.
qsizetype TagEnd(QStringView text, qsizetype at) {
  const qsizetype close = text.indexOf(QLatin1Char('>'), at);
  return close < 0 ? -1 : close + 1;
}

}  // namespace

QString PolicyTag() {
  return QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">");
}

qsizetype PolicyPosition(const QString& text) {
  const QStringView view(text);
  qsizetype position = 0;  // after the last whole prologue piece
  qsizetype at = 0;
  bool doctype = false;
  while (at < view.size()) {
    // A byte order mark from a loaded file counts as white space here.
    if (view[at].isSpace() || view[at] == QChar(0xFEFF)) {
      ++at;
      continue;
    }
    qsizetype end = -1;
    if (StartsWith(view, at, QLatin1String("<!--"))) {
      end = CommentEnd(view, at);
    } else if (StartsWith(view, at, QLatin1String("<?"))) {
      // The browser reads a processing instruction (an XML declaration) as
      // a comment that ends at the first ">".
      end = TagEnd(view, at);
    } else if (!doctype && StartsWith(view, at, QLatin1String("<!doctype"))) {
      end = TagEnd(view, at);
      doctype = end >= 0;
    }
    if (end < 0) break;
    at = position = end;
  }
  return position;
}

QString PageSource(const QString& text, bool runScripts) {
  if (runScripts) return text;
  const qsizetype at = PolicyPosition(text);
  return text.left(at) + PolicyTag() + text.mid(at);
}

}  // namespace HtmlPageSource
