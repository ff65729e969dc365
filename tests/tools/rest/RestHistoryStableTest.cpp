#include "tests/support/KeptText.h"
#include "tools/rest/RestHistory.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <random>

namespace {

RestSpec Request(qint64 kind, const QString& body, const QString& headers = {}) {
  RestSpec spec;
  spec.Method = QStringLiteral("POST");
  spec.Url = QStringLiteral("https://api.test/in");
  spec.Headers = headers;
  spec.Body = body;
  spec.BodyType = kind;
  return spec;
}

// What is stored once is what is stored when the restored entry is sent
// again, and when the stored entry is cleaned again.
void ExpectStable(const RestSpec& spec, const std::string& what) {
  const QString once = RestHistory::Add({}, spec);
  const QJsonObject entry = RestHistory::Load(once).at(0).toObject();
  EXPECT_EQ(RestHistory::Add(once, RestSpec::FromDictionary(entry)), once) << what;
  // (A body that was not saved is restored empty; sent so, it takes its
  // entry's place, as Add's own test shows.)
  if (RestHistory::IsUnsavedBody(entry.value(QStringLiteral("body")).toString())) return;
  const QJsonObject again = RestHistory::Record(RestSpec::FromDictionary(entry));
  EXPECT_EQ(again.value(QStringLiteral("body")).toString(), entry.value(QStringLiteral("body")).toString()) << what;
  EXPECT_EQ(again, entry) << what;
}

std::string Shown(const QString& text) {
  std::string shown;
  for (QChar c : text) {
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() == 0x2028 ||
        c.unicode() == 0x2029 || c.unicode() == 0xFEFF)
      shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toStdString();
    else
      shown += QString(c).toStdString();
  }
  return shown;
}

// Bodies that once were stored otherwise when they were sent again: a line
// separator JSON allows raw inside a string, ended an open quote for the
// writer and not for the reader.
TEST(RestHistoryStableTest, LineSeparatorsAndMarksKeepAnEntryStable) {
  const std::pair<qint64, QString> cases[] = {
      {RestSpec::BodyForm, QStringLiteral("code=\u2028\\\\\"[&a")},
      {RestSpec::BodyText, QStringLiteral("code=\u2028\\\\\"[&a")},
      {RestSpec::BodyText, QStringLiteral("{\"password\":\"a\u2028b\",\ufeff\"x\":\"\x7f\"")},
      {RestSpec::BodyJson, QStringLiteral("{\"note\":\"a\u2028password = x y\u2029z\",\"token\":\"t\u2028u\"}")},
      {RestSpec::BodyJson, QStringLiteral("\ufeff{\"text\":\"line\\u2028password: s3\\u2029next\"}")},
      {RestSpec::BodyText, QStringLiteral("password = \"open\u2028token=t1\r\n\x7f\ufeff")},
  };
  for (const auto& [kind, body] : cases) {
    ExpectStable(Request(kind, body), Shown(body));
    const QString stored = RestHistory::Record(Request(kind, body)).value(QStringLiteral("body")).toString();
    EXPECT_FALSE(stored.contains(QLatin1StringView("s3"))) << Shown(body);
    EXPECT_FALSE(stored.contains(QLatin1StringView("t1"))) << Shown(body);
  }
}

// A body is read beside its request's URL, which the history keeps with
// its parameters' values gone: what the path names is read without the
// parameters, so the stored entry reads as the request did.
TEST(RestHistoryStableTest, APathsParametersNameNoBody) {
  const struct {
    const char* url;
    const char* body;
    const char* kept;
  } cases[] = {
      {"https://h.test/kv/x;pwd=p9 max_tokens", "tok", "tok"},
      {"https://h.test/kv/x;pwd=p9, \"max_new_tokens\": 9", "tok", "tok"},
      {"https://h.test/kv/token_count;pwd=p9", "tok", "tok"},
      {"https://h.test/kv/notes;password=p9", "tok", "tok"},
      {"https://h.test/kv/notes;password=p9/db_password;v=2", "Pw1", ""},
      {"https://h.test/kv/password;token=t1", "Pw1", ""},
  };
  for (const auto& c : cases) {
    RestSpec spec = Request(RestSpec::BodyText, QString::fromUtf8(c.body));
    spec.Url = QString::fromUtf8(c.url);
    ExpectStable(spec, c.url);
    EXPECT_EQ(RestHistory::Record(spec).value(QStringLiteral("body")).toString(), QString::fromUtf8(c.kept)) << c.url;
  }
}

// A JSON body whose reading stopped past the bound, inside a string that
// holds a key block: what was kept is read as a text cut there, as it is
// when it is sent again.
TEST(RestHistoryStableTest, ABodyReadUpToTheBoundIsStoredAsItIsReadAgain) {
  for (qsizetype notes : {4000, 4040, 4060}) {
    const QString body = QStringLiteral("{\"notes\":\"") + QString(notes, u'n') +
                         QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXk\n--\v---END x\n") +
                         QStringLiteral("xoxb-").repeated(40) + QStringLiteral("\",\"tail\":\"") +
                         QStringLiteral("tail ").repeated(300) + QStringLiteral("\"}");
    ExpectStable(Request(RestSpec::BodyJson, body), std::to_string(notes));
    EXPECT_FALSE(RestHistory::Add({}, Request(RestSpec::BodyJson, body)).contains(QLatin1StringView("b3Bl")));
  }
}

// Random bodies of the pieces that have made trouble (line separators,
// byte-order marks, controls, quotes and backslashes, mixed separators
// and line ends, names of credentials, URLs with user info, key blocks):
// cleaning twice changes nothing, a resend is stored the same, and every
// change the writer made is one value of its kind.
TEST(RestHistoryStableTest, RandomBodiesAreStoredStably) {
  const QString pieces[] = {
      QStringLiteral("password"),
      QStringLiteral("token"),
      QStringLiteral("api_key"),
      QStringLiteral("note"),
      QStringLiteral("="),
      QStringLiteral(": "),
      QStringLiteral(":"),
      QStringLiteral("&"),
      QStringLiteral(";"),
      QStringLiteral(","),
      QStringLiteral(" "),
      QStringLiteral("\t"),
      QStringLiteral("\n"),
      QStringLiteral("\r\n"),
      QStringLiteral("\r"),
      QStringLiteral("\u2028"),
      QStringLiteral("\u2029"),
      QStringLiteral("\ufeff"),
      QStringLiteral("\x7f"),
      QStringLiteral("\x01"),
      QStringLiteral("\""),
      QStringLiteral("'"),
      QStringLiteral("\\"),
      QStringLiteral("\\n"),
      QStringLiteral("\\u2028"),
      QStringLiteral("{"),
      QStringLiteral("}"),
      QStringLiteral("["),
      QStringLiteral("]"),
      QStringLiteral("pw1"),
      QStringLiteral("a b"),
      QStringLiteral("é"),
      QStringLiteral("😀"),
      QStringLiteral("#"),
      QStringLiteral("https://u:p@h.test/?token=x&q=1"),
      QStringLiteral("-----BEGIN RSA PRIVATE KEY-----\nMIIE\n"),
      QStringLiteral("$VAR"),
      QStringLiteral("{{ v }}"),
  };
  const std::pair<qint64, QString> kinds[] = {
      {RestSpec::BodyText, {}},
      {RestSpec::BodyJson, {}},
      {RestSpec::BodyForm, {}},
      {RestSpec::BodyText, QStringLiteral("Content-Type: multipart/form-data; boundary=b")},
  };
  std::mt19937 random(20261218);
  for (int round = 0; round < 1500; ++round) {
    QString body;
    const int count = 1 + int(random() % 24);
    if (random() % 3 == 0) body += QStringLiteral("{\"");
    for (int i = 0; i < count; ++i) body += pieces[random() % std::size(pieces)];
    const auto& [kind, headers] = kinds[random() % std::size(kinds)];
    if (!headers.isEmpty()) body = QStringLiteral("--b\nContent-Disposition: form-data; name=\"x\"\n\n") + body;
    const RestSpec spec = Request(kind, body, headers);
    Redactions::Trace trace;
    const QString stored = RestHistory::Record(spec).value(QStringLiteral("body")).toString();
    EXPECT_EQ(KeptText::CheckPasses(trace.Passes()), QString()) << Shown(body);
    ExpectStable(spec, Shown(body));
    if (::testing::Test::HasFailure()) break;
    (void)stored;
  }
}

}  // namespace
