#include "tools/rest/RestHistory.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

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
  RestSpec spec = Request("POST", "https://ann:s3cret@api.test:8080/x?q=a@b");
  spec.AuthKind = RestSpec::AuthBasic;
  spec.AuthUser = "ann";
  spec.AuthPass = "pw";
  spec.AuthToken = "tok";
  spec.Headers = "Accept: */*\r\n  AUTHORIZATION : Bearer abc\rX-Authorization: keep\nAuthorization x: keep\n"
                 "Proxy-Authorization: Basic eA==\nCookie: sid=1\n\nSet-Cookie2: keep";
  // The body is kept as it is sent: a CR LF file's line ends stay.
  spec.Body = "{\r\n}\n";
  const QString stored = RestHistory::Add({}, spec);
  for (const char* secret : {"s3cret", "pw", "tok", "Bearer abc", "eA==", "sid=1"})
    EXPECT_FALSE(stored.contains(secret)) << secret;

  const RestSpec back = RestSpec::FromDictionary(RestHistory::Load(stored).at(0).toObject());
  EXPECT_EQ(back.Url, "https://api.test:8080/x?q=a@b");
  EXPECT_EQ(back.AuthUser, "ann");
  EXPECT_EQ(back.AuthKind, RestSpec::AuthBasic);
  EXPECT_EQ(back.AuthPass, "");
  EXPECT_EQ(back.AuthToken, "");
  EXPECT_EQ(back.Headers,
            "Accept: */*\n# Authorization: (not saved)\nX-Authorization: keep\nAuthorization x: keep\n"
            "# Proxy-Authorization: (not saved)\n# Cookie: (not saved)\n\nSet-Cookie2: keep");
  EXPECT_EQ(back.Body, "{\r\n}\n");
  EXPECT_EQ(back.EffectiveHeaders(false), QStringList({"Accept: */*", "X-Authorization: keep",
                                                       "Authorization x: keep", "Set-Cookie2: keep",
                                                       "Authorization: Basic YW5uOg=="}));
}

TEST(RestHistoryTest, UrlCredentialsWithoutScheme) {
  const std::pair<const char*, const char*> cases[] = {
      {"u:p@host/a", "host/a"}, {"host/a@b", "host/a@b"}, {"http://host/?x=@", "http://host/?x=@"},
      {"http://a@b@host#f", "http://host#f"}, {"", ""},
  };
  for (const auto& [url, stored] : cases)
    EXPECT_EQ(RestHistory::Record(Request("GET", url)).value("url").toString(), stored) << url;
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
