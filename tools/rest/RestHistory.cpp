#include "tools/rest/RestHistory.h"

#include "base/CodePoints.h"
#include "tools/rest/Credentials.h"

#include <QJsonDocument>
#include <QUrl>

namespace RestHistory {

namespace {

// Header lines that carry credentials become comment lines. The name is
// compared trimmed and in any letter case, so "  AUTHORIZATION :x" goes
// too; so do lines already turned off with "#", which may still hold a
// secret.
QString CleanHeaders(QString headers) {
  headers.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  headers.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = headers.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    QStringView header = QStringView(line).trimmed();
    while (header.startsWith(QLatin1Char('#'))) header = header.mid(1).trimmed();
    const qsizetype colon = header.indexOf(QLatin1Char(':'));
    if (colon < 1) continue;
    const QString name = header.left(colon).trimmed().toString();
    if (!Credentials::IsCredentialName(name)) continue;
    line = name.compare(QLatin1StringView("authorization"), Qt::CaseInsensitive) == 0
               ? QString::fromLatin1(kRemovedHeader)
               : QStringLiteral("# ") + name + QStringLiteral(": (not saved)");
  }
  return lines.join(QLatin1Char('\n'));
}

// The body as it is sent (the view's document, CR LF pairs included), at
// most kBodyLimit bytes of UTF-8, never cutting a character in two.
QString CleanBody(QString body) {
  if (body.size() <= kBodyLimit / 3) return body;
  const QByteArray bytes = body.toUtf8();
  const QLatin1StringView cut(kBodyCut);
  // Already cut when an entry was stored.
  if (bytes.size() <= kBodyLimit + cut.size() && body.endsWith(cut)) return body;
  if (bytes.size() <= kBodyLimit) return body;
  qsizetype end = kBodyLimit;
  while (end > 0 && (static_cast<uchar>(bytes[end]) & 0xC0) == 0x80) --end;
  return QString::fromUtf8(bytes.left(end)) + QLatin1StringView(kBodyCut);
}

// A form body's fields are as secret as a URL's parameters: a body of the
// form kind, or one that goes out with the form's content type.
bool IsFormBody(const QJsonObject& record) {
  if (record.value(QStringLiteral("bodyType")).toInteger() == RestSpec::BodyForm) return true;
  RestSpec headers;
  headers.Headers = record.value(QStringLiteral("headers")).toString();
  return headers.HeaderValue(QStringLiteral("Content-Type"))
      .contains(QLatin1StringView("x-www-form-urlencoded"), Qt::CaseInsensitive);
}

// A JSON body keeps its shape with its secrets emptied; it is cleaned
// before it is cut, as a cut body is no longer JSON. Text that is not
// strict JSON stays as written.
QString WithoutJsonSecrets(QString body) {
  const QStringView start = QStringView(body).trimmed();
  if (!start.startsWith(QLatin1Char('{')) && !start.startsWith(QLatin1Char('['))) return body;
  std::optional<QString> clean = Credentials::WithoutJsonCredentials(body);
  return clean ? std::move(*clean) : body;
}

QJsonObject Clean(QJsonObject record) {
  QString body = record.value(QStringLiteral("body")).toString();
  body = IsFormBody(record) ? Credentials::WithoutFormCredentials(body) : WithoutJsonSecrets(std::move(body));
  record.insert(QStringLiteral("authPass"), QString());
  record.insert(QStringLiteral("authToken"), QString());
  record.insert(QStringLiteral("headers"), CleanHeaders(record.value(QStringLiteral("headers")).toString()));
  record.insert(QStringLiteral("url"), Credentials::WithoutCredentials(record.value(QStringLiteral("url")).toString()));
  record.insert(QStringLiteral("body"), CleanBody(body));
  return record;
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

QJsonObject Record(const RestSpec& spec) { return Clean(spec.ToDictionary()); }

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
  for (qsizetype i = history.size() - 1; i >= 0; --i) {
    const QJsonObject entry = Clean(history.at(i).toObject());
    if (SameRequest(entry, record))
      history.removeAt(i);
    else
      history.replace(i, entry);
  }
  history.prepend(record);
  while (history.size() > kLimit) history.removeLast();
  return QString::fromUtf8(QJsonDocument(history).toJson(QJsonDocument::Compact));
}

QString RowText(const QJsonObject& entry) {
  const QString text = entry.value(QStringLiteral("method")).toString(QStringLiteral("GET")) + QStringLiteral("  ") +
                       entry.value(QStringLiteral("url")).toString();
  // Counted in characters, so an emoji is never cut in half.
  return CodePoints::Count(text) > 60 ? CodePoints::Mid(text, 0, 59) + QChar(0x2026) : text;
}

}  // namespace RestHistory
