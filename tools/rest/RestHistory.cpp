#include "tools/rest/RestHistory.h"

#include "base/CodePoints.h"
#include "tools/rest/CredentialJson.h"
#include "tools/rest/CredentialSyntax.h"
#include "tools/rest/CredentialXml.h"
#include "tools/security/Digests.h"

#include <QJsonDocument>
#include <QRandomGenerator>

#include <optional>

namespace RestHistory {

namespace {

// Cleaning stops once the clean body is longer than this: it is then cut at
// kBodyLimit bytes, and what lies beyond the cut is never stored.
constexpr qsizetype kCleanLimit = kBodyLimit + sizeof(kBodyCut);

// The bytes of UTF-8 the UTF-16 unit at `at` takes: each half of a
// surrogate pair 2, a lone one 3 (as the replacement character).
qsizetype Utf8Bytes(QStringView text, qsizetype at) {
  const char16_t u = text.at(at).unicode();
  if (u < 0x80) return 1;
  if (u < 0x800) return 2;
  if (QChar::isHighSurrogate(u)) return at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 3;
  if (QChar::isLowSurrogate(u)) return at > 0 && text.at(at - 1).isHighSurrogate() ? 2 : 3;
  return 3;
}

// The start of `text` that fits in `limit` bytes of UTF-8, never cutting a
// character in two; the whole text when it fits.
QString BodyPrefix(const QString& text, qsizetype limit = kBodyLimit) {
  qsizetype bytes = 0;
  qsizetype end = 0;
  for (; end < text.size(); ++end) {
    bytes += Utf8Bytes(text, end);
    if (bytes > limit) break;
  }
  if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate()) --end;
  return text.left(end);
}

// The kinds whose body is sent as it is written, as plain text.
bool IsTextKind(qint64 bodyType) {
  return bodyType != RestSpec::BodyJson && bodyType != RestSpec::BodyForm && bodyType != RestSpec::BodyNone;
}

// A clean text that may be longer than kBodyLimit bytes, as it is kept
// before kBodyCut: whole when it fits, else its first bytes cleaned again
// as text that ends at a cut. That cleaning may lengthen what it reads (a
// short value written without quotes becomes "..."): the cut then moves
// back until the clean part fits too, so that it is what cleaning it
// again gives.
QString CutToFit(const QString& kept) {
  // Each round moves the cut back by what the clean part passed the bound
  // by, and by a few dozen bytes at least, so few rounds are ever read.
  constexpr qsizetype kLeastStep = 64;
  qsizetype limit = kBodyLimit;
  while (true) {
    const QString prefix = BodyPrefix(kept, limit);
    if (prefix.size() == kept.size()) return kept;
    const QString clean = Credentials::WithoutCutTextCredentials(prefix);
    const qsizetype over = clean.toUtf8().size() - kBodyLimit;
    if (over <= 0) return clean;
    limit -= qMax(over, kLeastStep);
  }
}

// How far past the cut a free text is read: a body of many megabytes costs
// what one of this size does. What lies further is taken to change nothing
// of what is kept (a Secret manifest's kind or an exchange's end a
// megabyte after a value is not looked for).
constexpr qsizetype kReadPastCut = 1 << 20;

// Free text cleaned as WithoutTextCredentials does, read whole; or, when
// it runs on more than kReadPastCut past the cut, read up to there as a
// text cut there (a token or key block running on goes up to that cut),
// then cut to fit and marked as cut.
QString WithoutTextSecrets(const QString& body) {
  qsizetype end = kCleanLimit + kReadPastCut;
  if (body.size() <= end) return Credentials::WithoutTextCredentials(body, kCleanLimit);
  if (body.at(end - 1).isHighSurrogate() && body.at(end).isLowSurrogate()) --end;
  return CutToFit(Credentials::WithoutCutTextCredentials(body.left(end))) + QLatin1StringView(kBodyCut);
}

// The body with its credentials taken out by the syntax it is written in:
// multipart by its content type, JSON (strict or written by hand, after
// comments too) and XML by what it is, whatever its kind, then a form body
// by its content type or kind, and any other text by its name=value pairs.
// A body that is JSON or XML (or a multipart body) but cannot be read as
// such is not kept, as its secrets could not be found, unless it is of the
// text kind: then it is read as text. Cleaning may stop past kCleanLimit.
std::optional<QString> WithoutBodySecrets(const QString& body, qint64 bodyType, const QString& contentType) {
  QStringView start = QStringView(body).trimmed();
  while (start.startsWith(QChar(0xFEFF))) start = start.mid(1).trimmed();
  std::optional<QString> clean;
  if (contentType.contains(QLatin1StringView("multipart/"), Qt::CaseInsensitive))
    clean = Credentials::WithoutMultipartCredentials(body, contentType, kCleanLimit);
  else if (Credentials::OpensJson(body))
    clean = Credentials::WithoutNearJsonCredentials(body, kCleanLimit);
  else if (start.startsWith(QLatin1Char('<')))
    clean = Credentials::WithoutXmlCredentials(body, kCleanLimit);
  else if (bodyType == RestSpec::BodyForm ||
           contentType.contains(QLatin1StringView("x-www-form-urlencoded"), Qt::CaseInsensitive))
    clean = Credentials::WithoutFormCredentials(body, kCleanLimit);
  else
    clean = WithoutTextSecrets(body);
  if (!clean && IsTextKind(bodyType)) clean = WithoutTextSecrets(body);
  return clean;
}

// The body as it is stored: cleaned by its syntax and kept whole when that
// fits in kBodyLimit bytes. Otherwise its first kBodyLimit bytes are kept,
// cleaned again as text that ends at a cut (whatever its syntax was, as a
// part of it can no longer be read so: a token or a key block the cut ran
// through goes up to the cut), and kBodyCut follows them, whatever they
// hold. A body that ends with kBodyCut (a stored entry restored and sent
// again) is such a part already and is cleaned so again, which changes
// nothing. Nothing when the body cannot be stored.
std::optional<QString> StoredBody(const QString& body, qint64 bodyType, const QString& contentType) {
  const QLatin1StringView marker(kBodyCut);
  QString kept;
  if (body.endsWith(marker)) {
    kept = Credentials::WithoutCutTextCredentials(body.chopped(marker.size()));
  } else {
    std::optional<QString> clean = WithoutBodySecrets(body, bodyType, contentType);
    if (!clean) return std::nullopt;
    // (A clean body that ends as a cut one would read as one when sent
    // again: it is stored as one.)
    if (!clean->endsWith(marker) && BodyPrefix(*clean).size() == clean->size()) return clean;
    kept = clean->endsWith(marker) ? Credentials::WithoutCutTextCredentials(clean->chopped(marker.size()))
                                   : std::move(*clean);
  }
  return CutToFit(kept) + marker;
}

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

// The bytes the UTF-16 unit at `at` takes in compact JSON: escaped when it
// must be, UTF-8 otherwise. Each half of a surrogate pair takes 2; a lone
// one is written as a six-byte escape, and so is U+FEFF (see Written).
qsizetype JsonBytes(QStringView text, qsizetype at) {
  const QChar c = text.at(at);
  const char16_t u = c.unicode();
  if (u < 0x20) return QStringView(u"\b\f\n\r\t").contains(c) ? 2 : 6;
  if (u == u'"' || u == u'\\') return 2;
  if (u < 0x80) return 1;
  if (u < 0x800) return 2;
  if (c.isHighSurrogate()) return at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 6;
  if (c.isLowSurrogate()) return at > 0 && text.at(at - 1).isHighSurrogate() ? 2 : 6;
  return u == 0xFEFF ? 6 : 3;
}

// `text` cut where its JSON form would pass `limit` bytes with `marker`
// after it, never inside a character; `preferLine` cuts after a line end
// when there is one.
QString CutToJson(const QString& text, qsizetype limit, const QString& marker, bool preferLine) {
  qsizetype bytes = 0;
  qsizetype end = 0;
  for (; end < text.size(); ++end) {
    bytes += JsonBytes(text, end);
    if (bytes > limit) break;
  }
  if (end == text.size()) return text;
  qsizetype room = limit;
  for (qsizetype i = 0; i < marker.size(); ++i) room -= JsonBytes(marker, i);
  for (bytes = 0, end = 0; end < text.size(); ++end) {
    bytes += JsonBytes(text, end);
    if (bytes > room) break;
  }
  if (end > 0 && text.at(end - 1).isHighSurrogate()) --end;
  if (preferLine) {
    const qsizetype line = text.lastIndexOf(QLatin1Char('\n'), end - 1);
    if (line > 0) end = line;
  }
  return text.left(end) + marker;
}

// A text that was cut when it was stored is cleaned without its marker,
// which then ends it again.
QString CleanCut(const QString& text, const QString& marker, qsizetype limit, bool preferLine,
                 QString (*clean)(const QString&)) {
  if (text.endsWith(marker)) return CutToJson(clean(text.chopped(marker.size())) + marker, limit, marker, preferLine);
  return CutToJson(clean(text), limit, marker, preferLine);
}

// A URL cleaned and cut as CleanCut does; one far longer than is kept is
// first cut where cleaning its start is cleaning the start of the whole,
// so a huge URL (a data: address) costs no more than what is kept.
QString CleanCutUrl(const QString& url) {
  const QString marker = QString::fromLatin1(kUrlCut);
  const qsizetype cut = url.size() > 4 * kUrlLimit ? Credentials::SafeUrlCut(url, 4 * kUrlLimit) : -1;
  if (cut < 0) return CleanCut(url, marker, kUrlLimit, false, Credentials::WithoutUrlCredentials);
  return CutToJson(Credentials::WithoutUrlCredentials(url.left(cut)) + marker, kUrlLimit, marker, false);
}

// The members of a request record besides its URL, headers and body (which
// are cleaned apart); every other member of a stored entry is left out.
const char* const kOtherKeys[] = {"method",    "bodyType", "authKind", "authUser", "authPass",
                                  "authToken", "follow",   "verify",   "timeout",  kBodyTagKey};

// `record` with the other fields given in their cleaned form, each text
// bounded.
QJsonObject Cleaned(const QJsonObject& record, const QString& url, const QString& headers, const QString& body,
                    qint64 bodyType) {
  RestSpec request;
  request.Headers = headers;
  // A body that was not saved stays so, with the tag it was stored with.
  const std::optional<QString> kept =
      IsUnsavedBody(body) ? std::optional<QString>(body)
                          : StoredBody(body, bodyType, request.HeaderValue(QStringLiteral("Content-Type")));
  QJsonObject entry;
  for (const char* key : kOtherKeys) {
    const QJsonValue value = record.value(QLatin1StringView(key));
    if (value.isString())
      entry.insert(QLatin1StringView(key), CutToJson(value.toString(), kFieldLimit, QString(QChar(0x2026)), false));
    else if (value.isBool() || value.isDouble())
      entry.insert(QLatin1StringView(key), value);
  }
  entry.insert(QStringLiteral("authPass"), QString());
  entry.insert(QStringLiteral("authToken"), QString());
  entry.insert(QStringLiteral("headers"), CleanCut(headers, QString::fromLatin1(kHeadersCut), kHeadersLimit, true,
                                                   Credentials::WithoutHeaderCredentials));
  entry.insert(QStringLiteral("url"), CleanCutUrl(url));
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
