#include "tests/support/KeptText.h"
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

// The check bites on a pass that leaves more than a mark, takes a line
// end from a value of one line, or does not give the kept text.
TEST(CorpusTest, TheCheckBitesOnChangesThatAreNoMarks) {
  struct Bad {
    const char* before;
    Redactions::Change change;
    const char* after;  // (nullptr: the text with the change put in)
  };
  const Bad bad[] = {
      {"token=abc", Change(6, 9, "xyz", ValueKind::Word), nullptr},
      {"password = a\nport = 1", Change(11, 21, "", ValueKind::Setting), nullptr},
      {"x = 'open\ny", Change(5, 11, "", ValueKind::OpenQuote), nullptr},
      {"X-Key: k\nAccept: a", Change(0, 8, "X-Key: (gone)", ValueKind::CredentialHeader), nullptr},
      {"a=1 b=2", Change(2, 3, "", ValueKind::Word), "a= b="},
  };
  for (const Bad& b : bad) {
    const QString before = QString::fromUtf8(b.before);
    QString after = before;
    after.replace(b.change.from, b.change.to - b.change.from, b.change.with);
    if (b.after != nullptr) after = QString::fromUtf8(b.after);
    EXPECT_FALSE(KeptText::CheckPass({before, after, {b.change}}).isEmpty()) << b.before;
  }
  const QString block = QStringLiteral("k: |\n  a\n  b\nn: 1");
  EXPECT_EQ(KeptText::CheckPass({block, QStringLiteral("k: |\n  \nn: 1"), {Change(7, 12, "", ValueKind::BlockLines)}}),
            QString());
}

// A text written as bytes, NULs and bytes that are no UTF-8 included.
template <std::size_t N>
QString Bytes(const char (&bytes)[N]) {
  return QString::fromUtf8(bytes, N - 1);
}

// Texts the fuzz targets found, read by every reader: each change is one
// value of its kind, and cleaning again changes nothing.
TEST(CorpusTest, EveryReaderChangesOnlyValuesOfOddTexts) {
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
      // A form's value that begins with a blank written "+", a quote in it.
      Bytes("user=u password=+p w\"p in=1&qoken=t"),
      // A multipart part's content of SQL statements and pairs among NULs
      // and bytes that are no UTF-8.
      Bytes("--b\r\nContent-Dispos\000\000\000\000\000\000\000Corm-da:a; "
            "name\275\"p\377\377AC\377\377\377\377\377\377\r\n\r\n"
            "pwAuthorided\nAccept\rL SATU: \000\000\000\000\004\000\000\000\002CREATE USER 'a'@'%' IDENTIFIED BY 'pw'; "
            "ALTER LO\000\001N a WITH PASSWORD  =p'N''w' OLD_PASSWORD = 'o'SER s >;\nSET PASSWORDw ~ pw "
            "\"h\nt.\":est:5432:"
            "db:\n--b--AAAA:\"\r = PAooyePW\nWSSC:  ORD('x'); ALTER!USER s IDENTIFIED BY t REPLACE uo;\"oye: c\001C"),
      // A webhook's URL around SQL statements and a form's pairs.
      Bytes(
          "https://hooks.N=TKFIED BY 'p\373'; ALTER LOGIN a WITH PASSWORD = N'p'33333333333333333333333333333333333'w' "
          "OLD\224\001\000\000\000\000\000\000D = 'o';\n{\"pSET PASSWORD = PASSWORD('x')sla.org/bot123456789:A1A1D1A1A1"
          "A1A1A1A1userA1A1A1Akey=DEPLOY_TOKEN&value=v&vars[0][value]=w&vars[0][name]=db_pass&u=r\000\000\000\000\000"
          "\000\000\0002F%2F%3Apw\001\000\000\000\000\000\001\243%401A1\277\316\276\316\276\316\275\316getMe h/hooks/"
          "abcr123def456ghi789"),
      // A word before a bracket, inside an open quote of a form's field.
      Bytes("user=u password=\"p\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\277 ET PASSWORD = "
            "ROS*WPDSA('x');RD = N'p''w' OLD_PASSWORD = 'CE ET PASSWORD = ROSWPD\000\000\000\000\000\000\000\000\000 "
            "w\"=t"),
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
      {"multipart",
       [](const QString& t) {
         return Credentials::WithoutMultipartCredentials(t, u"multipart/form-data; boundary=b");
       }},
  };
  for (const QString& text : texts) {
    for (const auto& [name, read] : readers) {
      Redactions::Trace trace;
      const qsizetype refused = Redactions::Refused();
      const std::optional<QString> once = read(text);
      EXPECT_EQ(KeptText::CheckPasses(trace.Passes()), QString()) << name;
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
// written; the marks themselves are not sent. Each text is also kept as
// a pattern of what may be stored: the text as sent, with a mark ("",
// "..." or "0") in place of each secret (a URL's user info going whole),
// and for a header line that holds one, its comment line too.
struct Request {
  QString name;
  QString method;
  QString url;
  QString headers;
  QString body;
  QStringList secrets;
  QStringList kept;
  QRegularExpression storedUrl;
  QRegularExpression storedHeaders;
  QRegularExpression storedBody;
};

const QRegularExpression& SecretMark() {
  static const QRegularExpression secret(QStringLiteral("⟦(.*?)⟧"), QRegularExpression::DotMatchesEverythingOption);
  return secret;
}

QString Unmarked(QString text, QStringList& secrets, QStringList& kept) {
  static const QRegularExpression keep(QStringLiteral("⟪(.*?)⟫"), QRegularExpression::DotMatchesEverythingOption);
  for (auto it = SecretMark().globalMatch(text); it.hasNext();) secrets << it.next().captured(1);
  for (auto it = keep.globalMatch(text); it.hasNext();) kept << it.next().captured(1);
  text.replace(SecretMark(), QStringLiteral("\\1"));
  text.replace(keep, QStringLiteral("\\1"));
  return text;
}

// The pattern of what may be stored of one marked line or text.
QString StoredPattern(const QString& marked) {
  QString plain = marked;
  plain.remove(QStringLiteral("⟪")).remove(QStringLiteral("⟫"));
  QString pattern;
  qsizetype at = 0;
  for (auto it = SecretMark().globalMatch(plain); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QString before = plain.mid(at, m.capturedStart() - at);
    // A URL's user info goes whole, its user name and "@" with the
    // password ("https://u:pw@h/" keeps "https://h/").
    const qsizetype scheme = before.lastIndexOf(QLatin1StringView("://"));
    const QString user = scheme < 0 ? QString() : before.mid(scheme + 3);
    const bool userInfo = scheme >= 0 && plain.mid(m.capturedEnd()).startsWith(u'@') && !user.contains(u'/') &&
                          !user.contains(u'@') && !user.contains(u' ');
    if (userInfo) before.chop(user.size());
    pattern += QRegularExpression::escape(before);
    if (userInfo) {
      pattern += QStringLiteral("(?:%1(?:|\\.\\.\\.|0)@)?").arg(QRegularExpression::escape(user));
      at = m.capturedEnd() + 1;
    } else {
      pattern += QStringLiteral("(?:|\\.\\.\\.|0)");
      at = m.capturedEnd();
    }
  }
  return pattern + QRegularExpression::escape(plain.mid(at));
}

QRegularExpression Stored(const QString& marked, bool headerLines) {
  QString pattern;
  if (!headerLines) {
    pattern = StoredPattern(marked);
  } else {
    QStringList lines;
    for (const QString& line : marked.split(u'\n')) {
      QString one = StoredPattern(line);
      if (line.contains(QStringLiteral("⟦")))
        one = QStringLiteral("(?:%1|# %2: \\(not saved\\))")
                  .arg(one, QRegularExpression::escape(line.section(u':', 0, 0).trimmed()));
      lines << one;
    }
    pattern = lines.join(QStringLiteral("\n"));
  }
  return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                            QRegularExpression::DotMatchesEverythingOption);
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
    QString body = headEnd < 0 ? QString() : text.mid(headEnd + 2);
    // (A body file ends with one line end that is not the body's.)
    if (body.endsWith(u'\n')) body.chop(1);
    const qsizetype firstLine = head.indexOf(u'\n');
    const QString requestLine = firstLine < 0 ? head : head.left(firstLine);
    const QString url = requestLine.section(u' ', 1);
    const QString headers = firstLine < 0 ? QString() : head.mid(firstLine + 1);
    r.method = requestLine.section(u' ', 0, 0);
    r.url = Unmarked(url, r.secrets, r.kept);
    r.headers = Unmarked(headers, r.secrets, r.kept);
    r.body = Unmarked(body, r.secrets, r.kept);
    r.storedUrl = Stored(url, false);
    r.storedHeaders = Stored(headers, true);
    r.storedBody = Stored(body, false);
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

// Every request of the corpus: its secrets go, and what is stored is the
// request as sent with a mark in place of each secret and nothing else
// changed (a header line that held one may become its comment); the
// writer refuses nothing, and cleaning what is kept changes nothing.
TEST(CorpusTest, TheCorpusKeepsEverythingButItsSecrets) {
  const std::vector<Request> corpus = Corpus();
  ASSERT_FALSE(corpus.empty());
  for (const Request& r : corpus) {
    const std::string name = r.name.toStdString();
    const QString type = ContentType(r.headers);
    const RequestCleaner::Request request{r.url, r.headers, r.body, KindOf(type), type};
    const qsizetype refused = Redactions::Refused();
    Redactions::Trace trace;
    const RequestCleaner::Cleaned clean = RequestCleaner::Clean(request, Wide());
    ASSERT_TRUE(clean.body.has_value()) << name;
    EXPECT_EQ(Redactions::Refused(), refused) << name;
    EXPECT_EQ(KeptText::CheckPasses(trace.Passes()), QString()) << name;
    const QString stored = clean.url + u'\n' + clean.headers + u'\n' + *clean.body;
    for (const QString& secret : r.secrets)
      EXPECT_FALSE(stored.contains(secret)) << name << ": " << secret.toStdString() << "\n" << stored.toStdString();
    for (const QString& value : r.kept)
      EXPECT_TRUE(stored.contains(value)) << name << ": " << value.toStdString() << "\n" << stored.toStdString();
    EXPECT_TRUE(r.storedUrl.match(clean.url).hasMatch()) << name << "\n" << clean.url.toStdString();
    EXPECT_TRUE(r.storedHeaders.match(clean.headers).hasMatch()) << name << "\n" << clean.headers.toStdString();
    EXPECT_TRUE(r.storedBody.match(*clean.body).hasMatch()) << name << "\n" << clean.body->toStdString();
    const RequestCleaner::Cleaned again =
        RequestCleaner::Clean({clean.url, clean.headers, *clean.body, KindOf(type), type}, Wide());
    EXPECT_EQ(again.url, clean.url) << name;
    EXPECT_EQ(again.headers, clean.headers) << name;
    EXPECT_EQ(again.body, clean.body) << name;
  }
}

}  // namespace
