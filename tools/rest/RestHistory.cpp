#include "tools/rest/RestHistory.h"

#include "base/CodePoints.h"
#include "tools/cleaner/RequestCleaner.h"
#include "tools/security/Digests.h"

#include <QJsonDocument>
#include <QRandomGenerator>

#include <optional>

namespace RestHistory {

namespace {

// A digest of a body that is not stored, keyed with a key of this process
// alone.
QString BodyTag(const QString& body) {
  static const QByteArray key = [] {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes;
  }();
  const QByteArrayView units(reinterpret_cast<const char*>(body.utf16()), body.size() * qsizetype(sizeof(char16_t)));
  return Digests::Hex(Digests::Hmac(Digests::Algorithm::Sha256, key, units).left(16), false);
}

// The members of a request record besides its URL, headers and body (which
// are cleaned apart); every other member of a stored entry is left out.
const char* const kOtherKeys[] = {"method",    "bodyType", "authKind", "authUser", "authPass",
                                  "authToken", "follow",   "verify",   "timeout",  kBodyTagKey};

// `record` with the other fields given in their cleaned form, each text
// bounded.
QJsonObject Cleaned(const QJsonObject& record, const QString& url, const QString& headers, const QString& body,
                    qint64 bodyType) {
  using RequestCleaner::BodyKind;
  const BodyKind kind = bodyType == RestSpec::BodyJson   ? BodyKind::Json
                        : bodyType == RestSpec::BodyForm ? BodyKind::Form
                        : bodyType == RestSpec::BodyNone ? BodyKind::None
                                                         : BodyKind::Text;
  const RequestCleaner::Bounds bounds{kUrlLimit,     QString::fromLatin1(kUrlCut),
                                      kHeadersLimit, QString::fromLatin1(kHeadersCut),
                                      kBodyLimit,    QString::fromLatin1(kBodyCut)};
  RestSpec request;
  request.Headers = headers;
  RequestCleaner::Cleaned clean =
      RequestCleaner::Clean({url, headers, body, kind, request.HeaderValue(QStringLiteral("Content-Type"))}, bounds);
  // A body that was not saved stays so, with the tag it was stored with.
  const std::optional<QString> kept = IsUnsavedBody(body) ? std::optional<QString>(body) : std::move(clean.body);
  QJsonObject entry;
  for (const char* key : kOtherKeys) {
    const QJsonValue value = record.value(QLatin1StringView(key));
    if (value.isString())
      entry.insert(QLatin1StringView(key),
                   RequestCleaner::CutToJson(value.toString(), kFieldLimit, QString(QChar(0x2026)), false));
    else if (value.isBool() || value.isDouble())
      entry.insert(QLatin1StringView(key), value);
  }
  entry.insert(QStringLiteral("authPass"), QString());
  entry.insert(QStringLiteral("authToken"), QString());
  entry.insert(QStringLiteral("headers"), clean.headers);
  entry.insert(QStringLiteral("url"), clean.url);
  entry.insert(QStringLiteral("body"), kept ? *kept : QString::fromLatin1(kBodyNotSaved));
  if (!kept) entry.insert(QLatin1StringView(kBodyTagKey), BodyTag(body));
  return entry;
}

QJsonObject Clean(const QJsonObject& entry) {
  return Cleaned(entry, entry.value(QStringLiteral("url")).toString(),
                 entry.value(QStringLiteral("headers")).toString(), entry.value(QStringLiteral("body")).toString(),
                 entry.value(QStringLiteral("bodyType")).toInteger());
}

// The part of a URL whose letter case means nothing: its scheme and host
// ("HTTPS://API.test" is "https://api.test", and so is "API.test" typed
// without a scheme). A path, a query and a body keep their case: "?q=ABC"
// and "?q=abc" are two requests.
qsizetype CaseFreePrefix(const QString& url) {
  const auto pathStart = [&url](qsizetype from) {
    while (from < url.size() && url[from] != u'/' && url[from] != u'?' && url[from] != u'#') ++from;
    return from;
  };
  // "://" in a query ("a.test/?next=https://b.test") names no scheme.
  const qsizetype scheme = url.indexOf(QLatin1StringView("://"));
  return pathStart(scheme >= 0 && pathStart(0) == scheme + 1 ? scheme + 3 : 0);
}

bool SameUrl(const QString& a, const QString& b) {
  const qsizetype prefix = CaseFreePrefix(a);
  if (prefix != CaseFreePrefix(b)) return false;
  return QStringView(a).left(prefix).compare(QStringView(b).left(prefix), Qt::CaseInsensitive) == 0 &&
         QStringView(a).mid(prefix) == QStringView(b).mid(prefix);
}

bool SameRequest(const QJsonObject& entry, const QJsonObject& record) {
  const auto field = [](const QJsonObject& object, const char* key) {
    return object.value(QLatin1StringView(key)).toString();
  };
  if (field(entry, "method").compare(field(record, "method"), Qt::CaseInsensitive) != 0) return false;
  if (!SameUrl(field(entry, "url"), field(record, "url"))) return false;
  if (field(entry, "body") != field(record, "body")) return false;
  return entry.value(QLatin1StringView(kBodyTagKey)).toString() ==
         record.value(QLatin1StringView(kBodyTagKey)).toString();
}

}  // namespace

bool IsUnsavedBody(const QString& body) { return body == QLatin1StringView(kBodyNotSaved); }

QJsonObject Record(const RestSpec& spec) {
  // The URL, headers and body are cleaned from the request's own text,
  // never copied whole.
  RestSpec fields = spec;
  fields.Url.clear();
  fields.Headers.clear();
  fields.Body.clear();
  return Cleaned(fields.ToDictionary(), spec.Url, spec.Headers, spec.Body, spec.BodyType);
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

QString Add(const QString& stored, const RestSpec& spec, const QJsonObject& restored) {
  QJsonObject record = Record(spec);
  QJsonArray history = Load(stored);
  // A request whose body is the sentence that stands for one not saved was
  // restored from an entry: it is the newest such entry of its method and
  // URL, and keeps that entry's tag.
  if (IsUnsavedBody(record.value(QStringLiteral("body")).toString()) &&
      !record.contains(QLatin1StringView(kBodyTagKey))) {
    for (const QJsonValue& value : history) {
      QJsonObject entry = Clean(value.toObject());
      if (!entry.contains(QLatin1StringView(kBodyTagKey))) continue;
      entry.remove(QLatin1StringView(kBodyTagKey));
      if (!SameRequest(entry, record)) continue;
      record.insert(QLatin1StringView(kBodyTagKey), value.toObject().value(QLatin1StringView(kBodyTagKey)));
      break;
    }
  }
  // The entry the request was restored from without its body, sent again
  // with the body still empty.
  QJsonObject replaced;
  if (IsUnsavedBody(restored.value(QStringLiteral("body")).toString()) && spec.Body.isEmpty()) {
    replaced = Clean(restored);
    QJsonObject unsaved = record;
    unsaved.insert(QStringLiteral("body"), replaced.value(QStringLiteral("body")));
    unsaved.insert(QLatin1StringView(kBodyTagKey), replaced.value(QLatin1StringView(kBodyTagKey)));
    if (!SameRequest(unsaved, replaced)) replaced = {};
  }
  for (qsizetype i = history.size() - 1; i >= 0; --i) {
    const QJsonObject entry = Clean(history.at(i).toObject());
    if (SameRequest(entry, record) || (!replaced.isEmpty() && entry == replaced))
      history.removeAt(i);
    else
      history.replace(i, entry);
  }
  history.prepend(record);
  while (history.size() > kLimit) history.removeLast();
  // Qt's reader drops a U+FEFF that begins a string: it is written escaped,
  // so that every text reads back as it was stored.
  QByteArray written = QJsonDocument(history).toJson(QJsonDocument::Compact);
  written.replace("\xEF\xBB\xBF", "\\ufeff");
  return QString::fromUtf8(written);
}

QString RowText(const QJsonObject& entry) {
  const QString text = entry.value(QStringLiteral("method")).toString(QStringLiteral("GET")) + QStringLiteral("  ") +
                       entry.value(QStringLiteral("url")).toString();
  // Counted in characters, so an emoji is never cut in half.
  return CodePoints::Count(text) > 60 ? CodePoints::Mid(text, 0, 59) + QChar(0x2026) : text;
}

}  // namespace RestHistory
