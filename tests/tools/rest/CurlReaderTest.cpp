#include "tools/rest/RestSupport.h"

#include <gtest/gtest.h>

namespace {

using RestSupport::ParseCurl;
using RestSupport::TokenizeShell;

RestSpec Parse(const QString& command) {
  const std::optional<RestSpec> spec = ParseCurl(command);
  EXPECT_TRUE(spec.has_value()) << command.toStdString();
  return spec.value_or(RestSpec());
}

TEST(CurlReaderTest, Tokenizer) {
  struct Case {
    const char* line;
    QStringList words;
  };
  const Case cases[] = {
      {"", {}},
      {"  \t\n ", {}},
      {"a  b\tc\nd", {"a", "b", "c", "d"}},
      {"\"dq\"'sq'plain", {"dqsqplain"}},
      {"-d '' x", {"-d", "", "x"}},
      {"\"\"", {""}},
      {"a\\ b", {"a b"}},
      {"\\'x\\\" \\$y", {"'x\"", "$y"}},
      {"\"a\\qb\"", {"a\\qb"}},
      {"\"\\\" \\\\ \\$ \\`\"", {"\" \\ $ `"}},
      {"'a\\nb'", {"a\\nb"}},
      {"\"$'x'\"", {"$'x'"}},
      {"'open quote", {"open quote"}},
      {"\"open \\", {"open \\"}},
      {"end\\", {"end\\"}},
      // ANSI-C quoting, anywhere in a word, as bash reads it.
      {"$'a\\nb' x$'y'", {"a\nb", "xy"}},
      {"$'{\"msg\":\"it\\'s fine\"}' next", {"{\"msg\":\"it's fine\"}", "next"}},
      {"$'\\x41\\u00e9\\101\\t\\cA\\q'",
       {"A\xC3\xA9"
        "A\t\x01\\q"}},
      {"$\"dq\" $'open", {"dq", "$open"}},
      // \xHH and octal are bytes, as bash writes them: two make one letter.
      {"$'caf\\xc3\\xa9 \\303\\251'", {"caf\xC3\xA9 \xC3\xA9"}},
      // A continuation joins the lines, except inside single quotes.
      {"abc\\\ndef", {"abcdef"}},
      {"\"abc\\\ndef\"", {"abcdef"}},
      {"\"a\\\r\nb\"", {"ab"}},
      {"x\\\ry", {"xy"}},
      {"'a\\\nb'", {"a\\\nb"}},
      {"a \\\n  b", {"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TokenizeShell(QString::fromUtf8(c.line)), c.words) << c.line;
}

TEST(CurlReaderTest, LooksLikeCurl) {
  struct Case {
    const char* text;
    bool curl;
  };
  const Case cases[] = {
      {"curl", true},     {"  curl http://x  ", true}, {"CURL x", true},   {"$ curl x", true},     {"$   Curl", true},
      {"$curl x", false}, {"curl\tx", false},          {"curl\nx", false}, {"curl\\\n  x", false}, {"> curl x", false},
      {"curls x", false}, {"$ $ curl x", false},       {"", false},        {"wget x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RestSupport::LooksLikeCurl(c.text), c.curl) << c.text;
  EXPECT_FALSE(ParseCurl("echo curl").has_value());
  EXPECT_FALSE(ParseCurl("curl\tx").has_value());
  // A no-break space is trimmed as white space but does not split words,
  // so the first word is not "curl".
  EXPECT_TRUE(
      RestSupport::LooksLikeCurl(QString::fromUtf8("\xC2\xA0"
                                                   "curl x")));
  EXPECT_FALSE(ParseCurl(QString::fromUtf8("\xC2\xA0"
                                           "curl x"))
                   .has_value());
  // A command read from a file saved with a byte-order mark.
  EXPECT_TRUE(RestSupport::LooksLikeCurl(QStringLiteral("\uFEFFcurl https://example.com/a")));
  const auto marked = ParseCurl(QStringLiteral("\uFEFFcurl https://example.com/a"));
  ASSERT_TRUE(marked.has_value());
  EXPECT_EQ(marked->Url, "https://example.com/a");
}

TEST(CurlReaderTest, BareCurlHasDefaultsButNoRedirects) {
  const RestSpec spec = Parse("curl");
  EXPECT_EQ(spec.Method, "GET");
  EXPECT_EQ(spec.Url, "");
  EXPECT_EQ(spec.BodyType, RestSpec::BodyNone);
  EXPECT_FALSE(spec.FollowRedirects);
  EXPECT_TRUE(spec.VerifyCertificates);
  EXPECT_EQ(spec.TimeoutSeconds, 30);
  EXPECT_EQ(Parse("$ Curl http://a").Url, "http://a");
}

TEST(CurlReaderTest, DataMethodAndBodyType) {
  struct Case {
    const char* command;
    const char* method;
    const char* body;
    qint64 bodyType;
  };
  const Case cases[] = {
      {"curl u -d a=1 -d b=2", "POST", "a=1&b=2", 1},
      {"curl u -d a=1 -X put -d b=2", "PUT", "a=1&b=2", 1},
      {"curl -I u -d a=1", "HEAD", "a=1", 1},
      {"curl u -d '{\"a\":1}'", "POST", "{\"a\":1}", 0},
      {"curl u --data-raw ' [1]'", "POST", " [1]", 0},
      {"curl u -H 'Content-Type: text/plain' -d '{\"a\":1}'", "POST", "{\"a\":1}", 2},
      {"curl u -H 'content-type: application/vnd.api+JSON' -d x", "POST", "x", 0},
      {"curl u -H 'Content-Type: application/x-www-form-urlencoded' -d 'a b'", "POST", "a b", 1},
      // Data without a content type goes as a form, as curl sends it.
      {"curl u -d 'a=1 b'", "POST", "a=1 b", 1},
      {"curl u -d =1", "POST", "=1", 1},
      {"curl u -d ''", "POST", "", 1},
      {"curl u --data-binary @file.bin", "POST", "@file.bin", 1},
      {"curl u -X", "", "", 3},
  };
  for (const Case& c : cases) {
    const RestSpec spec = Parse(c.command);
    EXPECT_EQ(spec.Method, c.method) << c.command;
    EXPECT_EQ(spec.Body, c.body) << c.command;
    EXPECT_EQ(spec.BodyType, c.bodyType) << c.command;
  }
}

TEST(CurlReaderTest, JsonOption) {
  RestSpec spec = Parse("curl u --json '{\"a\":' -d x=1 --json '2}'");
  EXPECT_EQ(spec.Body, "x=1&{\"a\":2}");
  EXPECT_EQ(spec.Method, "POST");
  EXPECT_EQ(spec.BodyType, RestSpec::BodyJson);
  EXPECT_EQ(spec.Headers, "Content-Type: application/json\nAccept: application/json");

  spec = Parse("curl u --json '{}' -H 'X: 1' -H '  accept: text/html'");
  EXPECT_EQ(spec.Headers, "X: 1\n  accept: text/html\nContent-Type: application/json");
  // An empty value still names the header for the reader, and curl then
  // sends no content type at all.
  spec = Parse("curl u -H 'Content-Type:' --json '[]'");
  EXPECT_EQ(spec.Headers, "Accept: application/json");
}

TEST(CurlReaderTest, DataUrlencode) {
  EXPECT_EQ(Parse("curl u --data-urlencode 'q=a b&c'").Body, "q=a+b%26c");
  EXPECT_EQ(Parse("curl u --data-urlencode 'a b'").Body, "a+b");
  EXPECT_EQ(Parse("curl u --data-urlencode '=x y'").Body, "x+y");
  EXPECT_EQ(Parse("curl u --data-urlencode 'n=é'").Body, "n=%C3%A9");
}

TEST(CurlReaderTest, UserOption) {
  struct Case {
    const char* command;
    const char* user;
    const char* pass;
  };
  const Case cases[] = {
      {"curl u -u ann:pw:x", "ann", "pw:x"},
      {"curl u -u :pw", "", "pw"},
      {"curl u -u bob", "bob", ""},
      {"curl u --user a:1 -u b", "b", "1"},
  };
  for (const Case& c : cases) {
    const RestSpec spec = Parse(c.command);
    EXPECT_EQ(spec.AuthKind, RestSpec::AuthBasic) << c.command;
    EXPECT_EQ(spec.AuthUser, c.user) << c.command;
    EXPECT_EQ(spec.AuthPass, c.pass) << c.command;
    EXPECT_EQ(spec.AuthToken, "");
  }
}

TEST(CurlReaderTest, MaxTimeIsClamped) {
  const std::pair<const char*, qint64> cases[] = {
      {"0", 1}, {"-5", 1}, {"600", 60}, {"15", 15}, {"2.5", 2}, {"soon", 1}, {"1e30", 60}, {"", 1},
  };
  for (const auto& [value, seconds] : cases)
    EXPECT_EQ(Parse(QString("curl u -m '%1'").arg(value)).TimeoutSeconds, seconds) << value;
  EXPECT_EQ(Parse("curl u --max-time 20 -m 5").TimeoutSeconds, 5);
  EXPECT_EQ(Parse("curl u -m").TimeoutSeconds, 1);
}

TEST(CurlReaderTest, UrlAndIgnoredOptions) {
  EXPECT_EQ(Parse("curl a --url b").Url, "b");
  EXPECT_EQ(Parse("curl --url b a").Url, "b");
  EXPECT_EQ(Parse("curl --retry 3 http://x").Url, "http://x");
  const RestSpec combined = Parse("curl -sSL -XPUT --data=x http://x");
  EXPECT_TRUE(combined.FollowRedirects);
  EXPECT_EQ(combined.Method, "PUT");
  EXPECT_EQ(combined.Url, "http://x");
  const RestSpec proxy = Parse("curl -x http://proxy:3128 -o out.txt -K cfg - http://x");
  EXPECT_EQ(proxy.Method, "GET");
  EXPECT_EQ(proxy.Url, "http://x");
  EXPECT_EQ(proxy.BodyType, RestSpec::BodyNone);
  EXPECT_EQ(Parse("curl -H").Headers, "");
  EXPECT_EQ(Parse("curl u -H 'A: 1' -H").Headers, "A: 1\n");
  const RestSpec flags = Parse("curl --location --insecure --head u");
  EXPECT_TRUE(flags.FollowRedirects);
  EXPECT_FALSE(flags.VerifyCertificates);
  EXPECT_EQ(flags.Method, "HEAD");
}

TEST(CurlReaderTest, HeaderShortcuts) {
  const RestSpec spec = Parse("curl u -A 'Bot/1' -b 'a=1; b=2' -e http://from -H 'X: y'");
  EXPECT_EQ(spec.Headers, "User-Agent: Bot/1\nCookie: a=1; b=2\nReferer: http://from\nX: y");
}

TEST(CurlReaderTest, ContinuationsAnyLineEnds) {
  const QString oneLine = "curl -X POST 'http://h/x' -H 'A: 1' -d 'k=v'";
  const QString lf = "curl -X POST \\\n  'http://h/x' \\\n  -H 'A: 1' \\\n  -d 'k=v'";
  QString crlf = lf;
  crlf.replace("\n", "\r\n");
  QString cr = lf;
  cr.replace("\n", "\r");
  for (const QString& text : {lf, crlf, cr}) {
    EXPECT_EQ(TokenizeShell(text), TokenizeShell(oneLine));
    EXPECT_EQ(Parse(text), Parse(oneLine));
  }
}

TEST(CurlReaderTest, HasHeaderOfLines) {
  EXPECT_FALSE(RestSupport::HasHeader({}, "Accept"));
  EXPECT_TRUE(RestSupport::HasHeader({"X: 1", "  ACCEPT:"}, "Accept"));
  EXPECT_FALSE(RestSupport::HasHeader({"Accept : x"}, "Accept"));
  EXPECT_FALSE(RestSupport::HasHeader({"Accept-Language: x"}, "Accept"));
}

}  // namespace
