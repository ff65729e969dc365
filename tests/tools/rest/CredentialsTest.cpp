#include "tools/rest/Credentials.h"

#include <gtest/gtest.h>

namespace {

// Both directions: every name that carries a secret is found, and names
// that only contain a secret word's letters are left alone.
TEST(CredentialsTest, NamesThatCarryCredentials) {
  for (const char* name : {"Authorization",
                           "proxy-authorization",
                           "COOKIE",
                           " Cookie ",
                           "X-Api-Key",
                           "X-Auth-Token",
                           "access_token",
                           "api_key",
                           "apikey",
                           "client_secret",
                           "Password",
                           "X-Passwd",
                           "X-Session-Id",
                           "X-Amz-Signature",
                           "X-Access",
                           "jwt",
                           "pwd",
                           "pass",
                           "sig",
                           "code",
                           "session",
                           "sessionid",
                           "PHPSESSID",
                           "clientSecret",
                           "XSessionId",
                           "APIKey",
                           "accesstoken",
                           "X-CSRF-Token",
                           "user[password]",
                           "OAuth",
                           "x_pass",
                           "refresh.token"})
    EXPECT_TRUE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  for (const char* name : {"Accept",
                           "Content-Type",
                           "Set-Cookie2",
                           "X-Trace",
                           "q",
                           "page",
                           "",
                           "Cookies-Seen",
                           "Monkey",
                           "Keyboard",
                           "X-Author-Name",
                           "Author",
                           "Access-Control-Request-Method",
                           "Country-Code",
                           "zip_code",
                           "Passenger",
                           "Bypass",
                           "Tokenizer",
                           "X-Request-Id",
                           "User-Agent",
                           "-_-",
                           "X-Pass-Through"})
    EXPECT_FALSE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
}

TEST(CredentialsTest, NamesSplitIntoWords) {
  const std::pair<const char*, QStringList> cases[] = {
      {"X-Amz-Signature", {"x", "amz", "signature"}},
      {"clientSecret", {"client", "secret"}},
      {"XSessionId", {"x", "session", "id"}},
      {"APIKey", {"api", "key"}},
      {"v2Token", {"v2", "token"}},
      {"Set-Cookie2", {"set", "cookie2"}},
      {"__a..b__", {"a", "b"}},
      {"", {}},
  };
  for (const auto& [name, parts] : cases) EXPECT_EQ(Credentials::NameParts(QString::fromUtf8(name)), parts) << name;
}

TEST(CredentialsTest, UrlsLoseUserInfoAndSecretParameterValues) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://ann:s3cret@api.test:8080/x?q=a@b", "https://api.test:8080/x?q=a@b"},
      {"u:p@host/a", "host/a"},
      {"host/a@b", "host/a@b"},
      {"http://host/?x=@", "http://host/?x=@"},
      {"http://a@b@host#f", "http://host#f"},
      {"https://api.test/v1?access_token=abc&page=2", "https://api.test/v1?access_token=&page=2"},
      {"https://api.test/v1?page=2&API_KEY=abc#top", "https://api.test/v1?page=2&API_KEY=#top"},
      {"api.test/cb#access_token=abc&state=s", "api.test/cb#access_token=&state=s"},
      {"https://api.test/?api%5Fkey=abc&token", "https://api.test/?api%5Fkey=&token"},
      {"https://api.test/?a=1&&b=2", "https://api.test/?a=1&&b=2"},
      {"https://api.test/?jwt=j1&pwd=p1&pass=p2&sig=s1&code=c1&session=x1&country_code=de",
       "https://api.test/?jwt=&pwd=&pass=&sig=&code=&session=&country_code=de"},
      {"", ""},
  };
  for (const auto& [url, clean] : cases)
    EXPECT_EQ(Credentials::WithoutCredentials(QString::fromUtf8(url)), QString::fromUtf8(clean)) << url;
}

TEST(CredentialsTest, FormBodiesLoseSecretFieldValues) {
  const std::pair<const char*, const char*> cases[] = {
      {"grant_type=client_credentials&client_id=app&client_secret=cs1",
       "grant_type=client_credentials&client_id=app&client_secret="},
      {"client_id = app\r\nclient_secret = cs1\npassword=p=w\n\nnote",
       "client_id = app\r\nclient_secret =\npassword=\n\nnote"},
      {"client%5Fsecret=cs1&user+password=pw&keyboard=qwerty", "client%5Fsecret=&user+password=&keyboard=qwerty"},
      {"a=1&&=2&code", "a=1&&=2&code"},
      {"", ""},
  };
  for (const auto& [body, clean] : cases)
    EXPECT_EQ(Credentials::WithoutFormCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
}

// Secret members lose their values at any depth, and everything under a
// secret member goes too; the text keeps its shape and its white space.
TEST(CredentialsTest, JsonBodiesLoseSecretMemberValues) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"password":"pw1","client_secret":"cs1","refresh_token":"rt1","user":"ann"})",
       R"({"password":"","client_secret":"","refresh_token":"","user":"ann"})"},
      {"{\n  \"user\": \"ann\",\n  \"otp\": 123456,\n  \"remember\": true\n}",
       "{\n  \"user\": \"ann\",\n  \"otp\": 0,\n  \"remember\": true\n}"},
      // Deep down, in arrays, and everything a secret member holds.
      {R"([{"a":[{"b":{"apiKey":"k1","n":-1.5e3}}]},{"auth":{"user":"u","pass":["p",2,null,false]}}])",
       R"([{"a":[{"b":{"apiKey":"","n":-1.5e3}}]},{"auth":{"user":"","pass":["",0,null,false]}}])"},
      // Names are read with their escapes; values written with escapes go whole.
      {R"({"pass\u0077ord":"a\"b\\c\u00e9","x-api-key":"k"})", R"({"pass\u0077ord":"","x-api-key":""})"},
      {R"({"token":{},"keyboard":"qwerty","Country-Code":"NZ","data":[]})",
       R"({"token":{},"keyboard":"qwerty","Country-Code":"NZ","data":[]})"},
      {"  []  ", "  []  "},
      {R"("password")", R"("password")"},
  };
  for (const auto& [body, clean] : cases) {
    const std::optional<QString> cleaned = Credentials::WithoutJsonCredentials(QString::fromUtf8(body));
    ASSERT_TRUE(cleaned.has_value()) << body;
    EXPECT_EQ(*cleaned, QString::fromUtf8(clean)) << body;
  }
  // Text that is not strict JSON is left to the caller.
  for (const char* lenient :
       {R"({password: "pw"})", R"({'password': 'pw'})", R"({"password": "pw",})", R"({"password": "pw"} // note)",
        R"({"password": "pw")", R"({"a": 01})", R"({"a": "\x41"})", "{\"a\": \"tab\there\"}", R"([1 2])", R"({"a" 1})",
        "", R"({"password": "pw"}})", R"({"a": tru})", R"({"a": -})", R"({"a": 1.})"})
    EXPECT_FALSE(Credentials::WithoutJsonCredentials(QString::fromUtf8(lenient)).has_value()) << lenient;
  // Nesting deeper than any call stack is read all the same.
  const QString deep = QString("{\"a\":").repeated(200000) + "{\"token\":\"t\"}" + QString("}").repeated(200000);
  const std::optional<QString> cleaned = Credentials::WithoutJsonCredentials(deep);
  ASSERT_TRUE(cleaned.has_value());
  EXPECT_TRUE(cleaned->contains("{\"token\":\"\"}"));
  EXPECT_EQ(cleaned->size(), deep.size() - 1);
}

}  // namespace
