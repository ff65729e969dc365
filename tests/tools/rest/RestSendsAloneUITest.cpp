#include "tools/rest/RestClientTool.h"
#include "tools/rest/RestClientUI.h"
#include "tools/rest/RestExchange.h"

#include "app/Settings.h"
#include "editor/control/Editor.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ViewTesting.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSet>
#include <QTcpSocket>
#include <QtTest/QTest>

// Each Send stands alone: what one exchange learnt (a credential that
// answered a challenge, an open connection, a cookie the server set) is
// never added to another, so what goes out is what the form and the copied
// command say. These tests look at what the server receives.

namespace {

using namespace ViewTesting;

// Whether the server keeps a connection open after each answer or closes it.
enum class Closing { KeepAlive, EveryConnection };

const char* Name(Closing closing) { return closing == Closing::KeepAlive ? "keep-alive" : "closing"; }

// A server that asks for Basic credentials under /private/ (any user and
// password will do), sets a cookie on /cookie and on its way through
// /redirect, and answers everything else plainly. Every request it gets is
// noted as one line: the request line, then the Authorization and Cookie
// headers it carried, if any.
class RecordingServer {
 public:
  explicit RecordingServer(Closing closing)
      : mServer([this, closing](QTcpSocket* socket, const LocalHttpServer::Request& request) {
          mPorts << socket->peerPort();
          Answer(socket, request, closing);
        }) {}

  QString Origin() const { return mServer.Origin(); }
  QString Url(const QString& path) const { return mServer.Origin() + path; }
  // The same address with user info in it.
  QString Url(const QString& userInfo, const QString& path) const {
    return Url(path).replace("http://", "http://" + userInfo + "@");
  }

  // What arrived since the last call, one line a request.
  QStringList Take() {
    QStringList lines;
    for (const LocalHttpServer::Request& request : mServer.TakeRequests()) {
      QString line = QString::fromLatin1(request.method + " " + request.target);
      for (const QByteArray& name : {QByteArray("Authorization"), QByteArray("Cookie")})
        for (const auto& [n, v] : request.headers)
          if (n.compare(name, Qt::CaseInsensitive) == 0) line += " | " + QString::fromLatin1(n + ": " + v);
      lines << line;
    }
    return lines;
  }
  // The client's port of each request since the last call: one port a
  // connection.
  QList<quint16> TakePorts() { return std::exchange(mPorts, {}); }

 private:
  static void Answer(QTcpSocket* socket, const LocalHttpServer::Request& request, Closing closing) {
    int status = 200;
    QList<QByteArray> headers;
    if (request.target.startsWith("/private/") && !request.Header("Authorization").startsWith("Basic ")) {
      status = 401;
      headers << "WWW-Authenticate: Basic realm=\"private\"";
    } else if (request.target == "/cookie") {
      headers << "Set-Cookie: sid=learnt; Path=/";
    } else if (request.target == "/redirect") {
      status = 302;
      headers << "Set-Cookie: sid=hop; Path=/"
              << "Location: /public/status";
    }
    const QByteArray body = request.target;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) +
                      " Status\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (closing == Closing::EveryConnection) head += "Connection: close\r\n";
    for (const QByteArray& header : headers) head += header + "\r\n";
    socket->write(head + "\r\n" + body);
    if (closing == Closing::EveryConnection) socket->disconnectFromHost();
  }

  QList<quint16> mPorts;
  LocalHttpServer mServer;
};

class RestSendsAloneTest : public ToolViewFixture<RestClientTool, RestClientUI> {
 protected:
  void SetUp() override {
    Settings::ResetForTesting();
    Settings::SetString("restHistory", "");
    ToolViewFixture::SetUp();
    Show(*mUI);
  }

  // Types the address and presses Return, as the user does, and waits for
  // the outcome.
  void Send(const QString& url) {
    Type(mUI->UrlField(), url);
    QTest::keyClick(mUI->UrlField(), Qt::Key_Return);
    WaitDone();
  }
  void WaitDone() {
    ASSERT_TRUE(WaitUntil([this] { return !mUI->IsSending(); }, 15000));
  }
  QString Result() const { return mUI->ResultLabel()->text(); }
};

// Credentials in one address go with that request and no later one, whether the server keeps its connections open (a
// cached connection would add the header it learnt) or closes every one.
TEST_F(RestSendsAloneTest, UserInfoAnswersOnlyItsOwnRequest) {
  for (Closing closing : {Closing::KeepAlive, Closing::EveryConnection}) {
    SCOPED_TRACE(Name(closing));
    RecordingServer server(closing);
    Send(server.Url("u:pw", "/private/x"));
    EXPECT_TRUE(Result().startsWith("200 OK")) << Result().toStdString();
    EXPECT_EQ(server.Take(), QStringList({"GET /private/x | Authorization: Basic dTpwdw=="}));
    const QList<quint16> used = server.TakePorts();

    // The reported case: Clear, then the same host and port without them.
    Click(mUI->ClearButton());
    Send(server.Url("/public/status"));
    EXPECT_EQ(server.Take(), QStringList({"GET /public/status"}));
    const QList<quint16> later = server.TakePorts();
    ASSERT_EQ(later.size(), 1);
    EXPECT_FALSE(used.contains(later.first())) << "the first Send's connection carried the second";

    // A private address without user info is refused, not let in on what
    // an earlier Send learnt.
    Send(server.Url("/private/y"));
    EXPECT_TRUE(Result().startsWith("401 Unauthorized")) << Result().toStdString();
    EXPECT_EQ(server.Take(), QStringList({"GET /private/y"}));

    // Other user info answers with its own credentials, not the first ones.
    Send(server.Url("v:qq", "/private/x"));
    EXPECT_TRUE(Result().startsWith("200 OK")) << Result().toStdString();
    EXPECT_EQ(server.Take(), QStringList({"GET /private/x | Authorization: Basic djpxcQ=="}));
  }
}

// A history entry keeps no user info; sent again, it is sent without the
// credentials the first Send answered with.
TEST_F(RestSendsAloneTest, AHistoryEntrySentAgainCarriesNoLearntCredentials) {
  for (Closing closing : {Closing::KeepAlive, Closing::EveryConnection}) {
    SCOPED_TRACE(Name(closing));
    Settings::SetString("restHistory", "");
    RecordingServer server(closing);
    Send(server.Url("u:pw", "/private/x"));
    EXPECT_EQ(server.Take(), QStringList({"GET /private/x | Authorization: Basic dTpwdw=="}));

    Click(mUI->ClearButton());
    mUI->HistoryMenu()->setCurrentIndex(1);
    ASSERT_EQ(mUI->UrlField()->text(), server.Url("/private/x"));
    QTest::keyClick(mUI->UrlField(), Qt::Key_Return);
    WaitDone();
    EXPECT_TRUE(Result().startsWith("401 Unauthorized")) << Result().toStdString();
    EXPECT_EQ(server.Take(), QStringList({"GET /private/x"}));
  }
}

// No cookie jar stands between the form and the server: a cookie the
// server set is not sent back, by a later Send nor by the next hop of a
// redirect, and a Cookie line the user typed goes out as typed.
TEST_F(RestSendsAloneTest, OnlyTypedCookiesAreSent) {
  for (Closing closing : {Closing::KeepAlive, Closing::EveryConnection}) {
    SCOPED_TRACE(Name(closing));
    RecordingServer server(closing);
    struct Case {
      const char* headers;
      const char* path;
      QStringList received;
    };
    const Case cases[] = {
        {"", "/cookie", {"GET /cookie"}},
        {"", "/public/status", {"GET /public/status"}},
        {"Cookie: mine=typed", "/public/status", {"GET /public/status | Cookie: mine=typed"}},
        {"", "/redirect", {"GET /redirect", "GET /public/status"}},
        {"Cookie: mine=typed",
         "/redirect",
         {"GET /redirect | Cookie: mine=typed", "GET /public/status | Cookie: mine=typed"}},
        {"Cookie: mine=typed", "/cookie", {"GET /cookie | Cookie: mine=typed"}},
        {"", "/public/status", {"GET /public/status"}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.headers) + " " + c.path);
      mUI->HeadersArea()->SetText(QString::fromLatin1(c.headers));
      Send(server.Url(c.path));
      EXPECT_TRUE(Result().startsWith("200 OK")) << Result().toStdString();
      EXPECT_EQ(server.Take(), c.received);
    }
  }
}

// The application's proxy still carries every Send.
TEST_F(RestSendsAloneTest, TheApplicationProxyStillApplies) {
  LocalHttpServer proxy;
  proxy.Respond(200, "via proxy");
  const QNetworkProxy before = QNetworkProxy::applicationProxy();
  QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", QUrl(proxy.Origin()).port()));
  // A host that exists nowhere: only the proxy can answer for it.
  Send("http://rest.invalid/one");
  Send("http://rest.invalid/two");
  QNetworkProxy::setApplicationProxy(before);
  EXPECT_TRUE(Result().startsWith("200 OK")) << Result().toStdString();
  QList<QByteArray> targets;
  for (const LocalHttpServer::Request& request : proxy.Requests()) targets << request.target;
  EXPECT_EQ(targets, QList<QByteArray>({"http://rest.invalid/one", "http://rest.invalid/two"}));
}

// Each Send has a network manager of its own, which goes when the Send
// ends, whether it is answered, fails or is cancelled: none pile up.
TEST(RestExchangeTest, EachSendHasItsOwnManagerAndReleasesIt) {
  LocalHttpServer server;
  server.Respond(200, "{}");
  server.Route("/slow", {200, "{}", {}, -1});
  RestExchange exchange;
  int finished = 0;
  int failed = 0;
  QObject::connect(&exchange, &RestExchange::Finished, [&] { ++finished; });
  QObject::connect(&exchange, &RestExchange::Failed, [&] { ++failed; });
  const auto managers = [&exchange] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exchange.findChildren<QNetworkAccessManager*>().size();
  };
  RestSpec spec;

  spec.Url = server.Url("/slow");
  exchange.Start(spec);
  EXPECT_EQ(managers(), 1);
  exchange.Cancel();
  EXPECT_EQ(managers(), 0);

  spec.Url = server.Url("/slow");
  exchange.Start(spec);
  spec.Url = server.Url("/quick");
  // A new Send while one runs replaces it and its manager.
  exchange.Start(spec);
  EXPECT_EQ(managers(), 1);
  ASSERT_TRUE(WaitUntil([&] { return finished == 1; }));
  EXPECT_EQ(managers(), 0);

  spec.Url = server.Url("/slow");
  spec.TimeoutSeconds = 1;
  exchange.Start(spec);
  ASSERT_TRUE(WaitUntil([&] { return failed == 1; }));
  EXPECT_EQ(managers(), 0);
  EXPECT_EQ(finished, 1);
}

}  // namespace
