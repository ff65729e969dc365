// The readers that take credentials out of a request's URL, headers and
// body, on arbitrary text. Each one's result, read again, changes nothing
// (what it keeps of a credential is already empty), and a reader told to
// stop early gives the start of its whole result. Where a second reader
// exists, it checks that no value under a credential name it can read is
// left, at any depth and whatever the shape beneath the name: Qt's JSON
// reader for strict JSON (which also finds the same members and kinds of
// value before and after), Qt's XML reader for XML, a plain split of the
// query, the form and the header lines, and a pattern for name=value text.
// Hand-written JSON gives for strict JSON what the strict reader gives.
// Text that ends where a longer text was cut, cleaned as such, changes no
// more when cleaned so again. Every change any reader makes puts a mark in
// place of a piece of one line (or of a block of lines, where its kind is
// one), as tests/support/KeptText.h checks from outside the writer, and
// the writer refuses nothing a reader proposes.
// Values lose the credentials written in them (a URL's user info, a
// connection string's password), and cleaning such a value again changes
// nothing; so does each reader of what commands, webhook URLs, tokens of
// other shapes and manifests hold, run on its own.
//
// Input: the text, read by every reader; as a multipart body, with the
// boundary "b" and with the boundary found in the text; and set under a
// credential's name in JSON and XML, where every value in it must go.

#include "fuzz/FuzzCheck.h"
#include "tests/support/KeptText.h"
#include "tools/cleaner/CommandCredentials.h"
#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/CredentialXml.h"
#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/SecretContainers.h"
#include "tools/cleaner/SecretShapes.h"
#include "tools/cleaner/WebhookUrls.h"
#include "tools/cleaner/WrittenValues.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

using Credentials::Place;
using Credentials::Verdict;

bool IsField(QStringView name, Place place = Place::Body) {
  QByteArray encoded = name.toUtf8();
  encoded.replace('+', ' ');
  return Credentials::IsCredentialName(name, place) ||
         Credentials::IsCredentialName(QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)), place);
}

bool IsBlank(const QJsonValue& value) {
  if (value.isString()) return value.toString().isEmpty();
  if (value.isDouble()) return value.toDouble() == 0;
  return true;
}

// A string under a credential's name that is no secret: a reference or a
// placeholder, a switch or a duration its name describes, or a pair's name.
bool KeptUnderCredential(const QString& name, const QJsonValue& value) {
  if (!value.isString()) return false;
  const QString text = value.toString();
  return !WrittenValues::IsWritten(text, {}, {.expandsVariables = false}) || Credentials::KeptAsData(name, text) ||
         Credentials::NamesThePair(name);
}

// Every value under a credential name is blank: a member by its own name
// (and its parent's), everything beneath a credential's, a group's value
// that is no object, an array's elements by the array's name.
void CheckJsonValue(const QJsonValue& value, const QString& name, Verdict verdict) {
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    // An object with one "name" or "key" that names a credential: its
    // "value" goes too. (Qt sorts the members, so which of two came first
    // cannot be told here.)
    QStringList names;
    bool valueIsSecret = false;
    bool authParameter = false;
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (Credentials::NamesThePair(it.key()) && Credentials::Judge(name, it.key()) == Verdict::Ordinary) {
        names << it.key();
        valueIsSecret = it->isString() && Credentials::IsCredentialName(it->toString());
        authParameter = it->isString() && Credentials::IsAuthParameter(it->toString());
      }
    }
    valueIsSecret = valueIsSecret && names.size() == 1;
    // Beneath a credential, a pair named for how it is sent is no secret.
    authParameter = authParameter && names.size() == 1 && verdict == Verdict::Secret;
    for (auto it = object.begin(); it != object.end(); ++it) {
      Verdict member = verdict == Verdict::Secret ? Verdict::Secret : Credentials::Judge(name, it.key());
      // The members of a package's lists name packages and scripts.
      if (Credentials::IsPackageList(name)) member = Verdict::Ordinary;
      if (authParameter && Credentials::HoldsThePairValue(it.key())) member = Verdict::Ordinary;
      // What describes a credential stays beneath one: a measure, a type,
      // a way to authenticate.
      if (it->isDouble() && Credentials::DescribesCredential(it.key(), Credentials::Scalar::Number))
        member = Verdict::Ordinary;
      if (it->isString() && Credentials::DescribesCredential(it.key(), Credentials::Scalar::Text))
        member = Verdict::Ordinary;
      if (member == Verdict::Group && it->isString() && Credentials::IsModeWord(it.key(), it->toString()))
        member = Verdict::Ordinary;
      // Beneath a credential, a member whose own name says what else it is.
      if (verdict == Verdict::Secret &&
          Credentials::SaysWhatElseItIs(it.key(), it->isString() ? Credentials::Scalar::Text
                                                  : it->isObject() || it->isArray()
                                                      ? std::optional<Credentials::Scalar>()
                                                      : Credentials::Scalar::Number))
        member = Verdict::Ordinary;
      if (valueIsSecret && member == Verdict::Ordinary && Credentials::HoldsThePairValue(it.key()))
        member = Verdict::Secret;
      CheckJsonValue(*it, it.key(), member);
    }
  } else if (value.isArray()) {
    for (const QJsonValue& element : value.toArray())
      CheckJsonValue(element, name, verdict == Verdict::Ordinary ? Verdict::Ordinary : Verdict::Secret);
  } else if (verdict != Verdict::Ordinary) {
    FUZZ_CHECK(IsBlank(value) || KeptUnderCredential(name, value));
  } else if (value.isString()) {
    // No URL's user info, no connection string's password is left in it.
    FUZZ_CHECK_EQUAL(Credentials::WithoutValueCredentials(value.toString()), value.toString());
  }
}

// A reader's result when told to stop after `stop` units: the start of the
// whole result, longer than `stop` unless it is the whole.
void CheckStop(const std::optional<QString>& whole, const std::optional<QString>& part) {
  if (!whole) return;
  FUZZ_CHECK(part.has_value());
  FUZZ_CHECK(whole->startsWith(*part));
}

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

QJsonValue Root(const QJsonDocument& document) {
  return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

void CheckJson(const QString& text) {
  const std::optional<QString> clean = Credentials::WithoutJsonCredentials(text);
  const std::optional<QString> near = Credentials::WithoutNearJsonCredentials(text);
  if (clean) FUZZ_CHECK(near == clean);
  if (near) FUZZ_CHECK_EQUAL(Credentials::WithoutNearJsonCredentials(*near).value_or(QString()), *near);
  if (!clean) return;
  FUZZ_CHECK_EQUAL(Credentials::WithoutJsonCredentials(*clean).value_or(QString()), *clean);
  QJsonParseError before, after;
  const QJsonDocument original = QJsonDocument::fromJson(text.toUtf8(), &before);
  const QJsonDocument cleaned = QJsonDocument::fromJson(clean->toUtf8(), &after);
  if (after.error != QJsonParseError::NoError) return;
  CheckJsonValue(Root(cleaned), QString(), Verdict::Ordinary);
  // (A number Qt cannot hold may be refused before and read after, as 0.)
  if (before.error == QJsonParseError::NoError) FUZZ_CHECK_EQUAL(ShapeOf(Root(cleaned)), ShapeOf(Root(original)));
}

void CheckXml(const QString& text) {
  const std::optional<QString> clean = Credentials::WithoutXmlCredentials(text);
  if (!clean) return;
  FUZZ_CHECK_EQUAL(Credentials::WithoutXmlCredentials(*clean).value_or(QString()), *clean);
  QXmlStreamReader reader(*clean);
  struct Open {
    QString name;
    Verdict verdict;
  };
  QList<Open> open;
  // A value under a credential that stayed; a fault only where Qt reads the
  // whole document as the cleaner did (its reader stops at what XML 1.0
  // forbids, a NUL, that the cleaner reads as text).
  bool kept = false;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        const QString name = reader.qualifiedName().toString();
        const bool inSecret = !open.isEmpty() && open.last().verdict == Verdict::Secret;
        const Verdict verdict =
            inSecret ? Verdict::Secret : Credentials::Judge(open.isEmpty() ? QString() : open.last().name, name);
        open.append({name, verdict});
        // (Default values declared in a document type are not in the
        // element as written.)
        for (const QXmlStreamAttribute& attribute : reader.attributes())
          if (!attribute.isDefault() &&
              (verdict == Verdict::Secret || Credentials::IsCredentialMember(name, attribute.qualifiedName())) &&
              !Credentials::KeptAsData(attribute.qualifiedName(), attribute.value()) &&
              WrittenValues::IsWritten(attribute.value(), {}) && !attribute.value().isEmpty())
            kept = true;
        break;
      }
      case QXmlStreamReader::EndElement:
        if (!open.isEmpty()) open.removeLast();
        break;
      case QXmlStreamReader::Characters:
        // White space alone keeps a credential element's layout.
        // What describes a credential stays.
        if (!open.isEmpty() && open.last().verdict != Verdict::Ordinary && !reader.isCDATA() &&
            Credentials::KeptAsData(open.last().name, reader.text()))
          break;
        // (What is no written value, a reference or structure, stays.)
        if (!open.isEmpty() && open.last().verdict != Verdict::Ordinary &&
            WrittenValues::IsWritten(reader.text().trimmed(), {}) &&
            !(reader.text().isEmpty() || (reader.isWhitespace() && !reader.isCDATA())))
          kept = true;
        break;
      case QXmlStreamReader::Comment:
        if (!open.isEmpty() && open.last().verdict == Verdict::Secret && !reader.text().trimmed().isEmpty())
          kept = true;
        break;
      default:
        break;
    }
  }
  FUZZ_CHECK(reader.hasError() || !kept);
}

// A form's text percent-decoded, "+" standing for a space.
QString Decoded(QStringView text) {
  QByteArray encoded = text.toUtf8();
  encoded.replace('+', ' ');
  return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
}

// The last segment of a field's path ("a[b][c]" gives "c").
QStringView LastSegment(QStringView name) {
  const auto mark = [](QChar c) { return c == u'[' || c == u']' || c == u'.'; };
  qsizetype end = name.size();
  while (end > 0 && mark(name.at(end - 1))) --end;
  qsizetype start = end;
  while (start > 0 && !mark(name.at(start - 1))) --start;
  return name.sliced(start, end - start);
}

// Pairs split at any of `separators`: a credential's value that is one
// word is taken (what stands there is a mark), but for what describes one
// or refers to one.
void CheckPairs(QStringView text, const QString& separators, Place place) {
  for (QStringView pair : text.split(QRegularExpression(QLatin1Char('[') + separators + QLatin1Char(']')))) {
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    if (equals < 0 || !IsField(pair.first(equals).trimmed(), place)) continue;
    const QString name = Decoded(pair.first(equals).trimmed());
    if (Credentials::KeptAsData(LastSegment(name), Decoded(pair.sliced(equals + 1)))) continue;
    const QStringView value = pair.sliced(equals + 1).trimmed();
    if (!WrittenValues::IsWritten(Decoded(value), {}, {.expandsVariables = false})) continue;
    // (A value of several words in no quotes is no one value, and stays.)
    if (std::any_of(value.begin(), value.end(),
                    [](QChar c) { return c.isSpace() || QStringView(u"\"'`()[]{}<>,;&").contains(c); }))
      continue;
    FUZZ_CHECK(value.isEmpty() || value == u"..." || value == u"0");
  }
}

void CheckUrl(const QString& url) {
  const QString clean = Credentials::WithoutUrlCredentials(url);
  FUZZ_CHECK_EQUAL(Credentials::WithoutUrlCredentials(clean), clean);
  const qsizetype query = clean.indexOf(QLatin1Char('?'));
  const qsizetype fragment = clean.indexOf(QLatin1Char('#'));
  if (query >= 0 && (fragment < 0 || query < fragment))
    CheckPairs(QStringView(clean).sliced(query + 1, (fragment < 0 ? clean.size() : fragment) - query - 1),
               QStringLiteral("&;"), Place::Query);
  if (fragment >= 0) CheckPairs(QStringView(clean).sliced(fragment + 1), QStringLiteral("&;"), Place::Query);
}

void CheckHeaders(const QString& headers) {
  const QString clean = Credentials::WithoutHeaderCredentials(headers);
  FUZZ_CHECK_EQUAL(Credentials::WithoutHeaderCredentials(clean), clean);
  bool removed = false;
  for (const QString& line : clean.split(QLatin1Char('\n'))) {
    // No folded line stays under a removed header: an indented line there
    // is one the request sends as a header of its own.
    if (removed && (line.startsWith(u' ') || line.startsWith(u'\t')) && !line.trimmed().isEmpty())
      FUZZ_CHECK(!line.trimmed().startsWith(u'#') && line.trimmed().indexOf(u':') >= 1);
    QStringView header = QStringView(line).trimmed();
    while (header.startsWith(QLatin1Char('#'))) header = header.mid(1).trimmed();
    const qsizetype colon = header.indexOf(QLatin1Char(':'));
    removed = colon >= 1 && Credentials::IsCredentialHeader(header.first(colon).trimmed());
    if (removed)
      FUZZ_CHECK(line.startsWith(QLatin1StringView("# ")) && line.endsWith(QLatin1StringView(": (not saved)")));
  }
}

void CheckText(const QString& text) {
  const QString clean = Credentials::WithoutTextCredentials(text);
  FUZZ_CHECK_EQUAL(Credentials::WithoutTextCredentials(clean), clean);
  // A credential's name, "=" and a word written as a password is (letters
  // and a digit, standing alone after a blank or a line's start): that
  // word never stays.
  static const QRegularExpression pair(
      QStringLiteral("(?:^|[ \\t])([A-Za-z_][A-Za-z0-9_]*)=([A-Za-z]+[0-9][A-Za-z0-9]*)(?=$|[ \\t\\r\\n])"),
      QRegularExpression::MultilineOption);
  for (const QRegularExpressionMatch& match : pair.globalMatch(clean)) {
    if (!IsField(match.capturedView(1)) || Credentials::KeptAsData(match.capturedView(1), match.capturedView(2)))
      continue;
    FUZZ_CHECK(false);
  }
}

// The text as the value of a credential: in JSON (when it is a JSON value)
// and in XML (when it is content), nothing of it may stay.
void CheckUnderCredential(const QString& text) {
  const QString json = QStringLiteral("{\"user\":\"u\",\"credentials\":[") + text + QStringLiteral("]}");
  CheckJson(json);
  CheckXml(QStringLiteral("<r><password>") + text + QStringLiteral("</password></r>"));
}

// Every pass recorded since `trace` began.
void CheckChanges(const Redactions::Trace& trace) {
  FUZZ_CHECK_EQUAL(KeptText::CheckPasses(trace.Passes()), QString());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));
  const qsizetype refused = Redactions::Refused();
  Redactions::Trace trace;
  CheckJson(text);
  CheckXml(text);
  CheckUrl(text);
  CheckHeaders(text);
  CheckText(text);
  CheckUnderCredential(text);
  // Text that ends at a cut: cleaned again, it stays as it is.
  const QString cut = Credentials::WithoutCutTextCredentials(text);
  FUZZ_CHECK_EQUAL(Credentials::WithoutCutTextCredentials(cut), cut);
  const QString value = Credentials::WithoutValueCredentials(text);
  FUZZ_CHECK_EQUAL(Credentials::WithoutValueCredentials(value), value);
  // Each reader of what text holds by place, on its own, read once:
  // reading what it kept again changes nothing.
  for (void (*propose)(const Reading&) : {&CommandCredentials::Propose, &SecretShapes::Propose, &WebhookUrls::Propose,
                                          &SecretContainers::ProposeManifestSecrets}) {
    const QString once = Redactions::Once(text, propose);
    FUZZ_CHECK_EQUAL(Redactions::Once(once, propose), once);
  }
  const QString xmlValue = Credentials::WithoutValueCredentials(text, {.entities = true});
  FUZZ_CHECK_EQUAL(Credentials::WithoutValueCredentials(xmlValue, {.entities = true}), xmlValue);
  const QString form = Credentials::WithoutFormCredentials(text);
  FUZZ_CHECK_EQUAL(Credentials::WithoutFormCredentials(form), form);
  // (A form without "&" whose every field is a pair separates its fields
  // by ";" too; in any other, a ";" is a value's.)
  const auto pairsOnly = [&text] {
    for (QStringView field : QStringView(text).split(QRegularExpression(QStringLiteral("[;\\r\\n]"))))
      if (!field.trimmed().isEmpty() && field.indexOf(u'=') <= 0) return false;
    return true;
  };
  CheckPairs(form, !text.contains(u'&') && pairsOnly() ? QStringLiteral("&;\\r\\n") : QStringLiteral("&\\r\\n"),
             Place::Body);
  const qsizetype stop = text.size() / 3;
  CheckStop(Credentials::WithoutNearJsonCredentials(text), Credentials::WithoutNearJsonCredentials(text, stop));
  CheckStop(Credentials::WithoutXmlCredentials(text), Credentials::WithoutXmlCredentials(text, stop));
  CheckStop(form, Credentials::WithoutFormCredentials(text, stop));
  for (QStringView type : {QStringView(u"multipart/form-data; boundary=b"), QStringView(u"multipart/form-data")}) {
    const std::optional<QString> clean = Credentials::WithoutMultipartCredentials(text, type);
    if (clean) FUZZ_CHECK_EQUAL(Credentials::WithoutMultipartCredentials(*clean, type).value_or(QString()), *clean);
    CheckStop(clean, Credentials::WithoutMultipartCredentials(text, type, stop));
  }
  // Every change one value of its kind, and no reader proposed anything
  // wider than a value.
  CheckChanges(trace);
  FUZZ_CHECK(Redactions::Refused() == refused);
  return 0;
}
