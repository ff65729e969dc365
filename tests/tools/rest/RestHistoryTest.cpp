#include "tools/rest/RestHistory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

RestSpec Request(const QString& method, const QString& url, const QString& body = {}) {
  RestSpec spec;
  spec.Method = method;
  spec.Url = url;
  spec.Body = body;
  return spec;
}

QStringList Urls(const QString& stored) {
  QStringList urls;
  for (const QJsonValue& entry : RestHistory::Load(stored)) urls << entry.toObject().value("url").toString();
  return urls;
}

TEST(RestHistoryTest, NoSecretIsStored) {
  RestSpec spec = Request("POST", "https://ann:s3cret@api.test:8080/x?q=a@b&access_token=at1&api_key=ak1");
  spec.AuthKind = RestSpec::AuthBasic;
  spec.AuthUser = "ann";
  spec.AuthPass = "pw";
  spec.AuthToken = "tok9";
  spec.Headers =
      "Accept: */*\r\n  AUTHORIZATION : Bearer abc\rX-Authorization: xa1\nX-Api-Key: key1\n"
      "X-Auth-Token: xt1\nProxy-Authorization: Basic eA==\nCookie: sid=1;\n  lang=en\n\n# X-Client-Secret: cs1\n"
      "Cookies-Seen: keep\nX-Trace: 5";
  // The body is kept as it is sent: a CR LF file's line ends stay.
  spec.Body = "{\r\n}\n";
  const QString stored = RestHistory::Add({}, spec);
  for (const char* secret :
       {"s3cret", "pw", "tok9", "Bearer abc", "xa1", "key1", "xt1", "eA==", "sid=1", "lang", "cs1", "at1", "ak1"})
    EXPECT_FALSE(stored.contains(secret)) << secret;

  const RestSpec back = RestSpec::FromDictionary(RestHistory::Load(stored).at(0).toObject());
  EXPECT_EQ(back.Url, "https://api.test:8080/x?q=a@b&access_token=&api_key=");
  EXPECT_EQ(back.AuthUser, "ann");
  EXPECT_EQ(back.AuthKind, RestSpec::AuthBasic);
  EXPECT_EQ(back.AuthPass, "");
  EXPECT_EQ(back.AuthToken, "");
  EXPECT_EQ(back.Headers,
            "Accept: */*\n# Authorization: (not saved)\n# X-Authorization: (not saved)\n# X-Api-Key: (not saved)\n"
            "# X-Auth-Token: (not saved)\n# Proxy-Authorization: (not saved)\n# Cookie: (not saved)\n\n"
            "# X-Client-Secret: (not saved)\nCookies-Seen: keep\nX-Trace: 5");
  EXPECT_EQ(back.Body, "{\r\n}\n");
  EXPECT_EQ(back.EffectiveHeaders(false),
            QStringList({"Accept: */*", "Cookies-Seen: keep", "X-Trace: 5", "Authorization: Basic YW5uOg=="}));
}

// Secrets outside the old name rule stay out, harmless names stay in: the
// headers, URL values and form fields the rule must hide, beside the ones
// it must keep, in one request.
TEST(RestHistoryTest, SecretsByNamePartAndHarmlessNamesKept) {
  RestSpec spec = Request("GET", "https://api.test/cb?jwt=j1&pwd=p1&pass=p2&sig=s1&code=c1&session=x1&page=2");
  spec.Headers = "X-Session-Id: h1\nX-Amz-Signature: h2\nX-Auth: h3\nMonkey: m\nKeyboard: k\nX-Author-Name: ann";
  const QJsonObject record = RestHistory::Record(spec);
  const QString stored = QString::fromUtf8(QJsonDocument(record).toJson());
  for (const char* secret : {"j1", "p1", "p2", "s1", "c1", "x1", "h1", "h2", "h3"})
    EXPECT_FALSE(stored.contains(secret)) << secret;
  EXPECT_EQ(record.value("url").toString(), "https://api.test/cb?jwt=&pwd=&pass=&sig=&code=&session=&page=2");
  EXPECT_EQ(record.value("headers").toString(),
            "# X-Session-Id: (not saved)\n# X-Amz-Signature: (not saved)\n# X-Auth: (not saved)\n"
            "Monkey: m\nKeyboard: k\nX-Author-Name: ann");
}

// Form fields are cleaned wherever a form is sent: the form kind on one
// line or in lines, and a text body that goes out with the form's type.
// name=value pairs in a body of another kind go as well, and JSON is read as
// JSON whatever kind it is sent as.
TEST(RestHistoryTest, FormBodiesLoseTheirSecretFields) {
  struct Case {
    qint64 bodyType;
    const char* headers;
    const char* body;
    const char* kept;
  };
  const Case cases[] = {
      {RestSpec::BodyForm, "", "grant_type=client_credentials&client_id=app&client_secret=cs1",
       "grant_type=client_credentials&client_id=app&client_secret="},
      {RestSpec::BodyForm, "", "client_id=app\nclient_secret=cs1\npassword = pw1",
       "client_id=app\nclient_secret=\npassword = "},
      {RestSpec::BodyText, "content-type: application/x-www-form-urlencoded; charset=utf-8", "a=1&token=t1",
       "a=1&token="},
      {RestSpec::BodyText, "", "client_secret=cs1", "client_secret="},
      {RestSpec::BodyJson, "", "user=u&password=pw1", "user=u&password="},
      {RestSpec::BodyText, "", "user=u\npassword=pw 1\n", "user=u\npassword=\n"},
      {RestSpec::BodyJson, "", "{\"password\":\"pw\"}", "{\"password\":\"\"}"},
      {RestSpec::BodyForm, "", "{\"password\":\"pw\"}", "{\"password\":\"\"}"},
  };
  for (const Case& c : cases) {
    RestSpec spec = Request("POST", "https://api.test/token", c.body);
    spec.BodyType = c.bodyType;
    spec.Headers = c.headers;
    EXPECT_EQ(RestHistory::Record(spec).value("body").toString(), c.kept) << c.body;
  }
}

// A JSON body loses its secrets at any depth before it is cut, and keeps
// its shape; JSON written by hand is read as well, and what cannot be read
// is not stored. Requests that differ only in a secret of the body are then
// one entry.
TEST(RestHistoryTest, JsonBodiesLoseTheirSecretMembers) {
  const QString login =
      R"({"user":"ann","password":"pw1","client_secret":"cs1","refresh_token":"rt1","scope":["read"]})";
  struct Case {
    qint64 bodyType;
    QString body;
    QString kept;
  };
  const QString filler = QString("x").repeated(RestHistory::kBodyLimit);
  const QString cut = QString::fromLatin1(RestHistory::kBodyCut);
  const Case cases[] = {
      {RestSpec::BodyJson, login,
       R"({"user":"ann","password":"","client_secret":"","refresh_token":"","scope":["read"]})"},
      // A JSON body sent as text is still JSON.
      {RestSpec::BodyText, "\n[{\"session\": {\"id\": 7}}]\n", "\n[{\"session\": {\"id\": 0}}]\n"},
      // Larger than the limit: the secret after the cut point is gone too.
      {RestSpec::BodyJson, "{\"note\":\"" + filler + "\",\"password\":\"pw2\"}",
       "{\"note\":\"" + filler.left(RestHistory::kBodyLimit - 9) + cut},
      {RestSpec::BodyJson, "{\"password\":\"" + filler + "\"}", "{\"password\":\"\"}"},
      {RestSpec::BodyJson, "{password: 'pw3'}", "{password: ''}"},
      {RestSpec::BodyJson, "{\"password\": \"pw4\", oops}", RestHistory::kBodyNotSaved},
  };
  for (const Case& c : cases) {
    RestSpec spec = Request("POST", "https://api.test/login", c.body);
    spec.BodyType = c.bodyType;
    EXPECT_EQ(RestHistory::Record(spec).value("body").toString(), c.kept) << c.body.left(60).toStdString();
  }
  const QString stored =
      RestHistory::Add(RestHistory::Add({}, Request("POST", "https://api.test/login", login)),
                       Request("POST", "https://api.test/login", QString(login).replace("pw1", "pw9")));
  for (const char* secret : {"pw1", "pw9", "cs1", "rt1"}) EXPECT_FALSE(stored.contains(secret)) << secret;
  EXPECT_EQ(RestHistory::Load(stored).size(), 1);
}

// Bodies of every kind and syntax: each credential value written in them
// is left out of the stored record, and each ordinary value beside it,
// however close its name, is stored as written.
TEST(RestHistoryTest, BodiesKeepOrdinaryValuesAndLoseEveryCredential) {
  struct Case {
    qint64 bodyType;
    const char* headers;
    const char* body;
    QStringList secrets;
    QStringList kept;
    const char* url = "https://api.test/login";
  };
  const Case cases[] = {
      {RestSpec::BodyJson,
       "",
       R"({"key":"greeting","access":"ro","sort_key":"sk1","primary_key":"pk1","token_type":"bearer",)"
       R"("session":{"title":"Intro to SQL"},"auth":{"user":"ann","password":"AUTHPW"}})",
       {"AUTHPW"},
       {"greeting", "\"access\":\"ro\"", "sk1", "pk1", "bearer", "Intro to SQL", "ann"}},
      {RestSpec::BodyJson,
       "",
       R"({"PASS_WORD":"PW1","pw":"PW2","pin":"PW3","user":"u1"})",
       {"PW1", "PW2", "PW3"},
       {"u1"}},
      // Not strict JSON: a trailing comma, a comment, single quotes, a
      // byte-order mark, two documents.
      {RestSpec::BodyJson, "", R"({"user":"u","password":"TRAILING1",})", {"TRAILING1"}, {"\"user\":\"u\""}},
      {RestSpec::BodyJson, "", "{\"password\":\"COMMENT1\" // me\n}", {"COMMENT1"}, {"// me"}},
      {RestSpec::BodyText, "", "{'user':'u','password':'QUOTE1'}", {"QUOTE1"}, {"'user':'u'"}},
      {RestSpec::BodyJson, "", "\xEF\xBB\xBF{\"password\":\"BOM1\",\"user\":\"u\"}", {"BOM1"}, {"\"user\":\"u\""}},
      {RestSpec::BodyJson,
       "",
       "{\"password\":\"DOC1\"}\n{\"password\":\"DOC2\",\"key\":\"k2\"}",
       {"DOC1", "DOC2"},
       {"k2"}},
      // name=value pairs in a body of another kind.
      {RestSpec::BodyJson, "", "user=u&password=FORM1&key=k3", {"FORM1"}, {"user=u", "key=k3"}},
      {RestSpec::BodyText, "Content-Type: text/plain", "login user=u password=TEXT1", {"TEXT1"}, {"user=u"}},
      {RestSpec::BodyForm, "", "user=u\npin=FORM2", {"FORM2"}, {"user=u"}},
      // XML elements and attributes.
      {RestSpec::BodyText,
       "Content-Type: application/xml",
       "<login user=\"u\" token=\"XML1\"><password>XML2</password><key>k4</key></login>",
       {"XML1", "XML2"},
       {"user=\"u\"", "<key>k4</key>"}},
      // Multipart fields.
      {RestSpec::BodyText,
       "Content-Type: multipart/form-data; boundary=B1",
       "--B1\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\nann\r\n"
       "--B1\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\nMULTI1\r\n--B1--\r\n",
       {"MULTI1"},
       {"ann"}},
      // Every value under a credential's name goes, whatever its shape;
      // data that only looks like a credential stays.
      {RestSpec::BodyJson,
       "",
       R"({"username":"ann","credentials":[{"type":"password","value":"KC-SECRET","temporary":false}]})",
       {"KC-SECRET"},
       {"\"username\":\"ann\"", "\"temporary\":false"}},
      {RestSpec::BodyJson,
       "",
       R"({"password":{"current":"OLD-PW","new":"NEW-PW"},"token":{"access":"AT1","refresh":"RT1"}})",
       {"OLD-PW", "NEW-PW", "AT1", "RT1"},
       {"\"current\":\"\""}},
      {RestSpec::BodyJson,
       "",
       R"({"secrets":[{"name":"db","value":"S1"}],"api_key":["AK1",["AK2"],{"k":"AK3"}]})",
       {"\"db\"", "S1", "AK1", "AK2", "AK3"},
       {"\"api_key\":[\"\",[\"\"],{\"k\":\"\"}]"}},
      {RestSpec::BodyText,
       "Content-Type: application/xml",
       "<r><password><value>XPW1</value></password><password>XPW2<b>XPW3</b></password><v>ok</v></r>",
       {"XPW1", "XPW2", "XPW3"},
       {"<v>ok</v>"}},
      {RestSpec::BodyJson,
       "",
       R"({"pageToken":"PAGE-2","next_page_token":"N1","design_token":"D1","sig_figs":3,"pin_lat":1.5,)"
       R"("pwd_dir":"/tmp","cookie_consent":true,"max_tokens":99,"sort_key":"S2","partition_key":"P2"})",
       {},
       {"PAGE-2", "N1", "D1", ":3", "1.5", "/tmp", "99", "S2", "P2"}},
      {RestSpec::BodyForm,
       "",
       "user[credentials][0][type]=password&user[credentials][0][value]=FORM3&user[name]=ann&pageToken=P3",
       {"FORM3"},
       {"user[name]=ann", "pageToken=P3", "[type]=password"}},
      {RestSpec::BodyText,
       "Content-Type: multipart/form-data; boundary=B1",
       "--B1\r\nContent-Disposition: form-data; name*=UTF-8''password\r\n\r\nMULTI2\r\n--B1--\r\n",
       {"MULTI2"},
       {"name*=UTF-8''password"}},
      // Requests of public APIs: container environments, OAuth grants, CI
      // variables, a .env file, headers and values named by their words.
      {RestSpec::BodyJson,
       "",
       R"({"env":[{"name":"DB_HOST","value":"db1"},{"name":"DB_PASSWORD","value":"SEC1"}],)"
       R"("database_url":"postgres://admin:SEC2@db:5432/app","db_pass":"SEC3"})",
       {"SEC1", "SEC2", "SEC3"},
       {"db1", "postgres://db:5432/app"},
       "https://api.test/containers"},
      {RestSpec::BodyForm,
       "",
       "grant_type=urn:ietf:params:oauth:grant-type:jwt-bearer\nassertion=SEC4\ncode_verifier=SEC5\n"
       "client_assertion=SEC6\nclient_assertion_type=urn:ietf:params:oauth:client-assertion-type:jwt-bearer",
       {"SEC4", "SEC5", "SEC6"},
       {"client-assertion-type:jwt-bearer"},
       "https://idp.test/token"},
      {RestSpec::BodyForm,
       "",
       "key=DEPLOY_TOKEN&value=SEC7",
       {"SEC7"},
       {"DEPLOY_TOKEN"},
       "https://ci.test/api/v4/projects/1/variables"},
      {RestSpec::BodyText,
       "Content-Type: text/plain",
       "DATABASE_URL=postgres://admin:SEC8@db/app\nsmtpPass=SEC9\nMODE=prod",
       {"SEC8", "SEC9"},
       {"postgres://db/app", "MODE=prod"},
       "https://h.test/env"},
      {RestSpec::BodyJson,
       "X-Storage-Pass: SEC11\nX-Tableau-Auth: SEC12\nX-JFrog-Art-Api: SEC13\nX-Registry-Auth: SEC14",
       R"({"model":"m","max_new_tokens":256,"tokens":[15339,1917],"error":{"code":"E42"},"cvv":"SEC15"})",
       {"SEC10", "SEC11", "SEC12", "SEC13", "SEC14", "SEC15"},
       {"StartingToken=page2", "\"max_new_tokens\":256", "[15339,1917]", "E42"},
       "  https://admin:SEC10@h.test/v1?StartingToken=page2"},
  };
  for (const Case& c : cases) {
    RestSpec spec = Request("POST", c.url, QString::fromUtf8(c.body));
    spec.BodyType = c.bodyType;
    spec.Headers = c.headers;
    const QString stored = RestHistory::Add({}, spec);
    const QJsonObject entry = RestHistory::Load(stored).at(0).toObject();
    const QString fields =
        entry.value("url").toString() + entry.value("headers").toString() + entry.value("body").toString();
    for (const QString& secret : c.secrets)
      EXPECT_FALSE(stored.contains(secret)) << c.body << " kept " << secret.toStdString();
    for (const QString& value : c.kept)
      EXPECT_TRUE(fields.contains(value)) << c.body << " lost " << value.toStdString();
  }
}

// Only what is left out makes two requests one entry: requests that differ
// in an ordinary value stay two, requests that differ in a credential alone
// are one.
TEST(RestHistoryTest, RequestsThatDifferInOrdinaryValuesStayTwoEntries) {
  const auto post = [](const char* body) { return Request("POST", "https://api.test/items", body); };
  QString stored = RestHistory::Add({}, post(R"({"key":"alpha","password":"p1"})"));
  stored = RestHistory::Add(stored, post(R"({"key":"beta","password":"p1"})"));
  EXPECT_EQ(RestHistory::Load(stored).size(), 2);
  stored = RestHistory::Add(stored, post(R"({"key":"beta","password":"p2"})"));
  EXPECT_EQ(RestHistory::Load(stored).size(), 2);
  stored = RestHistory::Add(stored, post(R"({"session":{"title":"SQL"}})"));
  stored = RestHistory::Add(stored, post(R"({"session":{"title":"XML"}})"));
  EXPECT_EQ(RestHistory::Load(stored).size(), 4);
  stored = RestHistory::Add(stored, Request("GET", "https://api.test/?sort_key=a;token=t1"));
  stored = RestHistory::Add(stored, Request("GET", "https://api.test/?sort_key=b;token=t1"));
  stored = RestHistory::Add(stored, Request("GET", "https://api.test/?sort_key=b;token=t2"));
  EXPECT_EQ(Urls(stored).mid(0, 2),
            QStringList({"https://api.test/?sort_key=b;token=", "https://api.test/?sort_key=a;token="}));
  EXPECT_EQ(RestHistory::Load(stored).size(), 6);
}

// The URL and the headers: keys the old rule missed go, and what the
// request sends as a header of its own is stored as its own line.
TEST(RestHistoryTest, UrlsAndHeadersLoseEveryCredentialAndKeepTheirLines) {
  RestSpec spec = Request(
      "GET", "https://maps.test/app;jsessionid=J1/geo?address=x&key=AIza1&next=https://u:p1@b.test/&pageToken=AAA");
  spec.Headers =
      "Authorization: Bearer abc\n  Accept: application/json\nOcp-Apim-Subscription-Key: k1\nx-functions-key: k2\n"
      "X-Subscription-Key: k3\nX-Custom: token=t1\nIdempotency-Key: i1";
  const QJsonObject record = RestHistory::Record(spec);
  const QString stored = QString::fromUtf8(QJsonDocument(record).toJson());
  for (const char* secret : {"J1", "AIza1", "p1", "abc", "k1", "k2", "k3", "t1"})
    EXPECT_FALSE(stored.contains(secret)) << secret;
  EXPECT_EQ(record.value("url").toString(),
            "https://maps.test/app;jsessionid=/geo?address=x&key=&next=https://b.test/&pageToken=AAA");
  const RestSpec back = RestSpec::FromDictionary(record);
  EXPECT_EQ(back.HeaderLines(), QStringList({"Accept: application/json", "X-Custom: token=", "Idempotency-Key: i1"}));
}

// Requests that differ in anything that is kept stay two entries; two
// bodies that cannot be read stay two entries unless they are the same.
TEST(RestHistoryTest, RequestsThatDifferInKeptDataAreNotMerged) {
  const auto sendAll = [](const QList<RestSpec>& requests) {
    QString stored;
    for (const RestSpec& request : requests) stored = RestHistory::Add(stored, request);
    return RestHistory::Load(stored);
  };
  const std::pair<QList<RestSpec>, int> cases[] = {
      {{Request("POST", "u", R"({"pageToken":"PAGE-2"})"), Request("POST", "u", R"({"pageToken":"PAGE-3"})")}, 2},
      {{Request("GET", "u?pageToken=AAA"), Request("GET", "u?pageToken=BBB")}, 2},
      {{Request("GET", "u?sig_figs=2"), Request("GET", "u?sig_figs=5")}, 2},
      {{Request("GET", "u?next_page_token=1"), Request("GET", "u?next_page_token=2")}, 2},
      {{Request("POST", "u", R"({"q": 1, oops)"), Request("POST", "u", R"({"q": 2, oops)")}, 2},
      {{Request("POST", "u", R"({"q": 1, oops)"), Request("POST", "u", R"({"q": 2, oops)"),
        Request("POST", "u", R"({"q": 1, oops)")},
       2},
      // Letter case tells requests apart, but in the method, scheme and host.
      {{Request("GET", "https://a.test/u?q=ABC"), Request("GET", "https://a.test/u?q=abc")}, 2},
      {{Request("POST", "u", R"({"name":"Ann"})"), Request("POST", "u", R"({"name":"ANN"})")}, 2},
      {{Request("GET", "https://a.test/U"), Request("GET", "https://a.test/u")}, 2},
      {{Request("get", "HTTPS://A.test/u?q=1"), Request("GET", "https://a.TEST/u?q=1")}, 1},
      {{Request("GET", "a.test/?next=https://B.test/X"), Request("GET", "a.test/?next=https://b.test/x")}, 2},
      // Only a credential differs: one entry.
      {{Request("POST", "u", R"({"password":{"new":"a"}})"), Request("POST", "u", R"({"password":{"new":"b"}})")}, 1},
      {{Request("GET", "u?key=AIza1"), Request("GET", "u?key=AIza2")}, 1},
  };
  for (const auto& [requests, entries] : cases)
    EXPECT_EQ(sendAll(requests).size(), entries)
        << requests.last().Url.toStdString() << " " << requests.last().Body.toStdString();
  // The body that was not saved says so, without any of its text.
  const QJsonObject entry = sendAll({Request("POST", "u", R"({"q": "Q1", "password": "pw1", oops)")}).at(0).toObject();
  EXPECT_EQ(entry.value("body").toString(), RestHistory::kBodyNotSaved);
  EXPECT_FALSE(QJsonDocument(entry).toJson().contains("pw1"));
}

// A body of the text kind is stored as text, whatever it begins with; the
// JSON kind keeps a body it cannot read out.
TEST(RestHistoryTest, TextBodiesAreStoredAsText) {
  const std::tuple<qint64, const char*, QString> cases[] = {
      {RestSpec::BodyText, "{{greeting}} world", "{{greeting}} world"},
      {RestSpec::BodyText, "[section]\nuser = ann\npassword = pw1\n", "[section]\nuser = ann\npassword = \n"},
      {RestSpec::BodyText, "<p>Hello <b>there</p>", "<p>Hello <b>there</p>"},
      {7, "[{\"a\": 1}, {", "[{\"a\": 1}, {"},
      {RestSpec::BodyJson, "{{greeting}} world", RestHistory::kBodyNotSaved},
  };
  for (const auto& [kind, body, kept] : cases) {
    RestSpec spec = Request("POST", "u", QString::fromUtf8(body));
    spec.BodyType = kind;
    EXPECT_EQ(RestHistory::Record(spec).value("body").toString(), kept) << body;
  }
}

// Files written before bodies that were not saved were told apart are read
// as they are: such an entry and a new one stay two, and the same text sent
// again (a restored entry) replaces it.
TEST(RestHistoryTest, OlderFilesAreReadAsTheyWere) {
  const QJsonObject old{{"method", "POST"}, {"url", "u"}, {"body", RestHistory::kBodyNotSaved}};
  const QString before = QString::fromUtf8(QJsonDocument(QJsonArray{old}).toJson(QJsonDocument::Compact));
  EXPECT_EQ(RestHistory::Load(before).at(0).toObject(), old);
  EXPECT_EQ(RestHistory::Load(RestHistory::Add(before, Request("POST", "u", "{oops"))).size(), 2);
  EXPECT_EQ(RestHistory::Load(RestHistory::Add(before, Request("POST", "u", RestHistory::kBodyNotSaved))).size(), 1);
}

// A large body is kept in part, saying so, and never cut inside a
// character; a body within the limit stays whole.
TEST(RestHistoryTest, BodiesAreCutForTheHistory) {
  const QString cut = QString::fromLatin1(RestHistory::kBodyCut);
  const QString euros = QString(RestHistory::kBodyLimit, QChar(0x20AC));  // 3 bytes each
  const std::pair<QString, QString> cases[] = {
      {QString(RestHistory::kBodyLimit, 'a'), QString(RestHistory::kBodyLimit, 'a')},
      {QString(20 * 1024 * 1024, 'b'), QString(RestHistory::kBodyLimit, 'b') + cut},
      {euros, euros.left(RestHistory::kBodyLimit / 3) + cut},
      {QString(RestHistory::kBodyLimit, 'c') + cut, QString(RestHistory::kBodyLimit, 'c') + cut},
  };
  for (const auto& [body, kept] : cases) {
    const QJsonObject record = RestHistory::Record(Request("POST", "x", body));
    EXPECT_EQ(record.value("body").toString(), kept) << body.size();
  }
  // A cut body is no longer JSON: its name=value pairs go as well, at once,
  // so storing the entry again changes nothing.
  const RestSpec large = Request("POST", "x", "{\"q\":\"a password=pw9\",\"pad\":\"" + QString(5000, 'p') + "\"}");
  const QString once = RestHistory::Add({}, large);
  EXPECT_FALSE(once.contains("pw9"));
  EXPECT_EQ(RestHistory::Add(once, large), once);
  // The same large request twice is one entry.
  const QString big(100000, 'd');
  const QString stored = RestHistory::Add(RestHistory::Add({}, Request("POST", "x", big)), Request("POST", "x", big));
  EXPECT_EQ(RestHistory::Load(stored).size(), 1);
  EXPECT_LT(stored.size(), 5000);
}

// No request can make an entry larger than the history allows: a huge URL,
// huge headers and long texts in every field are cut, visibly, and storing
// the cut entry again changes nothing.
TEST(RestHistoryTest, EveryEntryIsBounded) {
  const auto entrySize = [](const QJsonObject& entry) {
    return QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact).size() - 2;
  };
  const QString urlCut = QString::fromLatin1(RestHistory::kUrlCut);
  const QString headersCut = QString::fromLatin1(RestHistory::kHeadersCut);

  RestSpec dataUrl = Request("GET", "data:text/plain;base64," + QString(17 * 1024 * 1024, 'A'));
  dataUrl.Headers = QString("X-Trace: 12345\n").repeated(100000);
  const QString stored = RestHistory::Add({}, dataUrl);
  EXPECT_LT(stored.size(), RestHistory::kEntryLimit);
  const QJsonObject entry = RestHistory::Load(stored).at(0).toObject();
  const QString url = entry.value("url").toString();
  EXPECT_TRUE(url.startsWith("data:text/plain;base64,AAAA"));
  EXPECT_TRUE(url.endsWith(urlCut));
  const QString headers = entry.value("headers").toString();
  ASSERT_TRUE(headers.endsWith(headersCut));
  // The headers are cut after a whole line, so every line sent is whole.
  for (const QString& line : headers.chopped(headersCut.size()).split('\n')) EXPECT_EQ(line, "X-Trace: 12345");
  EXPECT_EQ(RestHistory::Add(stored, dataUrl), stored);

  // Characters JSON must escape take six bytes each in the file.
  const QString control(200000, QChar(0x01));
  RestSpec worst = Request(control, "https://h.test/?q=" + control, control);
  worst.Headers = "X-A: " + control;
  worst.AuthUser = control;
  const QJsonObject record = RestHistory::Record(worst);
  EXPECT_LE(entrySize(record), RestHistory::kEntryLimit);
  EXPECT_TRUE(record.value("url").toString().endsWith(urlCut));
  EXPECT_TRUE(record.value("headers").toString().endsWith(headersCut));
  EXPECT_LE(record.value("method").toString().size(), RestHistory::kFieldLimit);

  // A huge secret in a URL is cut away, never kept in part.
  const QString secretUrl =
      RestHistory::Record(Request("GET", "https://h.test/?token=" + QString(300000, 'S'))).value("url").toString();
  EXPECT_EQ(secretUrl, "https://h.test/?token=" + urlCut);
  // A URL within the limit stays whole, however many credentials it held.
  const QString fit = "https://h.test/?a=" + QString(RestHistory::kUrlLimit - 100, 'x');
  EXPECT_EQ(RestHistory::Record(Request("GET", fit)).value("url").toString(), fit);

  // A stored entry keeps only what a request record holds.
  QJsonObject old{{"method", "GET"}, {"url", "u"}, {"junk", QString(100000, 'j')}, {"headers", QJsonArray{1, 2}}};
  const QString before = QString::fromUtf8(QJsonDocument(QJsonArray{old}).toJson(QJsonDocument::Compact));
  const QJsonObject kept = RestHistory::Load(RestHistory::Add(before, Request("GET", "v"))).at(1).toObject();
  EXPECT_FALSE(kept.contains("junk"));
  EXPECT_EQ(kept.value("url").toString(), "u");
}

// Codes nested in other objects are data: two countries, two entries.
TEST(RestHistoryTest, NestedCodesAreData) {
  QString stored = RestHistory::Add({}, Request("POST", "u", R"({"country":{"code":"NZ"}})"));
  stored = RestHistory::Add(stored, Request("POST", "u", R"({"country":{"code":"US"}})"));
  EXPECT_EQ(RestHistory::Load(stored).size(), 2);
}

// Entries written before a rule existed lose their secrets and their size
// with the next request.
TEST(RestHistoryTest, OlderEntriesAreCleanedToo) {
  const QJsonObject old{{"method", "POST"},
                        {"url", "https://api.test/?api_key=ak1"},
                        {"headers", "X-Api-Key: key1\nAccept: */*"},
                        {"authToken", "tok"},
                        {"body", QString(50000, 'e')}};
  const QString before = QString::fromUtf8(QJsonDocument(QJsonArray{old}).toJson(QJsonDocument::Compact));
  const QString stored = RestHistory::Add(before, Request("GET", "y"));
  for (const char* secret : {"ak1", "key1", "tok"}) EXPECT_FALSE(stored.contains(secret)) << secret;
  EXPECT_LT(stored.size(), 5000);
  const QJsonObject kept = RestHistory::Load(stored).at(1).toObject();
  EXPECT_EQ(kept.value("headers").toString(), "# X-Api-Key: (not saved)\nAccept: */*");
}

TEST(RestHistoryTest, DeduplicatesAndKeepsTwentyFive) {
  QString stored;
  stored = RestHistory::Add(stored, Request("GET", "a"));
  stored = RestHistory::Add(stored, Request("POST", "b", "1"));
  stored = RestHistory::Add(stored, Request("POST", "b", "2"));
  EXPECT_EQ(Urls(stored), QStringList({"b", "b", "a"}));
  RestSpec again = Request("get", "A");
  again.Headers = "X: different";
  again.FollowRedirects = false;
  stored = RestHistory::Add(stored, again);
  EXPECT_EQ(Urls(stored), QStringList({"A", "b", "b"}));
  // The cleaned URL decides: the same request with its credentials is one.
  stored = RestHistory::Add(stored, Request("POST", "u:p@b", "1"));
  EXPECT_EQ(Urls(stored), QStringList({"b", "A", "b"}));
  EXPECT_EQ(RestHistory::Load(stored).at(0).toObject().value("body").toString(), "1");

  for (int i = 0; i < 30; ++i) stored = RestHistory::Add(stored, Request("GET", QString("u%1").arg(i)));
  const QStringList urls = Urls(stored);
  EXPECT_EQ(urls.size(), 25);
  EXPECT_EQ(urls.first(), "u29");
  EXPECT_EQ(urls.last(), "u5");
  EXPECT_FALSE(stored.contains(' ')) << "compact JSON";
}

TEST(RestHistoryTest, UnreadableHistoryIsEmpty) {
  for (const char* text : {"", "not json", "{\"a\":1}", "42", "[1, \"x\"]"})
    EXPECT_TRUE(RestHistory::Load(text).isEmpty()) << text;
  EXPECT_EQ(Urls(RestHistory::Add("{broken", Request("GET", "x"))), QStringList({"x"}));
}

TEST(RestHistoryTest, RowTexts) {
  EXPECT_EQ(RestHistory::RowText({{"url", "x"}}), "GET  x");
  const QString sixty = "GET  " + QString(55, 'a');
  EXPECT_EQ(RestHistory::RowText({{"method", "GET"}, {"url", QString(55, 'a')}}), sixty);
  EXPECT_EQ(RestHistory::RowText({{"method", "GET"}, {"url", QString(56, 'a')}}),
            "GET  " + QString(54, 'a') + QChar(0x2026));
  // Characters, not UTF-16 units: 55 emoji fit whole, and a longer row is
  // cut between two of them.
  QString emoji;
  for (int i = 0; i < 56; ++i) emoji += QString::fromUtf16(u"\U0001F44B");
  EXPECT_EQ(RestHistory::RowText({{"method", "GET"}, {"url", emoji.left(110)}}), "GET  " + emoji.left(110));
  EXPECT_EQ(RestHistory::RowText({{"method", "GET"}, {"url", emoji}}), "GET  " + emoji.left(108) + QChar(0x2026));
}

}  // namespace

namespace {

// A body is read by what it is: JSON after comments, blanks or a
// byte-order mark is cleaned as JSON, whatever kind it is sent as.
TEST(RestHistoryTest, JsonAfterCommentsIsReadAsJson) {
  const char* const bodies[] = {
      "// login\n{\"user\":\"ada\",\"password\":[\"HUNTER2\"]}",
      "/* renew */ {\"refresh_token\":{\"value\":\"HUNTER2\"}}",
      "\xEF\xBB\xBF  /* a */ // b\n [{\"token\": \"HUNTER2\"}]",
  };
  for (const char* body : bodies) {
    for (qint64 kind : {qint64(RestSpec::BodyJson), qint64(RestSpec::BodyText), qint64(RestSpec::BodyForm)}) {
      RestSpec spec = Request("POST", "https://api.test/login", QString::fromUtf8(body));
      spec.BodyType = kind;
      const QString kept = RestHistory::Record(spec).value("body").toString();
      EXPECT_FALSE(kept.contains("HUNTER2")) << body << " kind " << kind;
      EXPECT_TRUE(kept.contains('{')) << body << " kind " << kind;
    }
  }
}

// A value is judged by the name beside it wherever that name stands, at
// any nesting and however many values come first; past what can be read
// ahead, a value waiting on its name goes.
TEST(RestHistoryTest, ValuesBeforeTheirNamesGoAtAnyNesting) {
  const auto nested = [](int depth) {
    return QString("{\"value\":").repeated(depth) + "\"DEEP1\"" + QString(",\"name\":\"db_password\"}").repeated(depth);
  };
  const QString many =
      "{" + QString("\"value\":\"MANY1\",").repeated(20000) + "\"name\":\"db_password\",\"note\":\"kept\"}";
  const QString far = nested(100000);  // beyond what is read ahead
  for (const QString& body : {nested(1), nested(50), nested(5000), many, far}) {
    const QString kept = RestHistory::Record(Request("POST", "u", body)).value("body").toString();
    EXPECT_FALSE(kept.contains("DEEP1") || kept.contains("MANY1")) << body.size();
    EXPECT_NE(kept, RestHistory::kBodyNotSaved) << body.size();
  }
  // An ordinary name keeps its values.
  const QString region = "{\"value\":{\"value\":\"eu\",\"name\":\"zone\"},\"name\":\"region\"}";
  EXPECT_EQ(RestHistory::Record(Request("POST", "u", region)).value("body").toString(), region);
}

// What is stored, read back and sent again is the same single entry, for
// every text the settings can hold and for bodies that were not saved.
TEST(RestHistoryTest, StoringIsStable) {
  const QString bom(QChar(0xFEFF));
  const QString lone = QString(QChar(0xD800)) + "x" + QChar(0xDC01);
  RestSpec json =
      Request("POST", "https://api.test/u", "--X\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--X--");
  json.Headers = "Content-Type: multipart/form-data; boundary=Y";
  RestSpec form = json;
  form.BodyType = RestSpec::BodyForm;
  RestSpec controls = Request("POST", "https://api.test/\x01\x1f", QString("a\x01\x02") + lone);
  controls.Headers = "X-A: \x03" + bom;
  const RestSpec requests[] = {
      Request("GET", bom + "https://api.test/feff"),
      Request("POST", "https://api.test/x", bom + "{\"a\":1}"),
      Request("GET", "https://api.test/" + lone + "?q=" + lone),
      Request("POST", "https://api.test/x", "{\"q\": 1, oops"),
      json,
      form,
      controls,
  };
  for (const RestSpec& request : requests) {
    const QString once = RestHistory::Add({}, request);
    QString stored = once;
    for (int send = 0; send < 4; ++send) {
      const RestSpec back = RestSpec::FromDictionary(RestHistory::Load(stored).at(0).toObject());
      stored = RestHistory::Add(stored, back);
    }
    EXPECT_EQ(RestHistory::Load(stored).size(), 1) << request.Url.toStdString();
    EXPECT_EQ(stored, once) << request.Url.toStdString();
    // The URL reads back as it was sent, but for what was left out.
    EXPECT_EQ(RestHistory::Load(once).at(0).toObject().value("url").toString(),
              RestHistory::Record(request).value("url").toString());
  }
}

// Secrets that commands, configuration syntaxes, connection strings and
// protocols hold by place leave the request on its way to the history,
// sent as a text body or inside a JSON string, and what stays reads as it
// was sent; the stored entry, sent again, is stored the same.
TEST(RestHistoryTest, SecretsHeldByPlaceAreNotStored) {
  const std::pair<const char*, const char*> cases[] = {
      // Commands.
      {"net use \\\\fs01\\share /user:CORP\\ann Pw1 /persistent:yes",
       "net use \\\\fs01\\share /user:CORP\\ann ... /persistent:yes"},
      {"$s = ConvertTo-SecureString 'Pw2' -AsPlainText -Force", "$s = ConvertTo-SecureString '' -AsPlainText -Force"},
      {"oc login https://api.ocp.test:6443 -u dev -p Pw3", "oc login https://api.ocp.test:6443 -u dev -p ..."},
      {"ssh-keygen -t ed25519 -N 'Pw4' -f key", "ssh-keygen -t ed25519 -N '' -f key"},
      {"echo 'Pw5' | docker login --password-stdin -u ann r.test",
       "echo '' | docker login --password-stdin -u ann r.test"},
      {"mc alias set minio https://s3.test AKIDX Pw6", "mc alias set minio https://s3.test AKIDX ..."},
      {"expect \"assword:\"\nsend \"Pw7\\r\"", "expect \"assword:\"\nsend \"\\r\""},
      {"d-i passwd/root-password password Pw8", "d-i passwd/root-password password ..."},
      {"FROM alpine\nENV MAIL_PASSWORD Pw9\nENV NODE_ENV production",
       "FROM alpine\nENV MAIL_PASSWORD ...\nENV NODE_ENV production"},
      // Configuration syntaxes.
      {"define('DB_PASSWORD', 'Pw10'); define('WP_DEBUG', true);",
       "define('DB_PASSWORD', ''); define('WP_DEBUG', true);"},
      {"<plist "
       "version=\"1.0\"><dict>\n<key>Password</key>\n<string>Pw11</string>\n<key>Port</key><integer>993</integer>"
       "\n</dict></plist>",
       "<plist version=\"1.0\"><dict>\n<key>Password</key>\n<string></string>\n<key>Port</key><integer>993</integer>"
       "\n</dict></plist>"},
      {"- name: POSTGRESQL_PASSWORD\n  value: Pw12\n- name: PORT\n  value: \"5432\"",
       "- name: POSTGRESQL_PASSWORD\n  value: \n- name: PORT\n  value: \"5432\""},
      {"vrrp_instance VI_1 {\n  authentication {\n    auth_pass Pw13\n  }\n}",
       "vrrp_instance VI_1 {\n  authentication {\n    auth_pass ...\n  }\n}"},
      {"network={\n  ssid=\"home\"\n  psk=\"Pw14\"\n}", "network={\n  ssid=\"home\"\n  psk=\"\"\n}"},
      {"[smtp.test]:587 ann@test:Pw15", "[smtp.test]:587 ann@test:"},
      // Connection strings.
      {"dsn: app:Pw16@tcp(db:3306)/orders?parseTime=true", "dsn: app:@tcp(db:3306)/orders?parseTime=true"},
      {"jdbc:oracle:thin:scott/Pw17@db.test:1521:ORCL", "jdbc:oracle:thin:scott/@db.test:1521:ORCL"},
      // Protocols.
      {"Sec-WebSocket-Protocol: graphql-ws, access_token, Pw18",
       "Sec-WebSocket-Protocol: graphql-ws, access_token, ..."},
      {"*2\r\n$4\r\nAUTH\r\n$4\r\nPw19\r\n", "*2\r\n$4\r\nAUTH\r\n$4\r\n...\r\n"},
      {"PRIVMSG NickServ :IDENTIFY Pw22\nJOIN #dev", "PRIVMSG NickServ :IDENTIFY ...\nJOIN #dev"},
      // More of each kind: an export, hashes by place, a flow mapping,
      // Easy Connect.
      {"name,url,username,password\nshop,https://shop.test,ann,Pw23",
       "name,url,username,password\nshop,https://shop.test,ann,"},
      {"ann:$apr1$Pw24$x1\nbob:$2y$05$Pw25abcdef", "ann:\nbob:"},
      {"users: [{name: ann, plain_text_passwd: Pw26, groups: sudo}]",
       "users: [{name: ann, plain_text_passwd: , groups: sudo}]"},
      {"connect('scott/Pw27@db.test:1521/orders')", "connect('scott/@db.test:1521/orders')"},

  };
  const auto stable = [](const QString& stored) {
    const RestSpec back = RestSpec::FromDictionary(RestHistory::Load(stored).at(0).toObject());
    return RestHistory::Add(stored, back);
  };
  for (const auto& [text, clean] : cases) {
    RestSpec spec = Request("POST", "https://api.test/notes", QString::fromUtf8(text));
    spec.BodyType = RestSpec::BodyText;
    const QString stored = RestHistory::Add({}, spec);
    EXPECT_EQ(RestHistory::Load(stored).at(0).toObject().value("body").toString(), QString::fromUtf8(clean)) << text;
    EXPECT_EQ(stable(stored), stored) << text;

    const QString json = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"note", QString::fromUtf8(text)}, {"id", 7}}).toJson(QJsonDocument::Compact));
    const QString storedJson = RestHistory::Add({}, Request("POST", "https://api.test/notes", json));
    const QJsonObject body =
        QJsonDocument::fromJson(RestHistory::Load(storedJson).at(0).toObject().value("body").toString().toUtf8())
            .object();
    EXPECT_FALSE(body.value("note").toString().contains(QLatin1StringView("Pw"))) << text;
    EXPECT_EQ(body.value("id").toInt(), 7) << text;
    EXPECT_EQ(stable(storedJson), storedJson) << text;
  }
  // Containers sent as JSON bodies.
  const std::pair<const char*, const char*> bodies[] = {
      {R"({"resources":[{"type":"random_password","instances":[{"attributes":{"length":16,"result":"Pw29"}}]}]})",
       R"({"resources":[{"type":"random_password","instances":[{"attributes":{"length":16,"result":""}}]}]})"},
      {R"({"items":[{"fields":[{"name":"recovery","value":"Pw30","type":1},{"name":"color","value":"blue","type":0}]}]})",
       R"({"items":[{"fields":[{"name":"recovery","value":"","type":1},{"name":"color","value":"blue","type":0}]}]})"},
      {R"({"metadata":{"annotations":{"kubectl.kubernetes.io/last-applied-configuration":)"
       R"("{\"data\":{\"ca.key\":\"UHcz\"},\"kind\":\"Secret\"}\n"}},"kind":"Secret","data":{"ca.key":"UHcz"}})",
       R"({"metadata":{"annotations":{"kubectl.kubernetes.io/last-applied-configuration":)"
       R"("{\"data\":{\"ca.key\":\"\"},\"kind\":\"Secret\"}\n"}},"kind":"Secret","data":{"ca.key":""}})"},
      {R"({"values":[{"key":"stripe","value":"Pw31","type":"secret"},{"key":"base","value":"b","type":"default"}]})",
       R"({"values":[{"key":"stripe","value":"","type":"secret"},{"key":"base","value":"b","type":"default"}]})"},
  };
  for (const auto& [body, clean] : bodies) {
    const QString stored = RestHistory::Add({}, Request("POST", "https://api.test/state", QString::fromUtf8(body)));
    EXPECT_EQ(RestHistory::Load(stored).at(0).toObject().value("body").toString(), QString::fromUtf8(clean)) << body;
    EXPECT_EQ(stable(stored), stored) << body;
  }
  // A form separated by ";" loses its secret field, as one with "&" does.
  RestSpec form = Request("POST", "https://api.test/login", "a=1;user[password]=Pw20;b=2");
  form.BodyType = RestSpec::BodyForm;
  EXPECT_EQ(RestHistory::Record(form).value("body").toString(), "a=1;user[password]=;b=2");
  // A subprotocol token in the headers.
  RestSpec socket = Request("GET", "wss://ws.test/graphql");
  socket.Headers = "Sec-WebSocket-Protocol: graphql-ws, bearer.Pw21";
  EXPECT_EQ(RestHistory::Record(socket).value("headers").toString(), "Sec-WebSocket-Protocol: graphql-ws, bearer....");
}

// Restoring an entry whose body was not saved gives an empty body; sent
// again so, the request takes that entry's place.
TEST(RestHistoryTest, AnUnsavedBodyRestoredAndSentIsOneEntry) {
  const QString stored = RestHistory::Add(RestHistory::Add({}, Request("GET", "https://api.test/other")),
                                          Request("POST", "https://api.test/x", "{\"q\": 1, oops"));
  const QJsonObject restored = RestHistory::Load(stored).at(0).toObject();
  ASSERT_TRUE(RestHistory::IsUnsavedBody(restored.value("body").toString()));
  const QString again = RestHistory::Add(stored, Request("POST", "https://api.test/x"), restored);
  EXPECT_EQ(Urls(again), QStringList({"https://api.test/x", "https://api.test/other"}));
  EXPECT_EQ(RestHistory::Load(again).at(0).toObject().value("body").toString(), "");
  // Another URL, or a body typed in, is another request.
  EXPECT_EQ(RestHistory::Load(RestHistory::Add(stored, Request("POST", "https://api.test/y"), restored)).size(), 3);
  EXPECT_EQ(RestHistory::Load(RestHistory::Add(stored, Request("POST", "https://api.test/x", "{}"), restored)).size(),
            3);
}

// Every entry fits its bound as it is written: lone surrogates and U+FEFF
// are written as six-byte escapes.
TEST(RestHistoryTest, EntriesFitTheirBoundAsWritten) {
  for (QChar c : {QChar(0xD800), QChar(0xDFFF), QChar(0xFEFF), QChar(0x01)}) {
    const QString filler(200000, c);
    RestSpec spec = Request("POST", "https://h.test/?q=" + filler, filler);
    spec.BodyType = RestSpec::BodyText;
    spec.Headers = "X-A: " + filler;
    spec.AuthUser = filler;
    const QString stored = RestHistory::Add({}, spec);
    EXPECT_LE(stored.toUtf8().size() - 2, RestHistory::kEntryLimit) << int(c.unicode());
    EXPECT_EQ(RestHistory::Add(stored, RestSpec::FromDictionary(RestHistory::Load(stored).at(0).toObject())), stored)
        << int(c.unicode());
  }
}

}  // namespace

namespace {

// A body cut at the bound keeps its marker whatever the cut ran through,
// and what is stored reads the same when it is restored and sent again,
// four times over: a key block after notes, JSON lists of key strings,
// runs of token prefixes in text and JSON, a token the cut runs through.
TEST(RestHistoryTest, CutBodiesKeepTheirMarkerAndStayTheSameWhenSentAgain) {
  const QString cut = QString::fromLatin1(RestHistory::kBodyCut);
  const QString key = QString("b3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQAAAAAAAAABAAAAMwAAAAtzc2gtZWQy\n").repeated(8);
  const QString pem =
      R"("-----BEGIN RSA PRIVATE KEY-----\nMIIBOgIBAAJBAKj34GkxFhD90vcNLYLInFEX6Ppy1tPf9Cnzj4p4WGeKLs1P\n)"
      R"(-----END RSA PRIVATE KEY-----")";
  const QString nearMiss =
      R"("ghp_0123456789abcdefghij0123456789","sk-fashion-collection-summer-2024-new-arrivals","xoxb-)" +
      QString("0123456789-").repeated(30) + R"(","pypi-AgEIcHlwaS5vcmc-pypi-AgEIcHlwaS5vcmc")";
  struct Case {
    const char* name;
    qint64 kind;
    QString body;
    QString secret;  // no part of it is stored
  };
  const Case cases[] = {
      {"key block after notes", RestSpec::BodyText,
       QString("note ").repeated(810) + "-----BEGIN OPENSSH PRIVATE KEY-----\n" + key +
           "-----END OPENSSH PRIVATE KEY-----\n",
       "b3BlbnNzaC1rZXkt"},
      {"BEGIN line the cut runs through", RestSpec::BodyText,
       QString("note ").repeated(816) + "-----BEGIN OPENSSH PRIVATE KEY-----\n" + key +
           "-----END OPENSSH PRIVATE KEY-----\n",
       "b3BlbnNzaC1rZXkt"},
      {"JSON list of key strings", RestSpec::BodyJson, "[" + QString(pem + ",").repeated(70) + pem + "]",
       "MIIBOgIBAAJBAKj34"},
      {"JSON strings holding key blocks", RestSpec::BodyJson,
       "{\"notes\":[" + QString("\"see\\n" + pem.mid(1, pem.size() - 2) + "\\nthen\",").repeated(60) + "\"end\"]}",
       "MIIBOgIBAAJBAKj34"},
      {"token prefixes in text", RestSpec::BodyText, QString("xoxb-").repeated(2000), ""},
      {"PyPI prefixes in text", RestSpec::BodyText, QString("pypi-AgEIcHlwaS5vcmc-").repeated(300), ""},
      {"near-miss prefixes in JSON", RestSpec::BodyJson, "[" + QString(nearMiss + ",").repeated(20) + "1]", ""},
      {"token the cut runs through", RestSpec::BodyText,
       QString("note ").repeated(815) + "xoxb-" + QString("0123456789-").repeated(30), "0123456789-0123456789"},
      {"form of tokens", RestSpec::BodyForm,
       QString("note=xoxb-" + QString("1234567890").repeated(3) + "&").repeated(600), "1234567890"},
      {"command lines", RestSpec::BodyText,
       QString("docker login -u ci -p Wq8vT2nXr4 r.test\nCREATE USER 'a' IDENTIFIED BY 'Zr7pQ2wL';\n"
               "a1 LOGIN ann Kp4mX9qR\nAUTH default Jt6wN3sV\n")
           .repeated(60),
       "Wq8vT2nXr4"},
      {"webhook URLs", RestSpec::BodyText,
       QString("https://hooks.slack.com/services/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\n").repeated(100),
       "Xk9mQ2vLp8RtZw3Yh6NcJd4F"},
      // The cut runs through a password that cleaning lengthens: "-p ."
      // becomes "-p ...".
      {"short passwords the cut runs through", RestSpec::BodyText,
       "# deploy.sh:\n" + QString("docker login -p pw r\n").repeated(300), ""},
      {"Secret manifest in JSON", RestSpec::BodyJson,
       R"({"kind":"Secret","data":{)" + QString(R"("k":"c2VjcmV0LXZhbHVl",)").repeated(800) +
           R"("z":"c2VjcmV0LXZhbHVl"}})",
       "c2VjcmV0LXZhbHVl"},
      {"Secret manifest in YAML", RestSpec::BodyText,
       "kind: Secret\nstringData:\n" + QString("  key: s3cret-value\n  conf: |\n    pass=Wq8vT2nX\n").repeated(240),
       "s3cret-value"},
      // Text read no further than a megabyte past the cut, as a text cut
      // there.
      {"key block running past what is read", RestSpec::BodyText,
       QString("note ").repeated(810) + "-----BEGIN OPENSSH PRIVATE KEY-----\n" + key.repeated(4000) +
           "-----END OPENSSH PRIVATE KEY-----\n",
       "b3BlbnNzaC1rZXkt"},
      {"log of megabytes after a password", RestSpec::BodyText,
       "password=Hn3vK8zQ\nAUTH default Jt6wN3sV\n" +
           QString("GET /api/orders?page=3 user=ann status=200 took=41ms\n").repeated(60000),
       "Hn3vK8zQ"},
  };
  for (const Case& c : cases) {
    RestSpec spec = Request("POST", "https://api.test/notes", c.body);
    spec.BodyType = c.kind;
    const QString once = RestHistory::Add({}, spec);
    const QString body = RestHistory::Load(once).at(0).toObject().value("body").toString();
    EXPECT_TRUE(body.endsWith(cut)) << c.name;
    EXPECT_LE(body.chopped(cut.size()).toUtf8().size(), RestHistory::kBodyLimit) << c.name;
    if (!c.secret.isEmpty()) {
      EXPECT_FALSE(once.contains(c.secret)) << c.name;
    }
    QString stored = once;
    for (int send = 0; send < 4; ++send)
      stored = RestHistory::Add(stored, RestSpec::FromDictionary(RestHistory::Load(stored).at(0).toObject()));
    EXPECT_EQ(stored, once) << c.name;
  }
  // The key block after the notes is kept up to its BEGIN line.
  RestSpec notes = Request("POST", "u", cases[0].body);
  notes.BodyType = RestSpec::BodyText;
  // (Its lines go as one block: what the cut leaves after the BEGIN line
  // is the start of the END line.)
  const QString kept = RestHistory::Record(notes).value("body").toString();
  const QString start = QString("note ").repeated(810) + "-----BEGIN OPENSSH PRIVATE KEY-----\n";
  ASSERT_TRUE(kept.startsWith(start) && kept.endsWith(cut));
  EXPECT_TRUE(QStringLiteral("-----END OPENSSH PRIVATE KEY-----\n")
                  .startsWith(kept.sliced(start.size(), kept.size() - start.size() - cut.size())))
      << kept.mid(start.size()).toStdString();
}

// A JSON string that loses a credential keeps the rest as it was written,
// escapes and all.
TEST(RestHistoryTest, JsonStringsKeepTheirEscapes) {
  const std::pair<QString, QString> cases[] = {
      {R"({"note":"-----BEGIN RSA PRIVATE KEY-----\nMIIBOgIBAAJBAKj34Gkx\n-----END RSA PRIVATE KEY-----\n","n":1})",
       R"({"note":"-----BEGIN RSA PRIVATE KEY-----\n-----END RSA PRIVATE KEY-----\n","n":1})"},
      {R"({"db":"\u0041\t postgres://admin:pw@db\/app \ud83d\ude00"})",
       R"({"db":"\u0041\t postgres://db\/app \ud83d\ude00"})"},
      {R"(['a\'b ghp_0123456789abcdefghij0123456789AB\n\u00e9'])", R"(['a\'b ghp_\n\u00e9'])"},
  };
  for (const auto& [body, kept] : cases)
    EXPECT_EQ(RestHistory::Record(Request("POST", "u", body)).value("body").toString(), kept) << body.toStdString();
}

}  // namespace

namespace {

// What is stored, restored and sent again is stored the same: a value
// beside a credential's name that holds pairs and line ends, and the
// everyday shapes around it.
TEST(RestHistoryTest, ARestoredEntrySentAgainIsStoredTheSame) {
  const std::pair<qint64, const char*> cases[] = {
      {RestSpec::BodyJson, R"({"name":"DB_PASSWORD","value":"Server=s;Password=Zq1;\n>"})"},
      {RestSpec::BodyJson, R"({"value":"Server=s;Password=Zq1;\n>","name":"DB_PASSWORD"})"},
      {RestSpec::BodyJson, R"([{"key":"API_TOKEN","value":"a b\tc\r\nd"},{"key":"PORT","value":"80"}])"},
      {RestSpec::BodyJson, R"({"env":[{"name":"SMTP_PASSWORD","value":"p=1;q='2'"}],"note":"password=Pw1 x"})"},
      {RestSpec::BodyForm, "key=DB_PASSWORD&value=Server%3Ds%3BPassword%3DZq1%3B%0A%3E&other=1"},
      {RestSpec::BodyText, "DB_PASSWORD=Server=s;Password=Zq1; rest\nnext=1"},
  };
  for (const auto& [kind, body] : cases) {
    RestSpec spec = Request("POST", "https://api.test/env", QString::fromUtf8(body));
    spec.BodyType = kind;
    const QString once = RestHistory::Add({}, spec);
    EXPECT_FALSE(once.contains("Zq1")) << body;
    EXPECT_FALSE(once.contains("Pw1")) << body;
    QString stored = once;
    for (int send = 0; send < 3; ++send)
      stored = RestHistory::Add(stored, RestSpec::FromDictionary(RestHistory::Load(stored).at(0).toObject()));
    EXPECT_EQ(stored, once) << body;
    EXPECT_EQ(RestHistory::Load(stored).size(), 1) << body;
  }
}

}  // namespace
