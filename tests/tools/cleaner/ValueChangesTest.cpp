#include "tests/support/ValueChanges.h"
#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/CredentialXml.h"
#include "tools/cleaner/RequestCleaner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

using RequestCleaner::BodyKind;

Redactions::Change Change(qsizetype from, qsizetype to, const char* with, ValueKind kind) {
  return {from, to, QString::fromUtf8(with), kind, {}, from, to};
}

// The checker sees a change that takes more than one value, or other than
// a value, or leaves more than a mark: a pass written by hand for each.
TEST(ValueChangesTest, TheCheckBitesOnChangesWiderThanAValue) {
  struct Bad {
    const char* before;
    Redactions::Change change;
  };
  const Bad bad[] = {
      {"-p pw -h db", Change(3, 8, "", ValueKind::Word)},                  // "pw -h"
      {"a=\"x\" y", Change(3, 7, "", ValueKind::Quoted)},                  // past the close
      {"password = a b # c", Change(11, 12, "", ValueKind::Setting)},      // not the rest
      {"password = a\nport = 1", Change(11, 21, "", ValueKind::Setting)},  // two lines
      {"<p>Hi</p><p>pw</p>", Change(3, 14, "", ValueKind::ElementText)},   // across tags
      {"x = 'open\ny", Change(5, 11, "", ValueKind::OpenQuote)},           // past the line
      {"token=abc", Change(6, 9, "xyz", ValueKind::Word)},                 // no mark
      {"X-Key: k\nAccept: a", Change(0, 19, "# X-Key: (not saved)", ValueKind::CredentialHeader)},
  };
  for (const Bad& b : bad) {
    const QString before = QString::fromUtf8(b.before);
    QString after = before;
    after.replace(b.change.from, b.change.to - b.change.from, b.change.with);
    Redactions::Pass pass{before, after, {b.change}};
    EXPECT_FALSE(ValueChanges::CheckPass(pass).isEmpty()) << b.before;
  }
  // A change read in a JSON string: judged on its decoded line, written
  // over what wrote it.
  const QString json = QStringLiteral(R"({"t":"a\npw = x y\u0041"})");
  Redactions::Change good{14, 23, {}, ValueKind::Setting, {{Escapes::Json, 6, 23}}, 7, 11};
  QString after = json;
  after.replace(14, 9, QString());
  EXPECT_EQ(ValueChanges::CheckPass({json, after, {good}}), QString());
  Redactions::Change across = good;
  across.valueFrom = 0;
  across.from = 6;
  QString wide = json;
  wide.replace(6, 17, QString());
  EXPECT_FALSE(ValueChanges::CheckPass({json, wide, {across}}).isEmpty());
}

// Texts the fuzz targets found, read by every reader: each change is one
// value of its kind, and cleaning again changes nothing.
TEST(ValueChangesTest, EveryReaderChangesOnlyValuesOfOddTexts) {
  const QString texts[] = {
      // A URL's user info among NULs, then a pair whose value is U+FFFDs.
      QStringLiteral("DATABASE_URL=postgres://admik") + QString(67, QChar(0)) + u')' + QString(5, QChar(0)) +
          QStringLiteral("eys_n:pw@db/app\nsmtpPass=") + QString(26, QChar(0xFFFD)) + QStringLiteral("r=c"),
      QStringLiteral("code=\u2028\\\"[&a"),
      QStringLiteral("?\u0000\u00006s`5\u0000pi%5Fke\u0000y=k#id_toke@h/?"),
      QStringLiteral("{\"a\":\"x\u2028password = y z\",\ufeff\"b\":\"\x7f\"}"),
      // A Secret's data with a block scalar, then a document of U+FFFDs.
      QStringLiteral("kind: Secret\ndata:\n  a: b\n  c: \u0101 |\n    d\n---\nkknd: Connoncep\ndata") +
          QString(40, QChar(0xFFFD)) + u'=' + QString(40, QChar(0xFFFD)),
  };
  using Reader = std::function<std::optional<QString>(const QString&)>;
  const std::pair<const char*, Reader> readers[] = {
      {"value", [](const QString& t) { return Credentials::WithoutValueCredentials(t); }},
      {"text", [](const QString& t) { return Credentials::WithoutTextCredentials(t); }},
      {"cut text", [](const QString& t) { return Credentials::WithoutCutTextCredentials(t); }},
      {"url", [](const QString& t) { return Credentials::WithoutUrlCredentials(t); }},
      {"headers", [](const QString& t) { return Credentials::WithoutHeaderCredentials(t); }},
      {"form", [](const QString& t) { return Credentials::WithoutFormCredentials(t); }},
      {"json", [](const QString& t) { return Credentials::WithoutNearJsonCredentials(t); }},
      {"xml", [](const QString& t) { return Credentials::WithoutXmlCredentials(t); }},
  };
  for (const QString& text : texts) {
    for (const auto& [name, read] : readers) {
      Redactions::Trace trace;
      const qsizetype refused = Redactions::Refused();
      const std::optional<QString> once = read(text);
      EXPECT_EQ(ValueChanges::CheckPasses(trace.Passes()), QString()) << name;
      EXPECT_EQ(Redactions::Refused(), refused) << name;
      if (once) {
        EXPECT_EQ(read(*once), once) << name;
      }
    }
  }
}

// A request of the corpus: a file written as an HTTP message (request
// line, header lines, a blank line, the body), in which ⟦...⟧ marks each
// secret, which must not be kept, and ⟪...⟫ marks what must be kept as
// written; the marks themselves are not sent.
struct Request {
  QString name;
  QString method;
  QString url;
  QString headers;
  QString body;
  QStringList secrets;
  QStringList kept;
};

QString Unmarked(QString text, QStringList& secrets, QStringList& kept) {
  static const QRegularExpression secret(QStringLiteral("⟦(.*?)⟧"), QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression keep(QStringLiteral("⟪(.*?)⟫"), QRegularExpression::DotMatchesEverythingOption);
  for (auto it = secret.globalMatch(text); it.hasNext();) secrets << it.next().captured(1);
  for (auto it = keep.globalMatch(text); it.hasNext();) kept << it.next().captured(1);
  text.replace(secret, QStringLiteral("\\1"));
  text.replace(keep, QStringLiteral("\\1"));
  return text;
}

std::vector<Request> Corpus() {
  std::vector<Request> corpus;
  const QDir folder(QStringLiteral(MOSSGLINT_TEST_DATA "/cleaner/requests"));
  for (const QString& file : folder.entryList({QStringLiteral("*.http")}, QDir::Files, QDir::Name)) {
    QFile in(folder.filePath(file));
    if (!in.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(in.readAll());
    Request r;
    r.name = file;
    const qsizetype headEnd = text.indexOf(QStringLiteral("\n\n"));
    const QString head = headEnd < 0 ? text : text.left(headEnd);
    const QString body = headEnd < 0 ? QString() : text.mid(headEnd + 2);
    const qsizetype firstLine = head.indexOf(u'\n');
    const QString requestLine = firstLine < 0 ? head : head.left(firstLine);
    r.method = requestLine.section(u' ', 0, 0);
    r.url = Unmarked(requestLine.section(u' ', 1), r.secrets, r.kept);
    r.headers = firstLine < 0 ? QString() : Unmarked(head.mid(firstLine + 1), r.secrets, r.kept);
    // (A body file ends with one line end that is not the body's.)
    r.body = Unmarked(body.endsWith(u'\n') ? body.chopped(1) : body, r.secrets, r.kept);
    corpus.push_back(std::move(r));
  }
  return corpus;
}

QString ContentType(const QString& headers) {
  for (const QString& line : headers.split(u'\n')) {
    if (line.section(u':', 0, 0).trimmed().compare(QLatin1StringView("content-type"), Qt::CaseInsensitive) == 0)
      return line.section(u':', 1).trimmed();
  }
  return {};
}

BodyKind KindOf(const QString& contentType) {
  if (contentType.contains(QLatin1StringView("json"))) return BodyKind::Json;
  if (contentType.contains(QLatin1StringView("x-www-form-urlencoded"))) return BodyKind::Form;
  return BodyKind::Text;
}

RequestCleaner::Bounds Wide() {
  return {1 << 20, QStringLiteral(" [cut]"), 1 << 20, QStringLiteral("\n# [cut]"), 1 << 20, QStringLiteral("\n[cut]")};
}

// Every request of the corpus: its secrets go, what is marked to stay
// stays, every change is one value of its kind (as the second reading
// above judges it), and cleaning what is kept changes nothing.
TEST(ValueChangesTest, TheCorpusKeepsEverythingButItsSecrets) {
  const std::vector<Request> corpus = Corpus();
  ASSERT_FALSE(corpus.empty());
  for (const Request& r : corpus) {
    const QString type = ContentType(r.headers);
    const RequestCleaner::Request request{r.url, r.headers, r.body, KindOf(type), type};
    Redactions::Trace trace;
    const RequestCleaner::Cleaned clean = RequestCleaner::Clean(request, Wide());
    ASSERT_TRUE(clean.body.has_value()) << r.name.toStdString();
    const QString stored = clean.url + u'\n' + clean.headers + u'\n' + *clean.body;
    for (const QString& secret : r.secrets)
      EXPECT_FALSE(stored.contains(secret)) << r.name.toStdString() << ": " << secret.toStdString() << "\n"
                                            << stored.toStdString();
    for (const QString& value : r.kept)
      EXPECT_TRUE(stored.contains(value)) << r.name.toStdString() << ": " << value.toStdString() << "\n"
                                          << stored.toStdString();
    EXPECT_EQ(ValueChanges::CheckChain(trace.Passes(), r.url, clean.url), QString()) << r.name.toStdString();
    EXPECT_EQ(ValueChanges::CheckChain(trace.Passes(), r.headers, clean.headers, {true, {}}), QString())
        << r.name.toStdString();
    EXPECT_EQ(ValueChanges::CheckChain(trace.Passes(), r.body, *clean.body), QString()) << r.name.toStdString();
    const RequestCleaner::Cleaned again =
        RequestCleaner::Clean({clean.url, clean.headers, *clean.body, KindOf(type), type}, Wide());
    EXPECT_EQ(again.url, clean.url) << r.name.toStdString();
    EXPECT_EQ(again.headers, clean.headers) << r.name.toStdString();
    EXPECT_EQ(again.body, clean.body) << r.name.toStdString();
  }
}

}  // namespace
