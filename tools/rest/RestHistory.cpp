#include "tools/rest/RestHistory.h"

#include "base/CodePoints.h"

#include <QJsonDocument>
#include <QUrl>

namespace RestHistory {

namespace {

// Header lines that carry credentials; each becomes a comment line. The
// name is compared trimmed and in any letter case, so "  AUTHORIZATION :x"
// goes too.
bool IsSecretHeader(const QString& line) {
  const qsizetype colon = line.indexOf(QLatin1Char(':'));
  if (colon < 0) return false;
  const QString name = line.left(colon).trimmed().toLower();
  return name == QLatin1StringView("authorization") || name == QLatin1StringView("proxy-authorization") ||
         name == QLatin1StringView("cookie");
}

QString CleanHeaders(QString headers) {
  headers.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  headers.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = headers.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (!IsSecretHeader(line)) continue;
    const QString name = line.left(line.indexOf(QLatin1Char(':'))).trimmed();
    line = name.compare(QLatin1StringView("authorization"), Qt::CaseInsensitive) == 0
               ? QString::fromLatin1(kRemovedHeader)
               : QStringLiteral("# ") + name + QStringLiteral(": (not saved)");
  }
  return lines.join(QLatin1Char('\n'));
}

// "user:pass@" before the host of a URL with or without a scheme.
QString CleanUrl(const QString& url) {
  const qsizetype schemeEnd = url.indexOf(QLatin1StringView("://"));
  const qsizetype hostStart = schemeEnd >= 1 ? schemeEnd + 3 : 0;
  qsizetype hostEnd = url.size();
  for (QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
    const qsizetype at = url.indexOf(stop, hostStart);
    if (at >= 0 && at < hostEnd) hostEnd = at;
  }
  const qsizetype at = url.lastIndexOf(QLatin1Char('@'), hostEnd - 1);
  if (at < hostStart || hostEnd == hostStart) return url;
  return url.left(hostStart) + url.mid(at + 1);
}

bool SameRequest(const QJsonObject& entry, const QJsonObject& record) {
  for (const char* key : {"method", "url", "body"}) {
    const QString a = entry.value(QLatin1StringView(key)).toString();
    const QString b = record.value(QLatin1StringView(key)).toString();
    if (a.compare(b, Qt::CaseInsensitive) != 0) return false;
  }
  return true;
}

}  // namespace

QJsonObject Record(const RestSpec& spec) {
  QJsonObject record = spec.ToDictionary();
  record.insert(QStringLiteral("authPass"), QString());
  record.insert(QStringLiteral("authToken"), QString());
  record.insert(QStringLiteral("headers"), CleanHeaders(spec.Headers));
  record.insert(QStringLiteral("url"), CleanUrl(spec.Url));
  // The body as it is sent: the view's document, CR LF pairs included.
  record.insert(QStringLiteral("body"), spec.Body);
  return record;
}

QJsonArray Load(const QString& stored) {
  if (stored.isEmpty()) return {};
  const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8());
  if (!document.isArray()) return {};
  QJsonArray entries;
  for (const QJsonValue& value : document.array())
    if (value.isObject()) entries.append(value);
  return entries;
}

QString Add(const QString& stored, const RestSpec& spec) {
  const QJsonObject record = Record(spec);
  QJsonArray history = Load(stored);
  for (qsizetype i = history.size() - 1; i >= 0; --i)
    if (SameRequest(history.at(i).toObject(), record)) history.removeAt(i);
  history.prepend(record);
  while (history.size() > kLimit) history.removeLast();
  return QString::fromUtf8(QJsonDocument(history).toJson(QJsonDocument::Compact));
}

QString RowText(const QJsonObject& entry) {
  const QString text =
      entry.value(QStringLiteral("method")).toString(QStringLiteral("GET")) + QStringLiteral("  ") +
      entry.value(QStringLiteral("url")).toString();
  // Counted in characters, so an emoji is never cut in half.
  return CodePoints::Count(text) > 60 ? CodePoints::Mid(text, 0, 59) + QChar(0x2026) : text;
}

}  // namespace RestHistory
