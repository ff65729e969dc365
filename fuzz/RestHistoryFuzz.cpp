// The REST Client's stored history on arbitrary text, and requests added to
// it. Loading keeps only objects; a record becomes a request or fails with
// the request's own exception, and a request's record reads back as the
// same request. Adding a request puts its record first, keeps at most 25
// entries, writes no password or token, and adding it again changes
// nothing: cleaning a stored entry twice is cleaning it once. Every entry
// stays within its size limit. A menu row is at most 60 characters.
//
// A JSON body's cleaning keeps the body's shape: Qt's reader finds the same
// members and kinds of value before and after, and cleaning it again
// changes nothing. The body set under a credential's name (as a member's
// value and as an element of its list) is stored with no value left in it.
//
// What is stored, read back and added again is the same single entry, for
// any text a request can hold (U+FEFF, control characters, lone
// surrogates), and the stored text keeps every entry within its bound as
// it is written.
//
// A body longer than the history keeps is cut where its clean text passes
// the bound, and the part kept always ends with the marker, whatever it
// held: the fuzzed body is sent with notes before it, so that the cut
// falls inside it or just after it, as text, in a JSON string or as a
// JSON value, and the stored entry, restored and sent again, stays the
// same.
//
// The request as stored is the one sent with marks in place of pieces of
// it, each written by a pass that read the text as sent (or its start,
// when it is cut), never what a pass kept; the writer refuses nothing.
//
// Input: the stored text; the same text cut at U+0001 gives the method,
// URL, headers, body, password and token of a request to add, in which
// U+0002 and U+0003 stand for a lone high and a lone low surrogate (UTF-8
// cannot carry them).

#include "base/CodePoints.h"
#include "fuzz/FuzzCheck.h"
#include "tests/support/KeptText.h"
#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/WrittenValues.h"
#include "tools/rest/RestHistory.h"
#include "tools/rest/RestSpec.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// The members and kinds of value of a JSON value, without the values.
QString ShapeOf(const QJsonValue& value) {
  if (value.isObject()) {
    QString shape = QStringLiteral("{");
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
      shape += it.key() + QLatin1Char(':') + ShapeOf(*it) + QLatin1Char(',');
    return shape + QLatin1Char('}');
  }
  if (value.isArray()) {
    QString shape = QStringLiteral("[");
    for (const QJsonValue& element : value.toArray()) shape += ShapeOf(element) + QLatin1Char(',');
    return shape + QLatin1Char(']');
  }
  return QString::number(int(value.type()));
}

void CheckJsonCleaning(const QString& body) {
  const std::optional<QString> clean = Credentials::WithoutJsonCredentials(body);
  if (!clean) return;
  FUZZ_CHECK(Credentials::WithoutJsonCredentials(*clean) == clean);
  QJsonParseError before, after;
  const QJsonDocument original = QJsonDocument::fromJson(body.toUtf8(), &before);
  const QJsonDocument cleaned = QJsonDocument::fromJson(clean->toUtf8(), &after);
  // (A number Qt cannot hold may be refused before and read after, as 0.)
  if (before.error == QJsonParseError::NoError && after.error == QJsonParseError::NoError) {
    const auto root = [](const QJsonDocument& document) {
      return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    };
    FUZZ_CHECK_EQUAL(ShapeOf(root(cleaned)), ShapeOf(root(original)));
  }
}

// Every string and number in a JSON value is empty, but for a member that
// describes a credential (a measure, a type).
bool AllBlank(const QJsonValue& value, const QString& name = {}) {
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    // A pair named for how the credential is sent ({"key": "in", ...}).
    bool authParameter = false;
    for (auto it = object.begin(); it != object.end(); ++it)
      if (Credentials::NamesThePair(it.key()) && it->isString() && Credentials::IsAuthParameter(it->toString()))
        authParameter = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (it->isDouble() && Credentials::DescribesCredential(it.key(), Credentials::Scalar::Number)) continue;
      if (it->isString() && Credentials::DescribesCredential(it.key(), Credentials::Scalar::Text)) continue;
      if (Credentials::IsPackageList(name)) continue;
      if (authParameter && Credentials::HoldsThePairValue(it.key())) continue;
      // A member whose own name says what else it is.
      if (Credentials::SaysWhatElseItIs(it.key(), it->isString() ? Credentials::Scalar::Text
                                                  : it->isObject() || it->isArray()
                                                      ? std::optional<Credentials::Scalar>()
                                                      : Credentials::Scalar::Number))
        continue;
      if (!AllBlank(*it, it.key())) return false;
    }
    return true;
  }
  if (value.isArray()) {
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(),
                       [&name](const QJsonValue& element) { return AllBlank(element, name); });
  }
  // A reference or a placeholder, a switch or a duration its name
  // describes, and a pair's name, are no secrets.
  if (value.isString())
    return value.toString().isEmpty() || !WrittenValues::IsWritten(value.toString(), {}) ||
           Credentials::KeptAsData(name, value.toString()) || Credentials::NamesThePair(name);
  if (value.isDouble()) return value.toDouble() == 0;
  return true;
}

// The body under a credential's name, stored: nothing of it stays.
void CheckUnderCredential(const QString& body) {
  // Only a body that is one JSON value stays under the name: `"a", "b": 1`
  // would close it and add a member of its own.
  QJsonParseError alone;
  const QJsonDocument list = QJsonDocument::fromJson((QLatin1Char('[') + body + QLatin1Char(']')).toUtf8(), &alone);
  if (alone.error != QJsonParseError::NoError || list.array().size() != 1) return;
  for (const QString& wrapped : {QStringLiteral("{\"token\":") + body + QStringLiteral("}"),
                                 QStringLiteral("{\"secrets\":[1,") + body + QStringLiteral("]}")}) {
    QJsonParseError error;
    if (QJsonDocument::fromJson(wrapped.toUtf8(), &error).isNull()) continue;
    RestSpec spec;
    spec.Method = QStringLiteral("POST");
    spec.Body = wrapped;
    const QString stored = RestHistory::Record(spec).value(QStringLiteral("body")).toString();
    if (stored.endsWith(QLatin1StringView(RestHistory::kBodyCut)) || stored == RestHistory::kBodyNotSaved) continue;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &error);
    FUZZ_CHECK(document.isObject());
    FUZZ_CHECK(AllBlank(document.object()));
  }
}

// The bytes of UTF-8 a text takes.
qsizetype Utf8Size(const QString& text) { return text.toUtf8().size(); }

// `body` sent as the part of a larger one that the cut at the bound runs
// through: notes before it, more after it, as text and in JSON.
void CheckCutBody(const QString& body, std::size_t variant) {
  const QString cut = QString::fromLatin1(RestHistory::kBodyCut);
  // The cut falls at a place in the body that its own length chooses.
  const qsizetype inside = body.isEmpty() ? 0 : qsizetype(body.size() * 37 % 101) * body.size() / 101;
  const QString notes = QString(RestHistory::kBodyLimit - qMin<qsizetype>(inside, RestHistory::kBodyLimit - 16), u'n');
  const QString tail = QStringLiteral("tail ").repeated(60);
  QString escaped = body;
  escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
  const std::pair<QString, qint64> bodies[] = {
      {notes + body + QLatin1Char('\n') + tail, RestSpec::BodyText},
      {QStringLiteral("{\"notes\":\"") + notes + escaped + QStringLiteral("\",\"tail\":\"") + tail +
           QStringLiteral("\"}"),
       RestSpec::BodyJson},
      {QStringLiteral("[\"") + notes + QStringLiteral("\",") + body + QStringLiteral(",\"") + tail +
           QStringLiteral("\"]"),
       RestSpec::BodyJson},
  };
  {
    const auto& [sent, kind] = bodies[variant % std::size(bodies)];
    RestSpec spec;
    spec.Method = QStringLiteral("POST");
    spec.Url = QStringLiteral("https://h.test/notes");
    spec.Body = sent;
    spec.BodyType = kind;
    const QString once = RestHistory::Add(QString(), spec);
    const QString stored = RestHistory::Load(once).at(0).toObject().value(QStringLiteral("body")).toString();
    if (stored != QLatin1StringView(RestHistory::kBodyNotSaved)) {
      // Kept whole within the bound, or cut and marked.
      const bool marked = stored.endsWith(cut);
      FUZZ_CHECK(Utf8Size(marked ? stored.chopped(cut.size()) : stored) <= RestHistory::kBodyLimit);
      // A text body whose whole clean text passes the bound is cut, and
      // marked.
      const QString whole = Credentials::WithoutTextCredentials(sent);
      if (kind == RestSpec::BodyText && Utf8Size(whole) > RestHistory::kBodyLimit) FUZZ_CHECK(marked);
    }
    // (Sending it again once tells: what is stored the same is sent again
    // the same.)
    const QString again = RestHistory::Add(once, RestSpec::FromDictionary(RestHistory::Load(once).at(0).toObject()));
    FUZZ_CHECK_EQUAL(again, once);
  }
}

void CheckEntry(const QJsonObject& entry) {
  FUZZ_CHECK(CodePoints::Count(RestHistory::RowText(entry)) <= 60);
  try {
    const RestSpec spec = RestSpec::FromDictionary(entry);
    FUZZ_CHECK(RestSpec::FromDictionary(spec.ToDictionary()) == spec);
  } catch (const RestSpecException& fault) {
    FUZZ_CHECK(!fault.Message().isEmpty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString stored = QString::fromUtf8(FuzzBytes(data, size));
  const QJsonArray entries = RestHistory::Load(stored);
  for (const QJsonValue& entry : entries) {
    FUZZ_CHECK(entry.isObject());
    CheckEntry(entry.toObject());
  }

  QString request = stored;
  request.replace(QChar(2), QChar(0xD800)).replace(QChar(3), QChar(0xDC00));
  const QStringList parts = request.split(QChar(1));
  RestSpec spec;
  spec.Method = parts.value(0, QStringLiteral("GET"));
  spec.Url = parts.value(1);
  spec.Headers = parts.value(2);
  spec.Body = parts.value(3);
  spec.AuthPass = parts.value(4);
  spec.AuthToken = parts.value(5);
  spec.AuthKind = parts.size() % 3;
  CheckJsonCleaning(spec.Body);
  CheckUnderCredential(spec.Body);
  // (Bodies near the bound take some milliseconds to clean: they are
  // checked for one input in sixteen, in one of their three forms that the
  // input's size picks, so the target explores hundreds a second.)
  if (FuzzRarely(data, size, 16)) CheckCutBody(spec.Body, size);
  // The request as stored is the one sent with marks in place of some of
  // its pieces, written by passes that each read the text as sent (or its
  // start, when it is cut), never a text a pass kept; the writer refuses
  // nothing a reader proposes.
  QJsonObject record;
  {
    Redactions::Trace trace;
    const qsizetype refused = Redactions::Refused();
    record = RestHistory::Record(spec);
    FUZZ_CHECK(Redactions::Refused() == refused);
    FUZZ_CHECK_EQUAL(KeptText::CheckPasses(trace.Passes()), QString());
    const QString body = record.value(QStringLiteral("body")).toString();
    const QString cut = QString::fromLatin1(RestHistory::kBodyCut);
    const bool readAsSent = std::any_of(trace.Passes().begin(), trace.Passes().end(), [&](const Redactions::Pass& p) {
      return (p.before == spec.Body && p.after == body) ||
             (body.endsWith(cut) && spec.Body.startsWith(p.before) && p.after + cut == body);
    });
    if (!RestHistory::IsUnsavedBody(body) && body != spec.Body) FUZZ_CHECK(readAsSent);
    for (const Redactions::Pass& pass : trace.Passes()) FUZZ_CHECK(pass.changes.empty() || pass.before != body);
  }
  const QString once = RestHistory::Add(stored, spec);
  const QJsonArray history = RestHistory::Load(once);
  FUZZ_CHECK(!history.isEmpty() && history.size() <= RestHistory::kLimit);
  FUZZ_CHECK(history.first().toObject() == record);
  for (const QJsonValue& entry : history) {
    const QJsonObject kept = entry.toObject();
    FUZZ_CHECK(kept.value(QStringLiteral("authPass")).toString().isEmpty());
    FUZZ_CHECK(kept.value(QStringLiteral("authToken")).toString().isEmpty());
    // However large the request, its entry stays within its share of the
    // settings file.
    FUZZ_CHECK(QJsonDocument(QJsonArray{kept}).toJson(QJsonDocument::Compact).size() - 2 <= RestHistory::kEntryLimit);
    CheckEntry(kept);
  }
  FUZZ_CHECK_EQUAL(RestHistory::Add(once, spec), once);
  // The entry as the view restores it, sent again.
  const RestSpec restored = RestSpec::FromDictionary(history.first().toObject());
  FUZZ_CHECK_EQUAL(RestHistory::Add(once, restored), once);
  // Every entry within its bound as the settings file holds it.
  const QJsonArray written = RestHistory::Load(once);
  FUZZ_CHECK(written.size() == history.size());
  for (const QJsonValue& entry : written)
    FUZZ_CHECK(QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact).size() - 2 <= RestHistory::kEntryLimit);
  return 0;
}
