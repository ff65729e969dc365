#include "tools/rest/CredentialSyntax.h"

#include "tools/rest/Credentials.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace Credentials {

namespace {

// "user:pass@" before the host of a URL with or without a scheme. The
// scheme ends at the first "/" of the URL, so a "://" further on (in the
// query, say) is no scheme.
QString WithoutUserInfo(const QString& url) {
  const auto firstStop = [&](qsizetype from) {
    qsizetype end = url.size();
    for (QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
      const qsizetype at = url.indexOf(stop, from);
      if (at >= 0 && at < end) end = at;
    }
    return end;
  };
  const qsizetype first = firstStop(0);
  const bool scheme = first >= 2 && QStringView(url).sliced(first - 1).startsWith(QLatin1StringView("://"));
  const qsizetype hostStart = scheme ? first + 2 : 0;
  const qsizetype hostEnd = firstStop(hostStart);
  if (hostEnd == hostStart) return url;
  const qsizetype at = url.lastIndexOf(QLatin1Char('@'), hostEnd - 1);
  if (at < hostStart) return url;
  return url.left(hostStart) + url.mid(at + 1);
}

// A name as written or percent-decoded ("api%5Fkey" is a key too).
bool IsCredentialField(QStringView name) {
  if (IsCredentialName(name)) return true;
  QByteArray encoded = name.toUtf8();
  encoded.replace('+', ' ');
  return IsCredentialName(QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)));
}

// Empties the value of every credential pair in `text`, whose pairs are
// separated by any of `separators`.
QString WithoutSecretPairs(const QString& text, QStringView separators) {
  QString clean;
  clean.reserve(text.size());
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = start;
    while (end < text.size() && !separators.contains(text.at(end))) ++end;
    const QStringView pair = QStringView(text).sliced(start, end - start);
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    clean += equals >= 0 && IsCredentialField(pair.first(equals).trimmed()) ? pair.first(equals + 1) : pair;
    if (end < text.size()) clean += text.at(end);
    start = end + 1;
  }
  return clean;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The name of a header line (a "#" in front turns it off, but it may still
// hold a secret), or nothing when the line is no header.
QString HeaderName(QStringView line) {
  QStringView header = line.trimmed();
  while (header.startsWith(QLatin1Char('#'))) header = header.mid(1).trimmed();
  const qsizetype colon = header.indexOf(QLatin1Char(':'));
  if (colon < 1) return {};
  return header.left(colon).trimmed().toString();
}

// Characters that end the name before a "=" in free text.
bool EndsTextName(QChar c) { return c.isSpace() || QStringView(u"&;,=?\"'`<>(){}|").contains(c); }

// The parameter `key` of a header value ("boundary" of a content type),
// unquoted; empty when absent.
QString HeaderParameter(QStringView value, QLatin1StringView key) {
  for (QStringView part : value.split(QLatin1Char(';'))) {
    part = part.trimmed();
    const qsizetype equals = part.indexOf(QLatin1Char('='));
    if (equals < 0 || part.first(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
    QStringView found = part.mid(equals + 1).trimmed();
    if (found.size() >= 2 && found.startsWith(QLatin1Char('"')) && found.endsWith(QLatin1Char('"')))
      found = found.sliced(1, found.size() - 2);
    return found.toString();
  }
  return {};
}

// One line of a body with its line end, as offsets into the body.
struct Line {
  qsizetype start = 0;
  qsizetype end = 0;  // after the line end
  QStringView text;   // without the line end
};

QList<Line> SplitLines(const QString& text) {
  QList<Line> lines;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r') ++end;
    const QStringView content = QStringView(text).sliced(start, end - start);
    if (end < text.size() && text.at(end) == u'\r') ++end;
    if (end < text.size() && text.at(end) == u'\n') ++end;
    lines.append({start, end, content});
    start = end;
  }
  return lines;
}

}  // namespace

QString WithoutUrlCredentials(const QString& url) {
  QString clean = WithoutUserInfo(url);
  const qsizetype fragment = clean.indexOf(QLatin1Char('#'));
  const qsizetype query = clean.indexOf(QLatin1Char('?'));
  QString tail;
  if (fragment >= 0) {
    tail = QLatin1Char('#') + WithoutSecretPairs(clean.mid(fragment + 1), u"&;");
    clean.truncate(fragment);
  }
  if (query >= 0 && (fragment < 0 || query < fragment))
    clean = clean.left(query + 1) + WithoutSecretPairs(clean.mid(query + 1), u"&;");
  return clean + tail;
}

QString WithoutHeaderCredentials(const QString& headers) {
  QString text = headers;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList kept;
  bool folding = false;  // the lines above continue a credential header
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    if (folding && !line.isEmpty() && IsBlank(line.front()) && !line.trimmed().isEmpty()) continue;
    folding = false;
    const QString name = HeaderName(line);
    if (name.isEmpty() || !IsCredentialName(name)) {
      kept << line;
      continue;
    }
    folding = true;
    kept << (name.compare(QLatin1StringView("authorization"), Qt::CaseInsensitive) == 0
                 ? QStringLiteral("# Authorization: (not saved)")
                 : QStringLiteral("# ") + name + QStringLiteral(": (not saved)"));
  }
  return kept.join(QLatin1Char('\n'));
}

QString WithoutFormCredentials(const QString& body) { return WithoutSecretPairs(body, u"&\r\n"); }

QString WithoutTextCredentials(const QString& text) {
  // Most large bodies hold no pair at all: they are shared, not copied.
  if (!text.contains(QLatin1Char('='))) return text;
  QString clean;
  clean.reserve(text.size());
  qsizetype copied = 0;
  for (qsizetype equals = text.indexOf(QLatin1Char('=')); equals >= 0;
       equals = text.indexOf(QLatin1Char('='), qMax(equals + 1, copied))) {
    qsizetype nameEnd = equals;
    while (nameEnd > copied && IsBlank(text.at(nameEnd - 1))) --nameEnd;
    qsizetype nameStart = nameEnd;
    while (nameStart > copied && !EndsTextName(text.at(nameStart - 1))) --nameStart;
    if (nameStart == nameEnd || !IsCredentialField(QStringView(text).sliced(nameStart, nameEnd - nameStart))) continue;
    qsizetype valueStart = equals + 1;
    while (valueStart < text.size() && IsBlank(text.at(valueStart))) ++valueStart;
    qsizetype valueEnd = valueStart;
    if (valueStart < text.size() && (text.at(valueStart) == u'"' || text.at(valueStart) == u'\'')) {
      // A quoted value runs to its closing quote, or to the end of its line.
      const QChar quote = text.at(valueStart++);
      valueEnd = valueStart;
      while (valueEnd < text.size() && text.at(valueEnd) != quote && text.at(valueEnd) != u'\n' &&
             text.at(valueEnd) != u'\r')
        ++valueEnd;
    } else {
      // Unquoted, it runs to the end of its line or pair: a value that may
      // hold spaces is never cut short.
      while (valueEnd < text.size() && text.at(valueEnd) != u'\n' && text.at(valueEnd) != u'\r' &&
             text.at(valueEnd) != u'&')
        ++valueEnd;
    }
    clean += QStringView(text).sliced(copied, valueStart - copied);
    copied = valueEnd;
  }
  clean += QStringView(text).sliced(copied);
  return clean;
}

std::optional<QString> WithoutMultipartCredentials(const QString& body, QStringView contentType) {
  const QList<Line> lines = SplitLines(body);
  QString boundary = HeaderParameter(contentType, QLatin1StringView("boundary"));
  if (boundary.isEmpty()) {
    for (const Line& line : lines) {
      if (line.text.trimmed().isEmpty()) continue;
      if (line.text.startsWith(QLatin1StringView("--")) && line.text.size() > 2)
        boundary = line.text.mid(2).trimmed().toString();
      break;
    }
  }
  if (boundary.isEmpty()) return std::nullopt;
  const QString open = QStringLiteral("--") + boundary;
  const QString close = open + QStringLiteral("--");
  const auto delimiter = [&](const Line& line) {
    const QStringView text = line.text.trimmed();
    return text == open || text == close;
  };
  QString clean;
  clean.reserve(body.size());
  bool seen = false;
  for (qsizetype i = 0; i < lines.size();) {
    const Line& line = lines.at(i);
    clean += QStringView(body).sliced(line.start, line.end - line.start);
    ++i;
    if (!delimiter(line)) continue;
    seen = true;
    if (line.text.trimmed() == close) continue;
    // The part's headers, up to a blank line.
    QString name;
    while (i < lines.size() && !delimiter(lines.at(i)) && !lines.at(i).text.trimmed().isEmpty()) {
      const QStringView header = lines.at(i).text;
      const qsizetype colon = header.indexOf(QLatin1Char(':'));
      if (colon > 0 &&
          header.first(colon).trimmed().compare(QLatin1StringView("content-disposition"), Qt::CaseInsensitive) == 0)
        name = HeaderParameter(header.mid(colon + 1), QLatin1StringView("name"));
      clean += QStringView(body).sliced(lines.at(i).start, lines.at(i).end - lines.at(i).start);
      ++i;
    }
    if (i >= lines.size() || delimiter(lines.at(i))) continue;
    // The blank line, then the content up to the next boundary; the line
    // end just before the boundary belongs to the boundary.
    clean += QStringView(body).sliced(lines.at(i).start, lines.at(i).end - lines.at(i).start);
    ++i;
    qsizetype next = i;
    while (next < lines.size() && !delimiter(lines.at(next))) ++next;
    if (!name.isEmpty() && IsCredentialName(name)) {
      if (next > i && next < lines.size()) {
        const Line& last = lines.at(next - 1);
        clean += QStringView(body).sliced(last.start + last.text.size(), last.end - last.start - last.text.size());
      }
      i = next;
    }
  }
  if (!seen) return std::nullopt;
  return clean;
}

}  // namespace Credentials
