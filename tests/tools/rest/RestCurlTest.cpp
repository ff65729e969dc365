/*
 * These tests fix the exact text that RestSpec's ToCurl produces and check it against the parser
 * that turns such a command back into a request. Most cases fill in a request, write it as a
 * command and compare strings. Others send that command through RestSupport's tokenizer or
 * ParseCurl and compare what returns. The remaining tests cover the JSON record of a request, with
 * its defaults and conversions, and the table of status phrases. Every test builds its own
 * requests, so the tests can run in any order.
 */
#include "tools/rest/RestSpec.h"
#include "tools/rest/RestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A space, a shell line continuation and a two-space indent. Tests join expected parts with it and
// also split output on it, so it has to match ToCurl's separator exactly.
const QString kSep = " \\\n  ";

TEST(RestCurlTest, NewRequestIsThreeLines) { EXPECT_EQ(RestSpec().ToCurl(), "curl \\\n  -L \\\n  ''"); }

TEST(RestCurlTest, MethodAndOptionParts) {
  struct Case {
    const char* method;
    bool follow;
    bool verify;
    const char* start;
  };
  const Case cases[] = {
      {"get", true, true, "curl \\\n  -L \\\n  'https://h'"},
      {"head", true, true, "curl \\\n  -I \\\n  -L \\\n  'https://h'"},
      {"Post", false, false, "curl \\\n  -X Post \\\n  -k \\\n  'https://h'"},
      {"GET", false, true, "curl \\\n  'https://h'"},
  };
  for (const Case& c : cases) {
    RestSpec spec;
    spec.Url = "h";
    spec.Method = c.method;
    spec.FollowRedirects = c.follow;
    spec.VerifyCertificates = c.verify;
    EXPECT_EQ(spec.ToCurl(), c.start) << c.method;
  }
}

// The part order is method, -L, address, written headers, Authorization, Content-Type, body.
// localhost gains http rather than https. "dTpw" is the Base64 of "u:p". Inside single quotes the
// dollar sign, backslashes and final newline stay as they are; only the apostrophe is rewritten.
TEST(RestCurlTest, HeadersThenGeneratedLinesThenBody) {
  RestSpec spec;
  spec.Method = "POST";
  spec.Url = "localhost:8080/api";
  spec.Headers = "Accept: application/json\nX-Quote: it's";
  spec.Body = "{\"a\": \"$HOME \\\\ it's\"}\n";
  spec.AuthKind = RestSpec::AuthBasic;
  spec.AuthUser = "u";
  spec.AuthPass = "p";
  EXPECT_EQ(spec.ToCurl(),
            QStringList({"curl", "-X POST", "-L", "'http://localhost:8080/api'", "-H 'Accept: application/json'",
                         "-H 'X-Quote: it'\\''s'", "-H 'Authorization: Basic dTpw'",
                         "-H 'Content-Type: application/json'", "--data-raw '{\"a\": \"$HOME \\\\ it'\\''s\"}\n'"})
                .join(kSep));
}

TEST(RestCurlTest, GetWithBodyWritesNoBody) {
  RestSpec spec;
  spec.Url = "h";
  spec.Body = "{}";
  EXPECT_FALSE(spec.ToCurl().contains("--data-raw"));
  EXPECT_FALSE(spec.ToCurl().contains("Content-Type"));
}

// Each line of a form body is one field. Blanks around the equals sign go, fields are joined with
// an ampersand, and a blank inside a value becomes %20, so "b=x y" ends up as b=x%20y.
TEST(RestCurlTest, FormBodyIsWrittenEncoded) {
  RestSpec spec;
  spec.Method = "PUT";
  spec.Url = "h";
  spec.BodyType = RestSpec::BodyForm;
  spec.Body = "a = 1\nb=x y";
  EXPECT_TRUE(spec.ToCurl().endsWith("-H 'Content-Type: application/x-www-form-urlencoded'" + kSep +
                                     "--data-raw 'a=1&b=x%20y'"));
}

TEST(RestCurlTest, ShellQuote) {
  // Empty text still needs a pair of quotes, or the shell would see no argument at all.
  EXPECT_EQ(RestSpec::ShellQuote(""), "''");
  // A single-quoted string cannot hold an apostrophe, so the quote is closed, an escaped
  // apostrophe added and the quote reopened.
  EXPECT_EQ(RestSpec::ShellQuote("a'b"), "'a'\\''b'");
  EXPECT_EQ(RestSpec::ShellQuote("$x \\ \"y\"\n"), "'$x \\ \"y\"\n'");
  // A lone carriage return reads as a line end; its escape reads as itself.
  EXPECT_EQ(RestSpec::ShellQuote("a\rb\r\n"), "'a'$'\\r''b\r\n'");
  // The quoted pieces touch, so they must read back as one token equal to the input. In the last
  // text the carriage returns stand side by side and at the very end, none followed by a newline.
  for (const QString text : {"a\rb", "\r", "x\r\r'y'\r"})
    EXPECT_EQ(RestSupport::TokenizeShell(RestSpec::ShellQuote(text)), QStringList{text});
}

// Whatever ToCurl writes reads back as the request that is sent.
TEST(RestCurlTest, CommandsReadBack) {
  RestSpec spec;
  spec.Method = "PATCH";
  spec.Url = "api.test/items?q=a b";
  spec.Headers = "X-One: it's 'quoted'\n# note\nX-Two: $PATH \\n";
  spec.BodyType = RestSpec::BodyForm;
  spec.Body = "name=Jo Ann\nnote=50% & more\n";
  spec.AuthKind = RestSpec::AuthBearer;
  spec.AuthToken = "tok";
  spec.FollowRedirects = false;
  spec.VerifyCertificates = false;

  const std::optional<RestSpec> back = RestSupport::ParseCurl(spec.ToCurl());
  // Stops the test here on a failed parse, because the lines below dereference the result.
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Method, "PATCH");
  // Derived values are compared because the raw fields need not match: a generated header, for
  // one, returns as written header text, as the JSON request below shows.
  EXPECT_EQ(back->NormalizedURL(), spec.NormalizedURL());
  EXPECT_EQ(back->EffectiveHeaders(true), spec.EffectiveHeaders(true));
  EXPECT_EQ(back->EffectiveBody(), spec.EffectiveBody());
  EXPECT_EQ(back->BodyType, RestSpec::BodyForm);
  EXPECT_FALSE(back->FollowRedirects);
  EXPECT_FALSE(back->VerifyCertificates);

  RestSpec json;
  json.Method = "POST";
  json.Url = "localhost/x";
  json.Body = "{\n  \"k\": \"it's\"\n}";
  const std::optional<RestSpec> jsonBack = RestSupport::ParseCurl(json.ToCurl());
  ASSERT_TRUE(jsonBack.has_value());
  EXPECT_EQ(jsonBack->Body, json.Body);
  EXPECT_EQ(jsonBack->BodyType, RestSpec::BodyJson);
  EXPECT_TRUE(jsonBack->FollowRedirects);
  EXPECT_EQ(jsonBack->Headers, "Content-Type: application/json");

  RestSpec head;
  // The -I option carries no method name, so the lower-case spelling is lost and HEAD comes back.
  head.Method = "head";
  head.Url = "h";
  EXPECT_EQ(RestSupport::ParseCurl(head.ToCurl())->Method, "HEAD");

  // An address that starts with a dash is not taken for an option.
  RestSpec dash;
  dash.Url = " -X://h";
  EXPECT_EQ(dash.ToCurl(), "curl" + kSep + "-L" + kSep + "--url '-X://h'");
  EXPECT_EQ(RestSupport::ParseCurl(dash.ToCurl())->Url, "-X://h");
}

// The copied command's header lines are what the HTTP client sends: one
// Content-Type, that of the body, and none without a body; a header with an
// empty value in curl's "Name;" form (curl reads "Name:" as "send no such
// header"), unless a later line of the name sets it; a header curl cannot
// send is left out. Read back, the command is written again the same.
TEST(RestCurlTest, HeaderLinesAreWhatTheClientSends) {
  // Names match without regard to case: the PUT row's two content-type lines collapse into the
  // first, and "a;B:" takes "A;b: 1" away with it. Without a body even a filled Content-Type line
  // is dropped. An @ matters only at the start of the line, so "W: @x" stays.
  struct Case {
    const char* method;
    const char* headers;
    const char* body;
    qint64 bodyType;
    QStringList lines;
  } cases[] = {
      {"GET", "X-Empty:\nA: 1\n  X-B :  ", "", RestSpec::BodyNone, {"X-Empty;", "A: 1", "X-B;"}},
      {"POST", "Content-Type:", "{\"a\":1}", RestSpec::BodyJson, {"Content-Type: application/json"}},
      {"POST", "Content-Type:\nContent-Type: text/csv", "{}", RestSpec::BodyJson, {"Content-Type: application/json"}},
      {"PUT",
       "content-type: text/csv\nX: 1\nContent-Type: text/csv",
       "a,b",
       RestSpec::BodyText,
       {"content-type: text/csv", "X: 1"}},
      {"GET", "content-type: text/csv\nContent-Type:", "", RestSpec::BodyText, {}},
      {"DELETE", "Accept:\nAccept: */*\nX:\nX:", "", RestSpec::BodyNone, {"Accept: */*", "X;"}},
      // curl reads "Name;" up to its first semicolon: a header sent empty
      // under a name holding one has no form, and goes with its earlier lines;
      {"GET", "A;b: 1\nX: 2\na;B:\nC;d: 3", "", RestSpec::BodyNone, {"X: 2", "C;d: 3"}},
      // "-H @..." names a file of headers.
      {"GET", "@u:\n@v: 1\nW: @x", "", RestSpec::BodyNone, {"W: @x"}},
  };
  for (const Case& c : cases) {
    RestSpec spec;
    spec.Method = c.method;
    spec.Url = "h";
    spec.Headers = c.headers;
    spec.Body = c.body;
    spec.BodyType = c.bodyType;
    QStringList lines;
    // Splitting on the separator works because no value in the table contains it. Tokenizing
    // removes the shell quoting, so the table can hold bare header text.
    for (const QString& part : spec.ToCurl().split(kSep))
      if (part.startsWith("-H ")) lines << RestSupport::TokenizeShell(part.mid(3)).join(' ');
    EXPECT_EQ(lines, c.lines) << c.headers;
    const std::optional<RestSpec> back = RestSupport::ParseCurl(spec.ToCurl());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->ToCurl(), spec.ToCurl()) << c.headers;
  }
  // A generated line takes the place of an empty written one.
  RestSpec auth;
  auth.Url = "h";
  auth.Headers = "Authorization:";
  auth.AuthKind = RestSpec::AuthBearer;
  auth.AuthToken = "t";
  EXPECT_EQ(auth.ToCurl(), "curl" + kSep + "-L" + kSep + "'https://h'" + kSep + "-H 'Authorization: Bearer t'");
}

TEST(RestCurlTest, DictionaryRoundTrip) {
  RestSpec spec;
  spec.Method = "post ";
  spec.Url = " h/x ";
  spec.Headers = "# Authorization: (removed)\nA: b";
  spec.BodyType = 9;
  spec.Body = "x\r";
  spec.AuthKind = 2;
  spec.AuthUser = "u";
  spec.AuthPass = "p";
  spec.AuthToken = "t";
  spec.FollowRedirects = false;
  spec.VerifyCertificates = false;
  spec.TimeoutSeconds = 600;
  const QJsonObject record = spec.ToDictionary();
  // One entry for each of the twelve fields set above; a new field changes this count and should
  // be given a value here too.
  EXPECT_EQ(record.size(), 12);
  // Nothing is tidied on the way: the blanks around the address and method, the lone carriage
  // return and body type 9 must all survive.
  EXPECT_EQ(RestSpec::FromDictionary(record), spec);
  // Through the JSON text the history stores.
  const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(record).toJson(QJsonDocument::Compact)).object();
  EXPECT_EQ(RestSpec::FromDictionary(reread), spec);
  EXPECT_EQ(record.value("timeout").toInteger(), 600);
  EXPECT_EQ(record.value("follow"), QJsonValue(false));
}

TEST(RestCurlTest, DictionaryDefaultsAndConversions) {
  EXPECT_EQ(RestSpec::FromDictionary({}), RestSpec());
  // A stored zero is kept and not taken for a missing value, an unknown key is ignored, and the
  // absent "verify" keeps its default of true.
  const RestSpec kept = RestSpec::FromDictionary({{"timeout", 0}, {"bodyType", 9}, {"follow", false}, {"extra", 1}});
  EXPECT_EQ(kept.TimeoutSeconds, 0);
  EXPECT_EQ(kept.BodyType, 9);
  EXPECT_FALSE(kept.FollowRedirects);
  EXPECT_TRUE(kept.VerifyCertificates);

  // Convertible values are accepted: 42 becomes "42", null becomes empty text, "15" becomes 15 and
  // the text "false" becomes the boolean.
  const RestSpec converted =
      RestSpec::FromDictionary({{"url", 42}, {"method", QJsonValue::Null}, {"timeout", "15"}, {"verify", "false"}});
  EXPECT_EQ(converted.Url, "42");
  EXPECT_EQ(converted.Method, "");
  EXPECT_EQ(converted.TimeoutSeconds, 15);
  EXPECT_FALSE(converted.VerifyCertificates);

  // Each record holds a single value that must be refused: text that is no number, a fraction, a
  // number for a boolean, an array for text, a boolean for a number.
  const QJsonObject broken[] = {
      {{"timeout", "soon"}}, {{"bodyType", 1.5}}, {{"follow", 1}}, {{"headers", QJsonArray{}}}, {{"authKind", true}},
  };
  for (const QJsonObject& record : broken)
    EXPECT_THROW(RestSpec::FromDictionary(record), RestSpecException) << record.keys().first().toStdString();
}

TEST(RestCurlTest, StatusTexts) {
  const std::pair<int, const char*> table[] = {
      {100, "Continue"},
      {101, "Switching Protocols"},
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {204, "No Content"},
      {206, "Partial Content"},
      {301, "Moved Permanently"},
      {302, "Found"},
      {303, "See Other"},
      {304, "Not Modified"},
      {307, "Temporary Redirect"},
      {308, "Permanent Redirect"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {406, "Not Acceptable"},
      {408, "Request Timeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {415, "Unsupported Media Type"},
      {418, "I'm a teapot"},
      {422, "Unprocessable Entity"},
      {429, "Too Many Requests"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
  };
  int named = 0;
  for (const auto& [code, phrase] : table) EXPECT_EQ(RestSupport::StatusText(code), phrase) << code;
  // The sweep counts every code from -5 to 699 that has a phrase. As the table's 31 entries all
  // matched, a count of 31 means no other code in that range is named, so adding a phrase means
  // changing both.
  for (qint64 code = -5; code < 700; ++code)
    if (!RestSupport::StatusText(code).isEmpty()) ++named;
  EXPECT_EQ(named, 31);
  // Codes without a phrase give empty text, including -200 and 999, which lie outside the sweep.
  for (qint64 code : {203, 205, 300, 402, 407, 451, 505, 511, 0, -200, 999})
    EXPECT_EQ(RestSupport::StatusText(code), "") << code;
}

}  // namespace
