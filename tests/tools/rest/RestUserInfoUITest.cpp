#include "tools/rest/RestExchange.h"

#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <QTcpSocket>

// Credentials written in the address go out with the first request, as
// curl sends them, not only in answer to a 401: a server that answers 403,
// 404 or plain content sees them too. These tests look at what the server
// receives.

namespace {

// What a server received: the target and every Authorization value of
// each request, in order.
struct Received {
  QByteArray target;
  QList<QByteArray> authorization;
  QByteArray host;
};

QList<Received> Take(LocalHttpServer& server) {
  QList<Received> all;
  for (const LocalHttpServer::Request& request : server.TakeRequests()) {
    Received received{request.target, {}, request.Header("Host")};
    for (const auto& [name, value] : request.headers)
      if (name.compare("Authorization", Qt::CaseInsensitive) == 0) received.authorization << value;
    all << received;
  }
  return all;
}

// "http://user:password@127.0.0.1:port/path".
QString WithUserInfo(const LocalHttpServer& server, const QString& userInfo, const QString& path) {
  return server.Url(path).replace("http://", "http://" + userInfo + "@");
}

// Sends `spec` and waits for its end; the status, or -1 when it failed.
int Exchange(const RestSpec& spec) {
  RestExchange exchange;
  int status = 0;
  QObject::connect(&exchange, &RestExchange::Finished,
                   [&status](const RestExchange::Response& response) { status = response.status; });
  QObject::connect(&exchange, &RestExchange::Failed, [&status] { status = -1; });
  exchange.Start(spec);
  EXPECT_TRUE(WaitUntil([&status] { return status != 0; }));
  return status;
}

// A server that answers by path: a status of its own for /forbidden,
// /missing and /challenge (with a Basic challenge), a redirect within its
// origin for /near and one to `elsewhere` for /away, 200 for the rest.
LocalHttpServer::Handler Answering(const QString* elsewhere) {
  return [elsewhere](QTcpSocket* socket, const LocalHttpServer::Request& request) {
    if (request.target == "/forbidden")
      LocalHttpServer::Reply(socket, 403, "no");
    else if (request.target == "/missing")
      LocalHttpServer::Reply(socket, 404, "none");
    else if (request.target == "/challenge")
      LocalHttpServer::Reply(socket, 401, "who", {"WWW-Authenticate: Basic realm=\"r\""});
    else if (request.target == "/near")
      LocalHttpServer::Reply(socket, 307, "", {"Location: /open"});
    else if (request.target == "/away")
      LocalHttpServer::Reply(socket, 302, "", {"Location: " + elsewhere->toUtf8()});
    else
      LocalHttpServer::Reply(socket, 200, "{}");
  };
}

// Whatever the server answers, one request goes out, carrying one
// Authorization line; the user info stays out of the request line and the
// Host line. A 401 to credentials already sent is the answer, not a cue to
// send them again.
TEST(RestUserInfoTest, SentOnceWithTheFirstRequest) {
  LocalHttpServer server(Answering(nullptr));
  struct Case {
    const char* path;
    int status;
  };
  for (const Case& c : {Case{"/forbidden", 403}, Case{"/missing", 404}, Case{"/open", 200}, Case{"/challenge", 401}}) {
    SCOPED_TRACE(c.path);
    RestSpec spec;
    spec.Url = WithUserInfo(server, "deploy:pw", c.path);
    EXPECT_EQ(Exchange(spec), c.status);
    const QList<Received> got = Take(server);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].target, QByteArray(c.path));
    EXPECT_EQ(got[0].authorization, QList<QByteArray>({"Basic ZGVwbG95OnB3"}));
    EXPECT_FALSE(got[0].host.contains("deploy"));
  }
}

// A written Authorization line wins over the Auth tab, which wins over the
// user info; the user info's credential is decoded before it is encoded.
TEST(RestUserInfoTest, WrittenLineThenAuthTabThenUserInfo) {
  LocalHttpServer server(Answering(nullptr));
  struct Case {
    const char* name;
    const char* headers;
    qint64 authKind;
    const char* userInfo;
    QList<QByteArray> sent;
  };
  const Case cases[] = {
      {"written line", "Authorization: Token w", RestSpec::AuthBasic, "deploy:pw", {"Token w"}},
      {"auth tab basic", "", RestSpec::AuthBasic, "deploy:pw", {"Basic YTpi"}},
      {"auth tab bearer", "", RestSpec::AuthBearer, "deploy:pw", {"Bearer t"}},
      {"user info", "", RestSpec::AuthNone, "deploy:pw", {"Basic ZGVwbG95OnB3"}},
      {"decoded", "", RestSpec::AuthNone, "deploy:p%40ss", {"Basic ZGVwbG95OnBAc3M="}},
      {"empty written line", "Authorization:", RestSpec::AuthNone, "deploy:pw", {"Basic ZGVwbG95OnB3"}},
      {"no credentials", "", RestSpec::AuthNone, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestSpec spec;
    spec.Headers = c.headers;
    spec.AuthKind = c.authKind;
    spec.AuthUser = "a";
    spec.AuthPass = "b";
    spec.AuthToken = "t";
    spec.Url = c.userInfo ? WithUserInfo(server, c.userInfo, "/forbidden") : server.Url("/forbidden");
    EXPECT_EQ(Exchange(spec), 403);
    const QList<Received> got = Take(server);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].authorization, c.sent);
  }
  // A bearer tab without a token gives no line, so the user info's goes.
  RestSpec spec;
  spec.AuthKind = RestSpec::AuthBearer;
  spec.Url = WithUserInfo(server, "deploy:pw", "/open");
  EXPECT_EQ(Exchange(spec), 200);
  EXPECT_EQ(Take(server).value(0).authorization, QList<QByteArray>({"Basic ZGVwbG95OnB3"}));
}

// A redirect within the origin keeps the credential; one to another origin
// (here another port) drops it as it drops the other credentials.
TEST(RestUserInfoTest, StaysWithItsOrigin) {
  LocalHttpServer other(Answering(nullptr));
  const QString elsewhere = other.Url("/there");
  LocalHttpServer server(Answering(&elsewhere));
  RestSpec spec;
  spec.Url = WithUserInfo(server, "deploy:p%40ss", "/near");
  EXPECT_EQ(Exchange(spec), 200);
  QList<Received> got = Take(server);
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[1].target, "/open");
  EXPECT_EQ(got[1].authorization, QList<QByteArray>({"Basic ZGVwbG95OnBAc3M="}));

  spec.Url = WithUserInfo(server, "deploy:p%40ss", "/away");
  EXPECT_EQ(Exchange(spec), 200);
  got = Take(server);
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].authorization, QList<QByteArray>({"Basic ZGVwbG95OnBAc3M="}));
  got = Take(other);
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].target, "/there");
  EXPECT_TRUE(got[0].authorization.isEmpty());
}

}  // namespace
