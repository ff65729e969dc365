#include "tests/support/KeptText.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/CredentialXml.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/RequestCleaner.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <initializer_list>

// Values that their separators, their line or their block end: form
// fields, connection strings, CSV cells, settings and YAML block scalars,
// and multipart parts. Each secret goes whole, and nothing else changes:
// not its separators, not the lines after it.
namespace {

using RequestCleaner::BodyKind;

struct Case {
  const char* sent;
  // What is kept; nullptr when it is the text as sent.
  const char* kept = nullptr;
};

struct Body {
  BodyKind kind = BodyKind::Text;
  const char* contentType = "";
};

QString CleanBody(const QString& body, Body as) {
  const RequestCleaner::Bounds wide{1 << 20, QStringLiteral(" [cut]"), 1 << 20, QStringLiteral("\n# [cut]"),
                                    1 << 20, QStringLiteral("\n[cut]")};
  return RequestCleaner::Clean(
             {QStringLiteral("https://api.test/"), QString(), body, as.kind, QString::fromUtf8(as.contentType)}, wide)
      .body.value_or(QStringLiteral("(none)"));
}

// The body read once by the reader of its syntax, its kept text written
// in one pass.
QString ReadOnce(const QString& body, Body as) {
  return Redactions::Once(body, [&](const Reading& text) {
    if (QString::fromUtf8(as.contentType).startsWith(QLatin1StringView("multipart/")))
      Credentials::ProposeMultipart(text, QString::fromUtf8(as.contentType));
    else if (as.kind == BodyKind::Form)
      Credentials::ProposeForm(text);
    else if (body.startsWith(u'<'))
      Credentials::ProposeXml(text);
    else
      Credentials::ProposeText(text);
  });
}

// Each body is kept as given, every change one value of its kind, no
// proposal refused, and what is kept is kept again as it is. One reading
// finds every secret: the body read once is kept so, and reading what it
// keeps once more changes nothing.
void ExpectKept(std::initializer_list<Case> cases, Body as = {}) {
  for (const Case& c : cases) {
    const QString sent = QString::fromUtf8(c.sent);
    const QString expected = c.kept ? QString::fromUtf8(c.kept) : sent;
    const qsizetype refused = Redactions::Refused();
    const Redactions::Trace trace;
    const QString kept = CleanBody(sent, as);
    EXPECT_EQ(kept, expected) << c.sent;
    EXPECT_EQ(KeptText::CheckPasses(trace.Passes()), QString()) << c.sent;
    EXPECT_EQ(CleanBody(kept, as), kept) << c.sent;
    EXPECT_EQ(ReadOnce(sent, as), expected) << c.sent;
    EXPECT_EQ(ReadOnce(expected, as), expected) << c.sent;
    EXPECT_EQ(Redactions::Refused(), refused) << c.sent;
  }
}

// The same texts written as the string of a JSON body's member.
void ExpectKeptInJson(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const auto json = [](const char* text) {
      return QString::fromUtf8(
          QJsonDocument(QJsonObject{{"text", QString::fromUtf8(text)}}).toJson(QJsonDocument::Compact));
    };
    const QString sent = json(c.sent);
    const QString kept = CleanBody(sent, {BodyKind::Json});
    EXPECT_EQ(kept, json(c.kept ? c.kept : c.sent)) << c.sent;
    EXPECT_EQ(CleanBody(kept, {BodyKind::Json}), kept) << c.sent;
  }
}

// A setting's value ends at its line's end: the lines after it stay,
// whatever their words, across blank lines and every kind of line end.
const std::initializer_list<Case> kSettingLines = {
    {"SMTP_PASSWORD=Pw8vq2\nSMTP_HOST=mail.internal\nSMTP_PORT=587",
     "SMTP_PASSWORD=\nSMTP_HOST=mail.internal\nSMTP_PORT=587"},
    {"client_secret=Pw10abc\r\nclient_id=app-42\r\n", "client_secret=\r\nclient_id=app-42\r\n"},
    {"token=Pw11abc\u2028scope=read", "token=\u2028scope=read"},
    {"secret_key=Pw12abc\n\n\nlog_level=debug\nworkers=4", "secret_key=\n\n\nlog_level=debug\nworkers=4"},
    {"passwort: Pw13abc\nbenutzer: ann", "passwort: \nbenutzer: ann"},
    {"db_password=Pw14abc\ndb_password_file=/run/secrets/db\nenabled=true",
     "db_password=\ndb_password_file=/run/secrets/db\nenabled=true"},
    // A ";" in a value that nothing else follows on its line is the
    // value's.
    {"API_SECRET=Pw15;tail\nNEXT=1", "API_SECRET=\nNEXT=1"},
};

TEST(TextFieldsTest, TheLinesAfterASettingStay) {
  ExpectKept(kSettingLines);
  ExpectKeptInJson(kSettingLines);
}

// A form's field runs to its "&" (or its line's end): a ";" inside is the
// value's, unless every field of the form is parted by ";".
TEST(TextFieldsTest, AFormFieldGoesWholeToItsSeparator) {
  ExpectKept(
      {
          {"login=ann&passwd=Pw1;b;c&remember=1", "login=ann&passwd=&remember=1"},
          {"client_secret=Pw2;tail", "client_secret="},
          {"passphrase=Pw3 with words", "passphrase="},
          {"pin=\"Pw4;34\"&next=%2Fhome", "pin=&next=%2Fhome"},
          {"a=1;api_key=Pw5;b=2", "a=1;api_key=;b=2"},
          {"user=ann\r\npassword=Pw6 two words\r\nlang=en", "user=ann\r\npassword=\r\nlang=en"},
          {"token=Pw7%3Bab%3B&x=1", "token=&x=1"},
          // A connection string sent encoded in a field.
          {"conn=Server%3Ddb%3BPassword%3DPw9+two%3BDatabase%3Dx&x=1",
           "conn=Server%3Ddb%3BPassword%3D%3BDatabase%3Dx&x=1"},
          // Look-alikes: a ";" in another field's value, a form that is
          // not parted by ";".
          {"note=a;b&x=1"},
          {"q=1;2;3"},
          {"password_min_length=8;x"},
      },
      {BodyKind::Form});
  // The same form in a text body, a line of its own.
  ExpectKept({
      {"login=ann&passwd=Pw1;b;c&remember=1", "login=ann&passwd=&remember=1"},
      {"grant_type=password&username=ann&password=Pw8;x&scope=openid",
       "grant_type=password&username=ann&password=&scope=openid"},
  });
}

// A word taken where a bracket follows it leaves "...": what the bracket
// holds never reads as the value when the kept text is read again. A
// call's name before its bracket is no value.
TEST(TextFieldsTest, AWordTakenBeforeABracketLeavesItsMark) {
  ExpectKept({
      {"SET PASSWORD = PA@SSWORD('x');", "SET PASSWORD = ...('x');"},
      {"PASSWORD = A*B('x')", "PASSWORD = ...('x')"},
      {"password=p@ss[0]'x'", "password=...[0]'x'"},
      {"token=a#b{'x'}", "token=...{'x'}"},
      {"SET PASSWORD = PASSWORD('Pw1');", "SET PASSWORD = PASSWORD('');"},
      {"password = read_secret('db')"},
  });
}

// A connection string's value runs to its ";", several words included; a
// ";" that ends a character reference in XML parts nothing.
TEST(TextFieldsTest, AConnectionStringsValueGoesWholeToItsSeparator) {
  const std::initializer_list<Case> cases = {
      {"Data Source=db;Initial Catalog=orders;User ID=app;Password=Pw1 q 7;Encrypt=True",
       "Data Source=db;Initial Catalog=orders;User ID=app;Password=;Encrypt=True"},
      {"host=db;pwd=Pw2 x;port=5432", "host=db;pwd=;port=5432"},
      // A JDBC URL's address begins its pairs.
      {"jdbc:sqlserver://db:1433;user=app;password={Pw6;w x};encrypt=true",
       "jdbc:sqlserver://db:1433;user=app;password=;encrypt=true"},
      {"Endpoint=sb://ns.test/;SharedAccessKeyName=Root;SharedAccessKey=Pw3abc=",
       "Endpoint=sb://ns.test/;SharedAccessKeyName=Root;SharedAccessKey="},
      {"Server=db;Database=orders;Timeout=30"},
  };
  ExpectKept(cases);
  ExpectKeptInJson(cases);
  ExpectKept({{"<conn>Server=db;Password=Pw4&amp;q;Database=x</conn>", "<conn>Server=db;Password=;Database=x</conn>"},
              {"<conn>Server=db;Password=Pw5 two;Database=x</conn>", "<conn>Server=db;Password=;Database=x</conn>"}});
}

// A pair after other words on its line (a command's option, a sentence's
// pair) or before a command's options (an environment variable set for
// one command) holds one word or one quoted string: what follows it on the
// line stays, as a text body and as a JSON string alike. A pair that is
// all its line holds keeps its several words as its value.
TEST(TextFieldsTest, APairAfterWordsEndsWithItsWordOrItsQuotes) {
  const std::initializer_list<Case> cases = {
      {"mysql -uroot --password='Pw1 x' -e \"show databases\"", "mysql -uroot --password='' -e \"show databases\""},
      {"mysql -uroot --password=\"Pw2 x\" -e 'select 1'", "mysql -uroot --password=\"\" -e 'select 1'"},
      {"mysqldump --password=Pw3abc --single-transaction orders",
       "mysqldump --password=... --single-transaction orders"},
      {"please set password=Pw4abc and restart", "please set password=... and restart"},
      {"Password=Pw5 two words", "Password="},
      {"PGPASSWORD=Pw6abc psql -h db -U app -c 'select 1'", "PGPASSWORD=... psql -h db -U app -c 'select 1'"},
      {"MYSQL_PWD=Pw7abc mysql --host=db orders", "MYSQL_PWD=... mysql --host=db orders"},
      {"mysql --user=app --host=db -e 'show tables'"},
  };
  ExpectKept(cases);
  ExpectKeptInJson(cases);
}

// A ";" inside a quoted or braced value is the value's, whether the line
// is read as a form or as a connection string: taking the value leaves a
// text whose fields are the same, so it reads the same again. Quotes with
// nothing between them are what is left of a value, and stay.
TEST(TextFieldsTest, ASemicolonInQuotesIsTheValuesInEveryReading) {
  const std::initializer_list<Case> both = {
      {"Server=x;Password='Pw1;b'z;Database=d", "Server=x;Password=;Database=d"},
      {"a=1;password='Pw4;b'z;b=2", "a=1;password=;b=2"},
      {"Server=x;Password={Pw5;b}z;Database=d", "Server=x;Password=;Database=d"},
      {"a=1;note=\"x;y\";b=2"},
      {"user=ann;password=''"},
  };
  ExpectKept(both);
  ExpectKept(both, {BodyKind::Form});
  ExpectKept({{"Server=x;Password=\"Pw2;b\";Database=d", "Server=x;Password=\"\";Database=d"},
              {"c=x;password=\"Pw3;b\"", "c=x;password=\"\""}});
  ExpectKept({{"Server=x;Password=\"Pw2;b\";Database=d", "Server=x;Password=;Database=d"},
              {"c=x;password=\"Pw3;b\"", "c=x;password="},
              {"password=\"\""}},
             {BodyKind::Form});
}

// A form parts its fields by ";" only where every field is a pair whose
// value holds no quote or is one quoted string, whatever its names. Any
// other such form is one field per line, whatever its values lose, and
// reads so again.
TEST(TextFieldsTest, AFormPartedBySemicolonsIsWrittenAsAFormWritesIt) {
  ExpectKept(
      {
          {"a=1;password=Pw1 x;b=2", "a=1;password=;b=2"},
          {"a=x;pw=\"Pw2\"x;pw=a\"e;\"", "a=x;pw=;pw="},
          {"user=u password=\"p SET PASSWORD = ROS*WPDSA('x');RD w\"=t", "user=u password=\"\"=t"},
          {"https://w:p@(/?q=1;passw</v></paid_token=Pw3", "https://w:p@(/?q=1;passw</v></paid_token="},
          {"a=1;note=x y;b=2"},
      },
      {BodyKind::Form});
}

// A table's credential columns, by its header row, whatever separates its
// cells; quoted cells are one cell.
TEST(TextFieldsTest, ATablesCredentialColumnsLoseTheirCells) {
  const std::initializer_list<Case> cases = {
      {"id;email;password;role\n1;ann@h.test;Pw1;admin\n2;bob@h.test;\"Pw2;x\";user",
       "id;email;password;role\n1;ann@h.test;;admin\n2;bob@h.test;\"\";user"},
      {"user\tpassphrase\tgroup\nann\tPw3 with words\tstaff\nbob\tPw4\tops",
       "user\tpassphrase\tgroup\nann\t\tstaff\nbob\t\tops"},
      {"name,secret,note\nx,\"Pw5 \"\"q\"\" z\",kept\n", "name,secret,note\nx,,kept\n"},
      {"Login;API Key\r\nann;Pw6abc\r\n", "Login;API Key\r\nann;\r\n"},
      {"\ufeffuser,password\nann,Pw7abc", "\ufeffuser,password\nann,"},
      // A database shell's export, its cells parted by "|"; a header in
      // another language.
      {"id|user|pass|group\n1|ann|Pw10abc|ops\n2|bob|Pw11abc|dev", "id|user|pass|group\n1|ann||ops\n2|bob||dev"},
      {"usuario,correo,contraseña\nana,ana@h.test,Pw12abc", "usuario,correo,contraseña\nana,ana@h.test,"},
      // A table further on in a note ends at its first row of another
      // width.
      {"Here is the export:\nuser;password\nann;Pw8abc\nbob;Pw9abc\n\nThanks, Ann; Bob",
       "Here is the export:\nuser;password\nann;\nbob;\n\nThanks, Ann; Bob"},
      // Look-alikes: no credential column, a date under a password's
      // change, a row of another width, words in a note that only
      // resemble a header.
      {"id;name;password_changed_at\n1;ann;2024-01-01"},
      {"name;city\nann;Paris"},
      {"level|event|count\nINFO|login|17"},
      // Sentences that a comma parts head no table.
      {"Mein Passwort lautet Pw13abc, bitte zurücksetzen.\nPlease reset my password, it expired.",
       "Mein Passwort lautet , bitte zurücksetzen.\nPlease reset my password, it expired."},
      {"Hola, mi contraseña es Pw14abc y no funciona.\nGracias, Ana",
       "Hola, mi contraseña es ... y no funciona.\nGracias, Ana"},
      {"| user | password |\n|---|---|\n| ann | (see vault) |"},
      {"user;password\nshort"},
      {"Notes\nreset password, then login\nsoon, maybe"},
  };
  ExpectKept(cases);
  ExpectKept(cases, {BodyKind::Text, "text/csv"});
  ExpectKeptInJson(cases);
}

// A pair in braces on its line (a metric's labels) is judged as a member
// of what the braces belong to.
TEST(TextFieldsTest, ALabelIsJudgedAsAMember) {
  ExpectKept({
      {"app_info{api_key=\"Pw1abc\",env=\"prod\"} 1", "app_info{api_key=\"\",env=\"prod\"} 1"},
      {"http_requests_total{code=\"500\",method=\"GET\"} 3"},
      {"auth_requests_total{token_status=\"expired\",code=\"401\"} 12"},
  });
}

// The parameters after an authorization's scheme are pairs, each read as
// one: the secrets go, the parameters that only describe them stay.
TEST(TextFieldsTest, AnAuthorizationsParametersAreReadAsPairs) {
  ExpectKept({
      {"Authorization: AWS4-HMAC-SHA256 Credential=AKIDPw1/20240502/us-east-1/s3/aws4_request, "
       "SignedHeaders=host;x-amz-date, Signature=Pw2abcdef0123\nHost: s3.test",
       "Authorization: AWS4-HMAC-SHA256 Credential=, SignedHeaders=host;x-amz-date, Signature=\nHost: s3.test"},
  });
}

// A YAML block scalar under a credential's key goes, all its lines as one
// value: its indicator, its first line's indent and the lines after it
// stay.
TEST(TextFieldsTest, ABlockScalarUnderACredentialGoesWhole) {
  const std::initializer_list<Case> cases = {
      {"db:\n  password: |\n    Pw1 line\n    second\n  host: db\n", "db:\n  password: |\n    \n  host: db\n"},
      {"private_key: >-\n  Pw2abc\n  def\nnext: 1", "private_key: >-\n  \nnext: 1"},
      {"- token: |2  # rotated\n    Pw3\n- name: x", "- token: |2  # rotated\n    \n- name: x"},
      {"secret: |\n  Pw4\n\n  more\nkey2: v", "secret: |\n  \nkey2: v"},
      {"data:\n  credentials: |\n    [default]\n    key_id = Pw5x\n  region: eu",
       "data:\n  credentials: |\n    \n  region: eu"},
      // Look-alikes: a block under another key is read line by line; an
      // empty block.
      {"script: |\n  echo start\n  make build\nnext: 1"},
      {"description: >\n  the password: is set by ops\nname: x"},
      {"password: |\nhost: x"},
  };
  ExpectKept(cases);
  ExpectKeptInJson(cases);
}

// A bare "key" holds key material under a member named for it; a public
// key, an ordinary key and a header's name beside a credential's stay.
TEST(TextFieldsTest, AKeyInAKeysContextGoes) {
  ExpectKept({
      {"encryption:\n  key: Pw6Zm9vYmFyYmF6\n  algorithm: AES-256", "encryption:\n  key: \n  algorithm: AES-256"},
      {"signing:\n  key: \"Pw7c2VjcmV0\"\n", "signing:\n  key: \"\"\n"},
      {"app_key:\n  key: Pw8abcdef\n  id: 4", "app_key:\n  key: \n  id: 4"},
      {"encryption:\n  key: |\n    Pw10abc\n    def\n  algorithm: aes",
       "encryption:\n  key: |\n    \n  algorithm: aes"},
      {"deploy_key:\n  key: ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMq user@h"},
      {"partition:\n  key: user_id"},
      // The contexts a JSON body's bare key is read by: a licence's, a
      // token's signing; not a cache's or a key id.
      {"license:\n  key: Pw11ABCDEF99", "license:\n  key: "},
      {"jwt:\n  algorithm: HS512\n  key: Pw12c2VjcmV0", "jwt:\n  algorithm: HS512\n  key: "},
      {"redis:\n  key: orders:sessions\ngpg:\n  key: 3AA5C34371567BD2\nsort:\n  key: created_at"},
      {"headers:\n- name: api_key\n  value: X-Api-Key\n- name: region\n  value: eu"},
      {"- name: API_TOKEN\n  value: Pw9abc\n- name: api_key\n  value: X-Api-Key",
       "- name: API_TOKEN\n  value: \n- name: api_key\n  value: X-Api-Key"},
  });
}

// A multipart part that holds a private key goes whole, whatever its name
// and type: its headers and the boundaries stay.
TEST(TextFieldsTest, APartHoldingAPrivateKeyGoesWhole) {
  const Body multipart{BodyKind::Text, "multipart/form-data; boundary=XyZ"};
  ExpectKept(
      {
          {"--XyZ\r\nContent-Disposition: form-data; name=\"upload\"; filename=\"id_ed25519\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\n-----BEGIN OPENSSH PRIVATE KEY-----\r\n"
           "b3BlbnNzaC1rZXktdjEAAAAABG5vbmU\r\n-----END OPENSSH PRIVATE KEY-----\r\n--XyZ\r\n"
           "Content-Disposition: form-data; name=\"team\"\r\n\r\nT42\r\n--XyZ--\r\n",
           "--XyZ\r\nContent-Disposition: form-data; name=\"upload\"; filename=\"id_ed25519\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\n\r\n--XyZ\r\n"
           "Content-Disposition: form-data; name=\"team\"\r\n\r\nT42\r\n--XyZ--\r\n"},
          {"--XyZ\nContent-Disposition: form-data; name=\"file\"\n\nnote\n-----BEGIN EC PRIVATE KEY-----\n"
           "MHcCAQEEIBkg\n-----END EC PRIVATE KEY-----\n--XyZ--\n",
           "--XyZ\nContent-Disposition: form-data; name=\"file\"\n\n\n--XyZ--\n"},
          // Look-alikes: a public key and a certificate are no secrets.
          {"--XyZ\nContent-Disposition: form-data; name=\"file\"\n\n-----BEGIN PUBLIC KEY-----\nMFkwEwYH\n"
           "-----END PUBLIC KEY-----\n--XyZ--\n"},
          {"--XyZ\nContent-Disposition: form-data; name=\"cert\"\n\n-----BEGIN CERTIFICATE-----\nMIIB\n"
           "-----END CERTIFICATE-----\n--XyZ--\n"},
          // A CSV file uploaded in a part is read by its header.
          {"--XyZ\nContent-Disposition: form-data; name=\"users\"; filename=\"u.csv\"\nContent-Type: text/csv\n\n"
           "user;password\nann;Pw1x\n--XyZ--\n",
           "--XyZ\nContent-Disposition: form-data; name=\"users\"; filename=\"u.csv\"\nContent-Type: text/csv\n\n"
           "user;password\nann;\n--XyZ--\n"},
      },
      multipart);
}

// Where a quoted value ends is where the line's quotes end it, for every
// reader alike: a quote a backslash escapes closes nothing, one inside
// another string opens nothing, and a path's token ends where its word
// does.
TEST(TextFieldsTest, AQuotedValueEndsWhereTheLinesQuotesEndIt) {
  ExpectKept({
      {"Server=db;Password=\"Pw1\\\";x\";Database=x", "Server=db;Password=\"\";Database=x"},
      {"HELLO 3 AUTH default \"Pw2\\\"x\"", "HELLO 3 AUTH default \"\""},
      {"db.auth(\"ann\", \"Pw3\\\"x\")", "db.auth(\"ann\", \"\")"},
      {"password=\"Pw4\\\"x unclosed", "password=\""},
      {"machine h login ann password \"Pw5 x\" port 1", "machine h login ann password \"\" port 1"},
      {"hook https://hooks.slack.com/services/T0123ABCD/B0456EFGH/aBcDeFgHiJkLmNoPqRsTuVwX,next",
       "hook https://hooks.slack.com/services/T0123ABCD/B0456EFGH/,next"},
      // Look-alikes: a quote inside another string opens no value; a
      // quoted value that is no credential's.
      {"echo 'note password=\"x"},
      {"Server=db;Name=\"a\\\";b\";Database=x"},
  });
}

// A reader that reads a piece of a text (what stands before a .pgpass
// entry's password) reads the line going on past the piece's end as the
// whole text does: a value there is no setting's rest of its line.
TEST(TextFieldsTest, APieceOfALineIsReadAsItsWholeLine) {
  ExpectKept({
      {"db:5432:orders:password:Pw1x", "db:5432:orders:password:"},
      {"db:5432:password:app:Pw2x", "db:5432:password:app:"},
  });
}

}  // namespace
