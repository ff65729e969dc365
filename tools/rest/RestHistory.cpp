#include "tools/rest/RestHistory.h"

#include "base/CodePoints.h"
#include "tools/rest/CredentialJson.h"
#include "tools/rest/CredentialSyntax.h"
#include "tools/rest/CredentialXml.h"

#include <QJsonDocument>
#include <QUrl>

namespace RestHistory {

namespace {

// The body as it is sent (the view's document, CR LF pairs included), at
// most kBodyLimit bytes of UTF-8, never cutting a character in two.
QString CutBody(QString body) {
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

// The body with its credentials taken out by the syntax it is written in:
// JSON (strict or written by hand) and XML by what it begins with, whatever
// its kind, then a multipart or form body by its content type or kind, and
// any other text by its name=value pairs. A body that begins as JSON or XML
// but cannot be read as such is not kept: its secrets could not be found.
// A body cut when it was stored is no longer whole: what can still be read
// of it is cleaned, then its name=value pairs.
QString WithoutBodySecrets(const QString& body, qint64 bodyType, const QString& contentType) {
  QStringView start = QStringView(body).trimmed();
  if (start.startsWith(QChar(0xFEFF))) start = start.mid(1).trimmed();
  std::optional<QString> clean;
  if (contentType.contains(QLatin1StringView("multipart/"), Qt::CaseInsensitive))
    clean = Credentials::WithoutMultipartCredentials(body, contentType);
  else if (start.startsWith(QLatin1Char('{')) || start.startsWith(QLatin1Char('[')))
    clean = Credentials::WithoutNearJsonCredentials(body);
  else if (start.startsWith(QLatin1Char('<')))
    clean = Credentials::WithoutXmlCredentials(body);
  else if (bodyType == RestSpec::BodyForm ||
           contentType.contains(QLatin1StringView("x-www-form-urlencoded"), Qt::CaseInsensitive))
    clean = Credentials::WithoutFormCredentials(body);
  else
    clean = Credentials::WithoutTextCredentials(body);
  if (body.endsWith(QLatin1StringView(kBodyCut))) return Credentials::WithoutTextCredentials(clean.value_or(body));
  return clean ? std::move(*clean) : QString::fromLatin1(kBodyNotSaved);
}

// The body cleaned, then cut; a cut body also loses its name=value pairs
// at once, as it will each time the stored entry is cleaned again.
QString StoredBody(const QString& body, qint64 bodyType, const QString& contentType) {
  const QString clean = WithoutBodySecrets(body, bodyType, contentType);
  const QString kept = CutBody(clean);
  return kept.endsWith(QLatin1StringView(kBodyCut)) ? Credentials::WithoutTextCredentials(kept) : kept;
}

QJsonObject Clean(QJsonObject record) {
  const QString headers = record.value(QStringLiteral("headers")).toString();
  RestSpec request;
  request.Headers = headers;
  const QString body =
      StoredBody(record.value(QStringLiteral("body")).toString(), record.value(QStringLiteral("bodyType")).toInteger(),
                 request.HeaderValue(QStringLiteral("Content-Type")));
  record.insert(QStringLiteral("authPass"), QString());
  record.insert(QStringLiteral("authToken"), QString());
  record.insert(QStringLiteral("headers"), Credentials::WithoutHeaderCredentials(headers));
  record.insert(QStringLiteral("url"),
                Credentials::WithoutUrlCredentials(record.value(QStringLiteral("url")).toString()));
  record.insert(QStringLiteral("body"), body);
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
