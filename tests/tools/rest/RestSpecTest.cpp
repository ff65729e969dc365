#include "tools/rest/RestSpec.h"

#include <gtest/gtest.h>

namespace {

RestSpec Post(const QString& body, qint64 bodyType = RestSpec::BodyJson) {
  RestSpec spec;
  spec.Method = "POST";
  spec.Body = body;
  spec.BodyType = bodyType;
  return spec;
}

TEST(RestSpecTest, NewRequestDerivesNothing) {
  const RestSpec spec;
  EXPECT_FALSE(spec.SendsBody());
  EXPECT_EQ(spec.ContentType(), "");
  EXPECT_EQ(spec.EffectiveBody(), "");
  EXPECT_TRUE(spec.EffectiveHeaders(true).isEmpty());
  EXPECT_EQ(spec.NormalizedURL(), "");
  EXPECT_EQ(spec.Title(), "GET  ");
}

TEST(RestSpecTest, SendsBodyByMethodKindAndContent) {
  struct Case {
    const char* method;
    qint64 bodyType;
    const char* body;
    bool sends;
  };
  const Case cases[] = {
      {"get", 0, "{}", false},         {"Head", 0, "{}", false},         {" GET", 0, "{}", true},
      {"POST", 0, " \r\n\t\n", false}, {"DELETE", 0, "{\"a\":1}", true}, {"POST", 3, "x", false},
      {"PUT", 7, "x", true},
  };
  for (const Case& c : cases) {
    RestSpec spec;
    spec.Method = c.method;
    spec.BodyType = c.bodyType;
    spec.Body = c.body;
    EXPECT_EQ(spec.SendsBody(), c.sends) << c.method << " " << c.bodyType;
  }
  RestSpec del = Post("{\"a\":1}");
  del.Method = "DELETE";
  EXPECT_EQ(del.ContentType(), "application/json");
}

TEST(RestSpecTest, BodyKindsGiveContentTypes) {
  EXPECT_EQ(Post("{}", 0).ContentType(), "application/json");
  EXPECT_EQ(Post("a=1", 1).ContentType(), "application/x-www-form-urlencoded");
  EXPECT_EQ(Post("hi", 2).ContentType(), "text/plain");
  const RestSpec odd = Post(" hi\n", 7);
  EXPECT_EQ(odd.ContentType(), "text/plain");
  EXPECT_EQ(odd.EffectiveBody(), " hi\n");
  const RestSpec none = Post("{}", 3);
  EXPECT_EQ(none.EffectiveBody(), "");
  EXPECT_TRUE(none.EffectiveHeaders(true).isEmpty());
}

TEST(RestSpecTest, HeaderLinesSkipNonHeaders) {
  RestSpec spec;
  spec.Headers = "  Accept : text/html  \r\n\r\n# X-Note: no\r: only value\nno colon here\rX-Empty:\nB: c: d";
  EXPECT_EQ(spec.HeaderLines(), QStringList({"Accept : text/html", "X-Empty:", "B: c: d"}));
  EXPECT_EQ(spec.HeaderValue("accept"), "text/html");
  EXPECT_EQ(spec.HeaderValue("X-Empty"), "");
  EXPECT_FALSE(spec.HasHeader("X-Empty"));
  EXPECT_EQ(spec.HeaderValue("b"), "c: d");
  EXPECT_EQ(spec.HeaderValue(" B"), "") << "the name argument is not trimmed";
}

TEST(RestSpecTest, FirstHeaderOfANameDecidesEvenWhenEmpty) {
  RestSpec spec;
  spec.Headers = "x-token: one\nX-TOKEN: two";
  EXPECT_EQ(spec.HeaderValue("X-Token"), "one");
  spec.Headers = "X-Token:\nx-token: two";
  EXPECT_EQ(spec.HeaderValue("X-Token"), "");
  EXPECT_FALSE(spec.HasHeader("x-token"));
}

TEST(RestSpecTest, WrittenContentTypeWinsAndIsDroppedForTheClient) {
  RestSpec spec = Post("{\"a\":1}");
  spec.Headers = "Accept: */*\ncontent-type: text/csv";
  EXPECT_EQ(spec.ContentType(), "text/csv");
  EXPECT_EQ(spec.EffectiveHeaders(true), QStringList({"Accept: */*", "content-type: text/csv"}));
  EXPECT_EQ(spec.EffectiveHeaders(false), QStringList({"Accept: */*"}));

  spec.Headers = "Content-Type:";
  EXPECT_EQ(spec.ContentType(), "application/json");
  EXPECT_EQ(spec.EffectiveHeaders(true), QStringList({"Content-Type:", "Content-Type: application/json"}));
  // A line is dropped by its trimmed name, in any letter case, whatever the
  // spaces around its colon; a name that only begins alike stays.
  spec.Headers = "Content-Type : text/csv\n  CONTENT-TYPE:x\nContent-Type-Options: y\nX-A :b";
  EXPECT_EQ(spec.ContentType(), "text/csv");
  EXPECT_EQ(spec.EffectiveHeaders(false), QStringList({"Content-Type-Options: y", "X-A :b"}));
}

TEST(RestSpecTest, AuthorizationLines) {
  RestSpec basic;
  basic.AuthKind = RestSpec::AuthBasic;
  EXPECT_EQ(basic.EffectiveHeaders(true), QStringList({"Authorization: Basic Og=="}));
  basic.AuthUser = "Aladdin";
  basic.AuthPass = "open sesame";
  EXPECT_EQ(basic.EffectiveHeaders(true), QStringList({"Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="}));
  basic.AuthUser = "zoë";
  basic.AuthPass = "";
  EXPECT_EQ(basic.EffectiveHeaders(true), QStringList({"Authorization: Basic em/Dqzo="}));

  RestSpec bearer;
  bearer.AuthKind = RestSpec::AuthBearer;
  bearer.AuthToken = " \t";
  EXPECT_TRUE(bearer.EffectiveHeaders(true).isEmpty());
  bearer.AuthToken = "  abc.def ";
  EXPECT_EQ(bearer.EffectiveHeaders(true), QStringList({"Authorization: Bearer abc.def"}));

  for (RestSpec* spec : {&basic, &bearer}) {
    spec->Headers = "authorization: Token x";
    EXPECT_EQ(spec->EffectiveHeaders(true), QStringList({"authorization: Token x"}));
    spec->Headers = "Authorization:";
    EXPECT_EQ(spec->EffectiveHeaders(true).size(), 2) << "an empty written line does not count";
  }
  RestSpec other;
  other.AuthKind = 5;
  other.AuthToken = "t";
  EXPECT_TRUE(other.EffectiveHeaders(true).isEmpty());
}

TEST(RestSpecTest, HeaderOrderWrittenThenAuthThenContentType) {
  RestSpec spec = Post("{}");
  spec.Headers = "X-A: 1\nX-B: 2";
  spec.AuthKind = RestSpec::AuthBasic;
  spec.AuthUser = "u";
  spec.AuthPass = "p";
  EXPECT_EQ(spec.EffectiveHeaders(true),
            QStringList({"X-A: 1", "X-B: 2", "Authorization: Basic dTpw", "Content-Type: application/json"}));
  EXPECT_EQ(spec.EffectiveHeaders(false), QStringList({"X-A: 1", "X-B: 2", "Authorization: Basic dTpw"}));
}

TEST(RestSpecTest, FormBodies) {
  struct Case {
    const char* body;
    const char* effective;
  };
  const Case cases[] = {
      {"name = John Smith\n\nlang=C++ & more\nflag", "name=John%20Smith&lang=C%2B%2B%20%26%20more&flag"},
      {"a=1&b=2", "a=1&b=2"},           // one line: taken as encoded
      {"a=1&b=2\n", "a=1%26b%3D2"},     // a line end makes it a form
      {"a=1\rb=x y\r", "a=1&b=x%20y"},  // CR-only lines split alike
      {"=v\n# c=d\n", "=v&%23%20c=d"},  // no comments in forms
      {"k=\xC3\xA9\n", "k=%C3%A9"},     // UTF-8 bytes
      {"a=b=c\n", "a=b%3Dc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Post(QString::fromUtf8(c.body), RestSpec::BodyForm).EffectiveBody(), c.effective) << c.body;
}

TEST(RestSpecTest, NormalizedUrls) {
  struct Case {
    const char* url;
    const char* normalized;
  };
  const Case cases[] = {
      {"  example.com/a  ", "https://example.com/a"},
      {"localhost:8080/api", "http://localhost:8080/api"},
      {"LOCALHOST/x", "http://LOCALHOST/x"},
      {"localhost", "http://localhost"},
      {"localhost?q", "http://localhost?q"},
      {"localhost#f", "http://localhost#f"},
      {"localhost.example.com", "https://localhost.example.com"},
      {"localhostile.net/", "https://localhostile.net/"},
      {"0.0.0.0:9", "http://0.0.0.0:9"},
      {"[::1]:80/", "http://[::1]:80/"},
      {"127.0.0.1:3000", "http://127.0.0.1:3000"},
      {"192.168.1.20/", "http://192.168.1.20/"},
      {"10.0.0.1", "http://10.0.0.1"},
      {"172.16.0.1", "https://172.16.0.1"},
      {"HTTP://Example.com", "HTTP://Example.com"},
      {"ftp://host/file", "ftp://host/file"},
      {"example.com/?next=http://x", "example.com/?next=http://x"},
      {"://x", "https://://x"},
  };
  for (const Case& c : cases) {
    RestSpec spec;
    spec.Url = c.url;
    EXPECT_EQ(spec.NormalizedURL(), c.normalized) << c.url;
  }
}

// User and password are each percent-decoded to their bytes before they are
// joined, so an escaped ":" stays inside its part and "%FF" is one byte.
TEST(RestSpecTest, UserInfoAuthorization) {
  struct Case {
    const char* url;
    const char* authorization;
  };
  const Case cases[] = {
      {"http://deploy:pw@host/x", "Basic ZGVwbG95OnB3"},
      {"http://deploy:p%40ss@host/x", "Basic ZGVwbG95OnBAc3M="},
      {"http://us%3Aer:a%3Ab@host", "Basic dXM6ZXI6YTpi"},
      {"http://zo%C3%AB:%FF@host", "Basic em/Dqzr/"},
      {"http://deploy@host/", "Basic ZGVwbG95Og=="},
      {"deploy:pw@localhost:8080/x", "Basic ZGVwbG95OnB3"},
      {"http://host/x?u=a:b@c", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    RestSpec spec;
    spec.Url = c.url;
    EXPECT_EQ(spec.UserInfoAuthorization(), c.authorization) << c.url;
    // The written lines and the copied command are not changed by it.
    EXPECT_TRUE(spec.EffectiveHeaders(true).isEmpty()) << c.url;
  }
}

TEST(RestSpecTest, TitleUsesTrimmedUnnormalizedUrl) {
  RestSpec spec;
  spec.Method = "DELETE";
  spec.Url = " api.test/x \n";
  EXPECT_EQ(spec.Title(), "DELETE  api.test/x");
}

}  // namespace
