#include "tools/rest/RestClientTool.h"
#include "tools/rest/RestClientUI.h"

#include "app/Settings.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ViewTesting.h"
#include "tests/tools/rest/RunCurl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QtTest/QTest>

#include <algorithm>

namespace {

using namespace ViewTesting;

const QColor kGreen(46, 160, 67);
const QColor kOrange(214, 110, 20);

class RestClientUITest : public ToolViewFixture<RestClientTool, RestClientUI> {
 protected:
  void SetUp() override {
    Settings::ResetForTesting();
    Settings::SetString("restHistory", "");
    ToolViewFixture::SetUp();
    Show(*mUI);
  }

  void Send(const QString& url) {
    Type(mUI->UrlField(), url);
    QTest::keyClick(mUI->UrlField(), Qt::Key_Return);
  }
  void WaitDone() {
    ASSERT_TRUE(WaitUntil([this] { return !mUI->IsSending(); }, 15000));
  }
  // For an exchange of tens of megabytes, which a sanitizer build on a busy
  // machine can take longer than the default 30 seconds to carry: the
  // longest timeout a request may have.
  void AllowTheLongestTimeout() {
    Click(mUI->ReqTabs()->Segment(3));
    Type(mUI->TimeoutField(), "60");
  }
  QString Result() const { return mUI->ResultLabel()->text(); }
  QString Status() const { return mUI->StatusLabel()->text(); }
};

TEST(RestClientToolTest, Detect) {
  RestClientTool tool;
  const std::pair<const char*, qint64> cases[] = {
      {"curl https://x", 95},
      {"\n\n$ curl -X POST x", 95},
      {" https://api.test/a?b=1 \n", 30},
      {"HTTP://X", 30},
      {"http://", 30},
      {"https://a\tb", 30},
      {"https://a b", 0},
      {"https://a\nmore", 0},
      {"ftp://x", 0},
      {"example.com", 0},
      {"", 0},
  };
  for (const auto& [text, score] : cases) EXPECT_EQ(tool.Detect(text), score) << text;
}

TEST_F(RestClientUITest, OpensOnTheHeadersTab) {
  EXPECT_EQ(mUI->HeadersArea()->Text(), "Accept: application/json");
  EXPECT_EQ(mUI->TabHintLabel()->text(), "One header per line as Name: value. Start a line with # to turn it off.");
  for (QWidget* shown : std::initializer_list<QWidget*>{mUI->HeadersArea(), mUI->ResponseBodyArea(), mUI->UrlField()})
    EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
  for (QWidget* hidden : std::initializer_list<QWidget*>{mUI->AuthMenu(), mUI->AuthUserField(), mUI->BodyArea(),
                                                         mUI->TimeoutField(), mUI->ResponseHeadersArea()})
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  EXPECT_EQ(mUI->HistoryMenu()->count(), 1);
  EXPECT_FALSE(mUI->CopyButton()->isEnabled());
  EXPECT_FALSE(mUI->ViewerButton()->isEnabled());
  EXPECT_EQ(mUI->SendButton()->text(), "Send");
}

TEST_F(RestClientUITest, WiderAndTallerViews) {
  mUI->resize(744, 776);
  mUI->layout()->activate();
  QWidget* stretching[] = {mUI->Card1(),       mUI->UrlField(),         mUI->TabHintLabel(), mUI->HeadersArea(),
                           mUI->ResultLabel(), mUI->ResponseBodyArea(), mUI->StatusLabel()};
  QWidget* fixed[] = {mUI->MethodMenu(), mUI->ClipboardButton(), mUI->HistoryMenu(), mUI->ReqTabs(), mUI->RespTabs()};
  QList<QRect> before;
  for (QWidget* w : stretching) before << w->geometry();
  QList<QRect> fixedBefore;
  for (QWidget* w : fixed) fixedBefore << w->geometry();
  const QRect sendBefore = mUI->SendButton()->geometry();
  const QRect copyBefore = mUI->CopyButton()->geometry();

  mUI->resize(844, 876);
  mUI->layout()->activate();
  // 100 wider than designed: a caption whose text needed more than its
  // designed width at the narrower size may have stood wider before.
  const auto* anchors = dynamic_cast<AnchorLayout*>(mUI->layout());
  ASSERT_NE(anchors, nullptr);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(stretching[i]->width(), anchors->DesignRect(stretching[i]).width() + 100) << i;
    EXPECT_GE(before[i].width(), anchors->DesignRect(stretching[i]).width()) << i;
  }
  EXPECT_EQ(mUI->ResponseBodyArea()->height(), before[5].height() + 100);
  EXPECT_EQ(mUI->HeadersArea()->height(), before[3].height());
  EXPECT_EQ(mUI->SendButton()->geometry(), sendBefore.translated(100, 0));
  EXPECT_EQ(mUI->CopyButton()->geometry(), copyBefore.translated(0, 100));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fixed[i]->geometry(), fixedBefore[i]) << i;
}

TEST_F(RestClientUITest, TabsAndAuthFields) {
  Click(mUI->ReqTabs()->Segment(1));
  EXPECT_TRUE(mUI->AuthMenu()->isVisible());
  EXPECT_FALSE(mUI->AuthUserField()->isVisible());
  Click(mUI->AuthMenu()->Segment(1));
  EXPECT_TRUE(mUI->AuthUserField()->isVisible());
  EXPECT_TRUE(mUI->AuthPassField()->isVisible());
  EXPECT_FALSE(mUI->AuthTokenField()->isVisible());
  Click(mUI->AuthMenu()->Segment(2));
  EXPECT_FALSE(mUI->AuthUserField()->isVisible());
  EXPECT_TRUE(mUI->AuthTokenField()->isVisible());
  EXPECT_EQ(mUI->AuthTokenField()->echoMode(), QLineEdit::Password);
  Click(mUI->ReqTabs()->Segment(3));
  EXPECT_FALSE(mUI->AuthTokenField()->isVisible());
  EXPECT_TRUE(mUI->TimeoutField()->isVisible());
  EXPECT_EQ(mUI->TabHintLabel()->text(), "");
  mUI->BodyTypeMenu()->setCurrentIndex(3);
  EXPECT_FALSE(mUI->BodyArea()->isEnabled());

  const std::pair<const char*, qint64> timeouts[] = {{"45", 45}, {"0", 1}, {"-5", 1}, {"600", 60}, {"x", 1}};
  for (const auto& [text, seconds] : timeouts) {
    Type(mUI->TimeoutField(), text);
    EXPECT_EQ(mUI->CurrentSpec().TimeoutSeconds, seconds) << text;
  }
}

TEST_F(RestClientUITest, ReceivedTextRules) {
  mView->ReceiveText("  https://api.test/x  ");
  EXPECT_EQ(mUI->UrlField()->text(), "https://api.test/x");
  EXPECT_EQ(mUI->MethodMenu()->currentText(), "GET");

  mView->ReceiveText("  [1, 2]");
  EXPECT_EQ(mUI->BodyArea()->Text(), "  [1, 2]");
  EXPECT_EQ(mUI->BodyTypeMenu()->currentIndex(), 0);
  EXPECT_EQ(mUI->ReqTabs()->SelectedSegment(), 2);
  EXPECT_TRUE(mUI->BodyArea()->isVisible());
  EXPECT_EQ(mUI->MethodMenu()->currentText(), "POST");

  mUI->MethodMenu()->setCurrentIndex(2);
  mView->ReceiveText("https://a b");
  EXPECT_EQ(mUI->BodyTypeMenu()->currentIndex(), 2);
  EXPECT_EQ(mUI->MethodMenu()->currentText(), "PUT");

  Click(mUI->SampleButton());
  EXPECT_EQ(Status(), "Imported the cURL command. Press Send to run it.");
  EXPECT_EQ(mUI->MethodMenu()->currentText(), "POST");
  EXPECT_EQ(mUI->HeadersArea()->Text(), "Content-Type: application/json");
  EXPECT_FALSE(mUI->FollowCheck()->isChecked());
  EXPECT_EQ(mUI->BodyTypeMenu()->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), mUI->UrlField());

  Click(mUI->CopyCurlButton());
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("curl \\\n  -X POST \\\n  'https://"));
  EXPECT_EQ(Status(), "Copied as a cURL command.");

  mView->ReceiveText("curl -X PATCH api.test/y -u ann:pw");
  EXPECT_EQ(mUI->MethodMenu()->currentText(), "PATCH");
  EXPECT_EQ(mUI->AuthMenu()->SelectedSegment(), 1);
  EXPECT_EQ(mUI->AuthPassField()->text(), "pw");
}

// What the form cannot hold is named in the warning colour, never dropped
// silently; a later import that carries everything is a plain status again.
TEST_F(RestClientUITest, ImportNamesWhatItCannotCarry) {
  mView->ReceiveText("curl -X purge -F 'f=@/tmp/a.txt' --proxy http://p:1 https://api.test/up");
  EXPECT_EQ(Status(),
            "Imported the cURL command - not carried over: --proxy http://p:1, -X purge (sent as GET), "
            "-F (a multipart form cannot be sent from here).");
  EXPECT_EQ(TextColour(mUI->StatusLabel()), kOrange);
  EXPECT_EQ(mUI->MethodMenu()->currentText(), "GET");
  EXPECT_EQ(mUI->UrlField()->text(), "https://api.test/up");

  mView->ReceiveText("curl -X GET -d 'a=1' https://api.test/q");
  EXPECT_EQ(Status(), "Imported the cURL command - not carried over: the body of the GET (none is sent with GET).");
  EXPECT_EQ(mUI->BodyArea()->Text(), "a=1");

  mView->ReceiveText("curl -sSL -G -d q=1 https://api.test/s");
  EXPECT_EQ(Status(), "Imported the cURL command. Press Send to run it.");
  EXPECT_NE(TextColour(mUI->StatusLabel()), kOrange);
  EXPECT_EQ(mUI->UrlField()->text(), "https://api.test/s?q=1");
  EXPECT_TRUE(mUI->FollowCheck()->isChecked());
}

TEST_F(RestClientUITest, SendsAndShowsAJsonResponse) {
  LocalHttpServer server([](QTcpSocket* socket, const LocalHttpServer::Request&) {
    LocalHttpServer::Reply(socket, 201, "  {\"b\":[1,2],\"a\":null}", {"Content-Type: application/json", "X-Id: 7"});
  });
  mUI->MethodMenu()->setCurrentIndex(1);
  mView->ReceiveText("{\n  \"k\": \"v\"\n}");
  Click(mUI->ReqTabs()->Segment(1));
  Click(mUI->AuthMenu()->Segment(2));
  Type(mUI->AuthTokenField(), "tok123");
  Send(server.Url("/items?x=1"));
  EXPECT_EQ(mUI->SendButton()->text(), "Cancel");
  EXPECT_EQ(Result(), "Sending...");
  WaitDone();

  ASSERT_EQ(server.Requests().size(), 1);
  const LocalHttpServer::Request& got = server.Requests().first();
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.target, "/items?x=1");
  EXPECT_EQ(got.body, "{\n  \"k\": \"v\"\n}");
  EXPECT_EQ(got.Header("Content-Type"), "application/json");
  EXPECT_EQ(got.Header("Authorization"), "Bearer tok123");
  EXPECT_EQ(got.Header("Accept"), "application/json");

  EXPECT_TRUE(Result().startsWith("201 Created   -   ")) << Result().toStdString();
  EXPECT_TRUE(Result().endsWith(" ms   -   22 B")) << Result().toStdString();
  EXPECT_EQ(TextColour(mUI->ResultLabel()), kGreen);
  EXPECT_EQ(mUI->ResponseBodyArea()->Text(), "{\n  \"b\": [\n    1,\n    2\n  ],\n  \"a\": null\n}");
  EXPECT_TRUE(mUI->ResponseHeadersArea()->Text().contains("X-Id: 7"));
  EXPECT_TRUE(mUI->ViewerButton()->isEnabled());
  EXPECT_EQ(mUI->SendButton()->text(), "Send");

  Click(mUI->RespTabs()->Segment(1));
  EXPECT_TRUE(mUI->ResponseHeadersArea()->isVisible());
  Click(mUI->CopyButton());
  EXPECT_TRUE(QApplication::clipboard()->text().contains("X-Id: 7"));

  // The token reached the server but not the settings.
  EXPECT_FALSE(Settings::GetString("restHistory", "").contains("tok123"));
  EXPECT_EQ(mUI->HistoryMenu()->count(), 3);
}

// Each Set-Cookie line shows under its own name, as the server sent it.
TEST_F(RestClientUITest, RepeatedResponseHeadersShowOneLineEach) {
  LocalHttpServer server([](QTcpSocket* socket, const LocalHttpServer::Request&) {
    LocalHttpServer::Reply(socket, 200, "ok", {"Set-Cookie: a=1; Path=/", "X-Id: 7", "Set-Cookie: b=2"});
  });
  Send(server.Url("/cookies"));
  WaitDone();
  const QStringList lines = mUI->ResponseHeadersArea()->Text().split(u'\n');
  EXPECT_TRUE(lines.contains("Set-Cookie: a=1; Path=/")) << lines.join(" | ").toStdString();
  EXPECT_TRUE(lines.contains("Set-Cookie: b=2")) << lines.join(" | ").toStdString();
  for (const QString& line : lines) EXPECT_TRUE(line.contains(": ")) << line.toStdString();
  Click(mUI->RespTabs()->Segment(1));
  Click(mUI->CopyButton());
  EXPECT_EQ(QApplication::clipboard()->text(), mUI->ResponseHeadersArea()->Text());
}

TEST_F(RestClientUITest, ResultLinesByStatusAndBody) {
  struct Case {
    int status;
    QByteArray body;
    QString result;
    QColor colour;
    QString shown;
  };
  const Case cases[] = {
      {404, "[1,", "404 Not Found", ViewTesting::kErrorColor, "[1,"},
      {299, "5", "299 ", kGreen, "5"},
      {302, "", "302 Found", kOrange, ""},
      {200, QByteArray("\xff\xfe\x00", 3), "200 OK", kGreen, "(Binary response, 3 B. Not shown.)"},
      {200, "caf\xe9", "200 OK", kGreen, "(Binary response, 4 B. Not shown.)"},
  };
  for (const Case& c : cases) {
    LocalHttpServer server([&c](QTcpSocket* socket, const LocalHttpServer::Request&) {
      LocalHttpServer::Reply(socket, c.status, c.body, {"Location: /elsewhere"});
    });
    mUI->FollowCheck()->setChecked(false);
    Send(server.Url("/"));
    WaitDone();
    EXPECT_TRUE(Result().startsWith(c.result + "   -   ")) << Result().toStdString();
    EXPECT_EQ(TextColour(mUI->ResultLabel()), c.colour) << c.status;
    EXPECT_EQ(mUI->ResponseBodyArea()->Text(), c.shown);
    EXPECT_FALSE(mUI->ViewerButton()->isEnabled());
  }
}

// Every broken exchange ends in a message, with nothing left in flight.
TEST_F(RestClientUITest, BrokenExchangesFail) {
  LocalHttpServer other(
      [](QTcpSocket* socket, const LocalHttpServer::Request&) { LocalHttpServer::Reply(socket, 200, "other"); },
      QHostAddress("127.0.0.2"));
  const QString otherUrl = other.Url("/moved");
  LocalHttpServer server([&](QTcpSocket* socket, const LocalHttpServer::Request& request) {
    const QByteArray path = request.target;
    if (path == "/garbage") {
      socket->write("NOT HTTP AT ALL\r\n\r\n");
      socket->disconnectFromHost();
    } else if (path == "/cut") {
      socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part");
      socket->disconnectFromHost();
    } else if (path == "/close") {
      socket->abort();
    } else if (path == "/drip") {
      socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
      auto* timer = new QTimer(socket);
      QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
      timer->start(200);
    } else if (path == "/loop") {
      LocalHttpServer::Reply(socket, 302, "", {"Location: /loop"});
    } else if (path == "/file") {
      LocalHttpServer::Reply(socket, 301, "", {"Location: file:///etc/passwd"});
    }
  });
  // Only the drip is meant to time out; the others get the longest timeout,
  // which a slow build on a busy machine does not reach in eleven hops.
  struct Case {
    const char* path;
    const char* timeout;
    const char* message;
  };
  const Case cases[] = {
      // Qt reads a reply without a status line as a connection closed early.
      {"/garbage", "60", "The server closed the connection before the response was complete."},
      {"/cut", "60", "The server closed the connection before the response was complete."},
      {"/close", "60", "The server closed the connection before the response was complete."},
      {"/drip", "1", "The request timed out after 1 seconds."},
      {"/loop", "60", "The server redirected more than 10 times."},
      {"/file", "60", "The server redirected to an address that is not http:// or https://."},
  };
  for (const Case& c : cases) {
    Click(mUI->ReqTabs()->Segment(3));
    Type(mUI->TimeoutField(), c.timeout);
    Send(server.Url(c.path));
    WaitDone();
    EXPECT_EQ(Result(), "Failed") << c.path;
    EXPECT_EQ(Status(), QString(c.message)) << c.path;
    EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
    EXPECT_EQ(mUI->SendButton()->text(), "Send");
  }
  Send("file:///etc/passwd");
  WaitDone();
  EXPECT_EQ(Status(), "Only http:// and https:// addresses can be sent.");
}

// Chunked bodies that end before their last chunk: cut inside a chunk,
// cut after a whole chunk, and a chunk far longer than what follows. Qt's
// client notices the close before the last chunk on most sends, not all:
// now and then it takes what came for the whole body, or sends the request
// again and takes that. So each is sent until Qt reports the break, which
// the view must then show as a failure; a send Qt took as whole must still
// show the answer it took, never hang.
TEST_F(RestClientUITest, ChunkedBodiesCutBeforeTheirLastChunkFail) {
  LocalHttpServer server([](QTcpSocket* socket, const LocalHttpServer::Request& request) {
    const QByteArray path = request.target;
    if (path == "/chunk-cut") LocalHttpServer::ReplyChunked(socket, "5\r\nhel");
    if (path == "/chunk-unended") LocalHttpServer::ReplyChunked(socket, "5\r\nhello\r\n");
    if (path == "/chunk-huge") LocalHttpServer::ReplyChunked(socket, "7FFFFFFFFFFFFFFF\r\nhello\r\n0\r\n\r\n");
  });
  for (const char* path : {"/chunk-cut", "/chunk-unended", "/chunk-huge"}) {
    bool failed = false;
    for (int attempt = 0; attempt < 5 && !failed; ++attempt) {
      Send(server.Url(path));
      WaitDone();
      EXPECT_EQ(mUI->SendButton()->text(), "Send") << path;
      if (Result() == "Failed") {
        failed = true;
        EXPECT_EQ(Status(), "The server closed the connection before the response was complete.") << path;
        EXPECT_TRUE(ShowsError(mUI->StatusLabel())) << path;
      } else {
        EXPECT_TRUE(Result().startsWith("200 OK")) << path << ": " << Result().toStdString();
      }
    }
    EXPECT_TRUE(failed) << path;
  }
}

TEST_F(RestClientUITest, RedirectsAreFollowedHopByHop) {
  LocalHttpServer other(
      [](QTcpSocket* socket, const LocalHttpServer::Request& request) {
        LocalHttpServer::Reply(socket, 200, "other:" + request.Header("Authorization"));
      },
      QHostAddress("127.0.0.2"));
  if (!other.Listening()) GTEST_SKIP() << "127.0.0.2 is not available";
  const QString otherUrl = other.Url("/there");
  LocalHttpServer server([&](QTcpSocket* socket, const LocalHttpServer::Request& request) {
    if (request.target == "/see")
      LocalHttpServer::Reply(socket, 303, "", {"Location: /done"});
    else if (request.target == "/away")
      LocalHttpServer::Reply(socket, 307, "", {"Location: " + otherUrl.toUtf8()});
    else
      LocalHttpServer::Reply(socket, 200, request.method + ":" + request.body + ":" + request.Header("Authorization"));
  });
  mUI->MethodMenu()->setCurrentIndex(1);
  mView->ReceiveText("{\"a\":1}");
  Click(mUI->ReqTabs()->Segment(1));
  Click(mUI->AuthMenu()->Segment(2));
  Type(mUI->AuthTokenField(), "t");
  Send(server.Url("/see"));
  WaitDone();
  EXPECT_EQ(mUI->ResponseBodyArea()->Text(), "GET::Bearer t");
  Send(server.Url("/away"));
  WaitDone();
  EXPECT_EQ(mUI->ResponseBodyArea()->Text(), "other:");
}

// HEAD goes out as HEAD, so the reply ends with its head, which announces
// the length of a body that does not come: from a keep-alive server and
// from one that then closes the connection, whether HEAD was chosen or
// imported from curl -I.
TEST_F(RestClientUITest, HeadEndsWithTheHead) {
  LocalHttpServer server([](QTcpSocket* socket, const LocalHttpServer::Request& request) {
    LocalHttpServer::ReplyHead(socket, 200, 1234, {"X-Found: yes"});
    if (request.target == "/close") socket->disconnectFromHost();
  });
  Click(mUI->ReqTabs()->Segment(3));
  Type(mUI->TimeoutField(), "5");
  for (const char* path : {"/keep", "/close"}) {
    for (bool imported : {false, true}) {
      if (imported) {
        mView->ReceiveText("curl -I --max-time 5 " + server.Url(path));
        ASSERT_EQ(mUI->MethodMenu()->currentText(), "HEAD");
        Click(mUI->SendButton());
      } else {
        mUI->MethodMenu()->setCurrentIndex(5);
        Send(server.Url(path));
      }
      WaitDone();
      EXPECT_TRUE(Result().startsWith("200 OK   -   ")) << path << " " << Result().toStdString();
      EXPECT_TRUE(Result().endsWith(" ms   -   0 B")) << Result().toStdString();
      EXPECT_TRUE(mUI->ResponseHeadersArea()->Text().contains("X-Found: yes")) << path;
      EXPECT_EQ(server.Requests().last().method, "HEAD");
      EXPECT_EQ(Status(), "");
    }
  }
}

// Followed redirects change the method as browsers and curl do: a POST
// after 301 or 302, and anything but HEAD after 303, goes on as a GET
// without its body and content type; 307 and 308 repeat the request; a
// hop keeps what the hop before it became.
TEST_F(RestClientUITest, RedirectsChangeTheMethodAsBrowsersDo) {
  LocalHttpServer server;
  server.Respond(200, "done");
  for (int status : {301, 302, 303, 307, 308})
    server.Route("/" + QByteArray::number(status), {status, "", {"Location: /done"}, 0});
  server.Route("/chain", {303, "", {"Location: /307"}, 0});
  struct Case {
    int method;  // row of the method menu
    const char* path;
    const char* sentMethod;
    bool body;
  };
  const Case cases[] = {
      {1, "/301", "GET", false},  {1, "/302", "GET", false},  {1, "/303", "GET", false},  {1, "/307", "POST", true},
      {1, "/308", "POST", true},  {2, "/302", "PUT", true},   {2, "/301", "PUT", true},   {4, "/303", "GET", false},
      {3, "/308", "PATCH", true}, {5, "/303", "HEAD", false}, {5, "/301", "HEAD", false}, {1, "/chain", "GET", false},
  };
  mView->ReceiveText("{\"a\":1}");
  for (const Case& c : cases) {
    mUI->MethodMenu()->setCurrentIndex(c.method);
    Send(server.Url(c.path));
    WaitDone();
    EXPECT_TRUE(Result().startsWith("200 OK")) << c.path << " " << Result().toStdString();
    const QList<LocalHttpServer::Request> requests = server.TakeRequests();
    ASSERT_GE(requests.size(), 2) << c.path;
    const LocalHttpServer::Request& first = requests.first();
    const LocalHttpServer::Request& last = requests.last();
    const QString what = QString("%1 %2").arg(mUI->MethodMenu()->currentText(), c.path);
    EXPECT_EQ(first.method, mUI->MethodMenu()->currentText().toUtf8()) << what.toStdString();
    EXPECT_EQ(last.target, "/done") << what.toStdString();
    EXPECT_EQ(last.method, c.sentMethod) << what.toStdString();
    EXPECT_EQ(last.body, c.body ? "{\"a\":1}" : "") << what.toStdString();
    EXPECT_EQ(last.Header("Content-Type"), c.body ? "application/json" : "") << what.toStdString();
  }
}

// Clear empties the form and the response but lets the request go on: Send
// still reads Cancel, and the reply fills the response when it arrives.
TEST_F(RestClientUITest, ClearLeavesTheRequestInFlight) {
  LocalHttpServer server;
  server.Respond({200, "{\"late\":true}", {}, 300});
  Send(server.Url("/slow"));
  EXPECT_TRUE(mUI->IsSending());
  Click(mUI->ClearButton());
  EXPECT_TRUE(mUI->IsSending());
  EXPECT_EQ(mUI->SendButton()->text(), "Cancel");
  EXPECT_EQ(mUI->UrlField()->text(), "");
  EXPECT_EQ(mUI->ResponseBodyArea()->Text(), "");
  EXPECT_EQ(Result(), "");
  WaitDone();
  EXPECT_EQ(mUI->SendButton()->text(), "Send");
  EXPECT_EQ(mUI->ResponseBodyArea()->Text(), "{\n  \"late\": true\n}");
  EXPECT_TRUE(Result().startsWith("200 OK")) << Result().toStdString();
  EXPECT_EQ(mUI->UrlField()->text(), "");

  // Send twice: the second press cancels.
  Send(server.Url("/slow"));
  Click(mUI->SendButton());
  EXPECT_EQ(Result(), "Cancelled");
  QTest::qWait(600);
  EXPECT_EQ(Result(), "Cancelled");
}

TEST_F(RestClientUITest, HistoryRestoresWithoutSecretsAndClears) {
  LocalHttpServer server;
  server.Respond(200, "{}");
  Click(mUI->ReqTabs()->Segment(1));
  Click(mUI->AuthMenu()->Segment(1));
  Type(mUI->AuthUserField(), "ann");
  Type(mUI->AuthPassField(), "pw");
  mUI->HeadersArea()->SetText("Authorization: Token x\nX: 1");
  Send(server.Url("/a"));
  WaitDone();
  Send(server.Url("/b"));
  WaitDone();
  Send(server.Url("/a"));
  WaitDone();
  ASSERT_EQ(mUI->HistoryMenu()->count(), 4);
  EXPECT_EQ(mUI->HistoryMenu()->itemText(1), "GET  " + server.Url("/a"));
  EXPECT_EQ(mUI->HistoryMenu()->itemText(3), "Clear History");

  Click(mUI->ClearButton());
  mUI->HistoryMenu()->setCurrentIndex(2);
  EXPECT_EQ(mUI->UrlField()->text(), server.Url("/b"));
  EXPECT_EQ(mUI->AuthUserField()->text(), "ann");
  EXPECT_EQ(mUI->AuthPassField()->text(), "");
  EXPECT_EQ(mUI->HeadersArea()->Text().replace('\r', '\n'), "# Authorization: (not saved)\nX: 1");
  EXPECT_EQ(Status(), "Restored from history (passwords and tokens are not saved).");
  EXPECT_EQ(mUI->HistoryMenu()->currentIndex(), 0);
  EXPECT_FALSE(Settings::GetString("restHistory", "").contains("pw"));

  mUI->HistoryMenu()->setCurrentIndex(3);
  EXPECT_EQ(Settings::GetString("restHistory", "x"), "");
  EXPECT_EQ(mUI->HistoryMenu()->count(), 1);
}

// A body that was not saved does not come back as the sentence that
// stands for it: the body stays empty, the message line says why, and
// sending the restored request makes no second entry.
TEST_F(RestClientUITest, AnUnsavedBodyRestoresEmptyAndSendsAsOneEntry) {
  LocalHttpServer server;
  server.Respond(200, "{}");
  mUI->MethodMenu()->setCurrentIndex(1);
  ASSERT_EQ(mUI->MethodMenu()->currentText(), "POST");
  mUI->BodyArea()->SetText("{\"password\": \"pw1\", oops");
  Send(server.Url("/login"));
  WaitDone();
  ASSERT_EQ(mUI->HistoryMenu()->count(), 3);

  Click(mUI->ClearButton());
  mUI->HistoryMenu()->setCurrentIndex(1);
  EXPECT_EQ(mUI->UrlField()->text(), server.Url("/login"));
  EXPECT_EQ(mUI->BodyArea()->Text(), "");
  EXPECT_EQ(Status(),
            "Restored from history without its body: it was not saved, as its passwords and tokens could not be left "
            "out.");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  QTest::keyClick(mUI->UrlField(), Qt::Key_Return);
  WaitDone();
  EXPECT_EQ(mUI->HistoryMenu()->count(), 3);
  QTest::keyClick(mUI->UrlField(), Qt::Key_Return);
  WaitDone();
  EXPECT_EQ(mUI->HistoryMenu()->count(), 3);
  EXPECT_FALSE(Settings::GetString("restHistory", "").contains("pw1"));
}

// A body cut for the history, restored into the body area and sent again
// as it stands, is stored as it was: its key block goes up to the cut, and
// the marker that says so stays.
TEST_F(RestClientUITest, ACutBodyRestoredAndSentIsStoredAsItWas) {
  LocalHttpServer server;
  server.Respond(200, "{}");
  mUI->MethodMenu()->setCurrentIndex(1);
  mUI->BodyTypeMenu()->setCurrentIndex(2);
  const QString notes = QString("note\n").repeated(810);
  mUI->BodyArea()->SetText(notes + "-----BEGIN OPENSSH PRIVATE KEY-----\n" +
                           QString("b3BlbnNzaC1rZXktdjEAAAAABG5vbmU\n").repeated(20) +
                           "-----END OPENSSH PRIVATE KEY-----\n" + QString("more\n").repeated(100));
  Send(server.Url("/notes"));
  WaitDone();
  const QString stored = Settings::GetString("restHistory", "");
  EXPECT_FALSE(stored.contains("b3BlbnNzaC1rZXkt"));
  for (int send = 0; send < 2; ++send) {
    Click(mUI->ClearButton());
    mUI->HistoryMenu()->setCurrentIndex(1);
    EXPECT_TRUE(mUI->BodyArea()->Text().endsWith("[cut: the history keeps the first 4 KB of a body]"));
    QTest::keyClick(mUI->UrlField(), Qt::Key_Return);
    WaitDone();
    EXPECT_EQ(mUI->HistoryMenu()->count(), 3);
    EXPECT_EQ(Settings::GetString("restHistory", ""), stored);
  }
}

TEST_F(RestClientUITest, EmptyUrlIsRefused) {
  Send("   ");
  EXPECT_EQ(Status(), "Enter a URL first.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  EXPECT_EQ(Settings::GetString("restHistory", ""), "");
}

// The body editor ends lines with CR; what is sent, copied and kept ends
// them with LF.
TEST_F(RestClientUITest, TypedBodyLinesAreSentWithLineFeeds) {
  LocalHttpServer server(
      [](QTcpSocket* socket, const LocalHttpServer::Request&) { LocalHttpServer::Reply(socket, 200, "ok"); });
  mUI->MethodMenu()->setCurrentIndex(1);
  Click(mUI->ReqTabs()->Segment(2));
  mUI->BodyTypeMenu()->setCurrentIndex(2);
  mUI->BodyArea()->setFocus();
  QTest::keyClicks(mUI->BodyArea(), "one");
  QTest::keyClick(mUI->BodyArea(), Qt::Key_Return);
  QTest::keyClicks(mUI->BodyArea(), "two");
  EXPECT_EQ(mUI->CurrentSpec().Body, "one\ntwo");
  Click(mUI->CopyCurlButton());
  EXPECT_TRUE(QApplication::clipboard()->text().endsWith("--data-raw 'one\ntwo'"));
  Send(server.Url("/body"));
  WaitDone();
  ASSERT_EQ(server.Requests().size(), 1);
  EXPECT_EQ(server.Requests().first().body, "one\ntwo");
  EXPECT_TRUE(Settings::GetString("restHistory", "").contains("one\\ntwo"));
}

// A header line is read by its trimmed name in any letter case, whatever
// the spaces around its colon: the request sent and the copied command
// carry the same headers, and a stray Content-Type goes with the body.
TEST_F(RestClientUITest, TheRequestSentAndTheCopiedCommandCarryTheSameHeaders) {
  if (QStandardPaths::findExecutable("curl").isEmpty()) GTEST_SKIP() << "curl is not installed";
  LocalHttpServer server(
      [](QTcpSocket* socket, const LocalHttpServer::Request&) { LocalHttpServer::Reply(socket, 200, "ok"); });
  const QByteArray names[] = {"Content-Type", "X-A"};
  struct Case {
    const char* headers;
    bool body;
    const char* contentType;  // what both send; empty: none
  } cases[] = {
      {"Content-Type :application/json", false, ""},
      {"Content-Type :text/csv", true, "text/csv"},
      {"content-type: text/csv", false, ""},
      {"content-type: text/csv", true, "text/csv"},
      {"X-A :b", false, ""},
      {"X-A :b", true, "application/json"},
  };
  mView->ReceiveText("{\"k\": 1}");  // a JSON body, sent with a POST and not with a GET
  // Every Send starts its network manager's thread, and under
  // ThreadSanitizer no thread may start once a process has: all the
  // requests go out first, then curl runs each copied command.
  struct Sent {
    QString command;
    LocalHttpServer::Request request;
  };
  QList<Sent> sent;
  int n = 0;
  for (const Case& c : cases) {
    mUI->MethodMenu()->setCurrentIndex(c.body ? 1 : 0);
    mUI->HeadersArea()->SetText(QString::fromLatin1(c.headers));
    mUI->UrlField()->clear();
    Send(server.Url("/h" + QString::number(++n)));
    WaitDone();
    Click(mUI->CopyCurlButton());
    const QList<LocalHttpServer::Request> got = server.TakeRequests();
    ASSERT_EQ(got.size(), 1) << c.headers;
    sent.append({QApplication::clipboard()->text(), got.first()});
  }
  for (qsizetype i = 0; i < sent.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.headers) + (c.body ? ", with a body" : ""));
    ASSERT_TRUE(RunCurl(sent[i].command)) << sent[i].command.toStdString();
    const QList<LocalHttpServer::Request> got = server.TakeRequests();
    ASSERT_EQ(got.size(), 1);
    const LocalHttpServer::Request& fromView = sent[i].request;
    const LocalHttpServer::Request& fromCurl = got.first();
    EXPECT_EQ(fromView.target, fromCurl.target);
    for (const QByteArray& name : names) {
      // Names compare in any letter case, but as sent: "X-A " is not "X-A".
      const auto carried = [&](const LocalHttpServer::Request& r) {
        QList<QByteArray> values;
        for (const auto& [n, v] : r.headers)
          if (n.trimmed().compare(name, Qt::CaseInsensitive) == 0) values << n.toLower() + ": " + v;
        return values;
      };
      EXPECT_EQ(carried(fromView), carried(fromCurl)) << name.toStdString();
    }
    EXPECT_EQ(fromView.Header("Content-Type"), QByteArray(c.contentType));
    EXPECT_EQ(fromCurl.Header("Content-Type"), QByteArray(c.contentType));
  }
}

// A body that came with CR LF line ends is sent and copied with them (a
// Return typed into it continues its CR LF lines); typed lines alone are
// sent with LF (TypedBodyLinesAreSentWithLineFeeds).
TEST_F(RestClientUITest, ReceivedBodyKeepsItsLineEnds) {
  LocalHttpServer server(
      [](QTcpSocket* socket, const LocalHttpServer::Request&) { LocalHttpServer::Reply(socket, 200, "ok"); });
  mUI->ReceiveText("a\r\nb\r\n");
  ASSERT_EQ(mUI->BodyArea()->Text(), "a\r\nb\r\n");
  Click(mUI->CopyCurlButton());
  EXPECT_TRUE(QApplication::clipboard()->text().endsWith("--data-raw 'a\r\nb\r\n'"))
      << QApplication::clipboard()->text().toStdString();
  mUI->BodyArea()->setFocus();
  QTest::keyClick(mUI->BodyArea(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(mUI->BodyArea(), Qt::Key_Return);
  QTest::keyClicks(mUI->BodyArea(), "c");
  EXPECT_EQ(mUI->CurrentSpec().Body, "a\r\nb\r\n\r\nc");
  Send(server.Url("/body"));
  WaitDone();
  ASSERT_EQ(server.Requests().size(), 1);
  EXPECT_EQ(server.Requests().first().body, "a\r\nb\r\n\r\nc");
  Click(mUI->CopyCurlButton());
  EXPECT_TRUE(QApplication::clipboard()->text().endsWith("--data-raw 'a\r\nb\r\n\r\nc'"));
}

// A lone CR written $'\r' in an imported command is part of the body, not
// a line end: it is sent as a CR while the body is left as it came; once
// edited, typed lines end in LF as ever.
TEST_F(RestClientUITest, ImportedBodyKeepsALoneCarriageReturn) {
  LocalHttpServer server(
      [](QTcpSocket* socket, const LocalHttpServer::Request&) { LocalHttpServer::Reply(socket, 200, "ok"); });
  mUI->ReceiveText("curl -H 'Content-Type: text/plain' --data-binary $'a\\rb\\r\\nc' " + server.Url("/cr"));
  EXPECT_EQ(mUI->CurrentSpec().Body, "a\rb\r\nc");
  Click(mUI->SendButton());
  WaitDone();
  ASSERT_EQ(server.Requests().size(), 1);
  EXPECT_EQ(server.Requests().first().body, "a\rb\r\nc");
  mUI->BodyArea()->setFocus();
  QTest::keyClick(mUI->BodyArea(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(mUI->BodyArea(), Qt::Key_Return);
  EXPECT_TRUE(mUI->CurrentSpec().Body.startsWith("a\nb\r\nc")) << mUI->CurrentSpec().Body.toStdString();
}

TEST_F(RestClientUITest, LargeBinaryBodyIsNotShown) {
  QByteArray big(50 * 1024 * 1024, 'a');
  big[10] = '\xff';
  LocalHttpServer server(
      [&big](QTcpSocket* socket, const LocalHttpServer::Request&) { LocalHttpServer::Reply(socket, 200, big); });
  AllowTheLongestTimeout();
  Send(server.Url("/big"));
  WaitDone();
  EXPECT_TRUE(Result().startsWith("200 OK")) << Result().toStdString();
  EXPECT_TRUE(Result().endsWith("50.0 MB"));
  EXPECT_EQ(mUI->ResponseBodyArea()->Text(), "(Binary response, 50.0 MB. Not shown.)");
}

// An endless body stops at 50 MB, whatever its framing; what arrived is
// shown and the status line says it was cut. A cut inside a character
// leaves that character out rather than making the text binary.
TEST_F(RestClientUITest, EndlessBodiesStopAtTheLimit) {
  struct Case {
    LocalHttpServer::Endless framing;
    QByteArray line;
    qsizetype shownCharacters;
  };
  const QByteArray euros = QString(20, QChar(0x20AC)).toUtf8() + "\n";  // 61 bytes
  const Case cases[] = {
      {LocalHttpServer::Endless::Unframed, QByteArray(63, 'a') + "\n", 50 * 1024 * 1024},
      // 859,488 whole lines, 10 euro signs and 2 bytes of the 11th.
      {LocalHttpServer::Endless::HugeLength, euros, 859488 * 21 + 10},
      {LocalHttpServer::Endless::Chunked, QByteArray(63, 'c') + "\n", 50 * 1024 * 1024},
  };
  AllowTheLongestTimeout();
  for (const Case& c : cases) {
    auto written = std::make_shared<qint64>(0);
    LocalHttpServer server([&c, written](QTcpSocket* socket, const LocalHttpServer::Request&) {
      LocalHttpServer::ReplyEndless(socket, c.framing, {"Content-Type: text/plain"}, c.line, written);
    });
    Send(server.Url("/endless"));
    WaitDone();
    // The client reads as it goes: the server never gets far past the
    // limit. What it counts as written includes what its own socket still
    // holds, which grows with the machine's speed, so the bound is loose; an
    // unbounded client would take the server into gigabytes.
    EXPECT_LT(*written, 3 * RestExchange::kBodyLimit) << static_cast<int>(c.framing);
    EXPECT_TRUE(Result().startsWith("200 OK   -   ")) << Result().toStdString();
    EXPECT_TRUE(Result().endsWith(" ms   -   50.0 MB")) << Result().toStdString();
    EXPECT_EQ(Status(), "The response is larger than 50 MB; the first 50 MB are shown.");
    EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
    const QString shown = mUI->ResponseBodyArea()->Text();
    EXPECT_EQ(shown.size(), c.shownCharacters);
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
  }
  // The next response, within the limit, clears the message.
  LocalHttpServer small;
  small.Respond(200, "{}");
  Send(small.Url("/small"));
  WaitDone();
  EXPECT_EQ(Status(), "");
}

// A body Qt cannot decompress is a failure, not an empty "200 OK".
TEST_F(RestClientUITest, BodiesThatCannotBeDecompressedFail) {
  const QByteArray bomb = qCompress(QByteArray(64 * 1024 * 1024, '\0'), 9).mid(4);
  const std::pair<QByteArray, QByteArray> cases[] = {
      {"deflate", "this was never compressed"},
      {"deflate", bomb},
  };
  for (const auto& [encoding, body] : cases) {
    LocalHttpServer server([&](QTcpSocket* socket, const LocalHttpServer::Request&) {
      LocalHttpServer::Reply(socket, 200, body, {"Content-Encoding: " + encoding});
    });
    Send(server.Url("/packed"));
    WaitDone();
    EXPECT_EQ(Result(), "Failed") << body.size();
    EXPECT_EQ(Status(), "The response could not be decompressed: its data is damaged or expands too far.");
    EXPECT_EQ(mUI->ResponseBodyArea()->Text(), "");
  }
}

// Cookies, keys, tokens and authorization go only to the origin they were
// written for; a redirect within it keeps them. What a redirect to another
// origin leaves out is exactly what the history leaves out.
TEST_F(RestClientUITest, CredentialsStayWithTheirOrigin) {
  auto echo = [](QTcpSocket* socket, const LocalHttpServer::Request& request) {
    QByteArrayList names;
    for (const auto& [name, value] : request.headers) names << name.toLower();
    std::sort(names.begin(), names.end());
    LocalHttpServer::Reply(socket, 200, "," + names.join(',') + ",");
  };
  LocalHttpServer other(echo);
  const QByteArray otherUrl = other.Url("/there").toUtf8();
  LocalHttpServer server([&](QTcpSocket* socket, const LocalHttpServer::Request& request) {
    if (request.target == "/away")
      LocalHttpServer::Reply(socket, 302, "", {"Location: " + otherUrl});
    else if (request.target == "/near")
      LocalHttpServer::Reply(socket, 307, "", {"Location: /here"});
    else
      echo(socket, request);
  });
  const QStringList written = {"Cookie: sid=1",
                               "X-Api-Key: k",
                               "X-Auth-Token: t",
                               "Proxy-Authorization: Basic eA==",
                               "X-Trace: 5",
                               "X-Session-Id: s",
                               "X-Amz-Signature: g",
                               "X-Auth: a",
                               "Ocp-Apim-Subscription-Key: o",
                               "x-functions-key: f",
                               "X-Subscription-Key: x",
                               "X-Custom: token=c",
                               "X-Access: ro",
                               "Monkey: m",
                               "Keyboard: k",
                               "X-Author-Name: ann",
                               "Idempotency-Key: i",
                               "X-Page-Token: p"};
  mUI->HeadersArea()->SetText(written.join('\n'));
  Click(mUI->ReqTabs()->Segment(1));
  Click(mUI->AuthMenu()->Segment(2));
  Type(mUI->AuthTokenField(), "tok");
  const QStringList credentials = {
      "authorization",   "cookie",       "proxy-authorization",       "x-api-key",
      "x-auth-token",    "x-session-id", "x-amz-signature",           "x-auth",
      "x-functions-key", "x-custom",     "ocp-apim-subscription-key", "x-subscription-key"};
  const QStringList harmless = {"x-trace",       "x-access",        "monkey",      "keyboard",
                                "x-author-name", "idempotency-key", "x-page-token"};
  Send(server.Url("/near"));
  WaitDone();
  const QString here = mUI->ResponseBodyArea()->Text();
  for (const QString& name : credentials + harmless)
    EXPECT_TRUE(here.contains("," + name + ",")) << name.toStdString() << " in " << here.toStdString();
  Send(server.Url("/away"));
  WaitDone();
  const QString there = mUI->ResponseBodyArea()->Text();
  for (const QString& name : harmless)
    EXPECT_TRUE(there.contains("," + name + ",")) << name.toStdString() << " in " << there.toStdString();
  for (const QString& name : credentials)
    EXPECT_FALSE(there.contains("," + name + ",")) << name.toStdString() << " in " << there.toStdString();

  // The history changed exactly the lines that did not go to the other origin.
  const QJsonDocument history = QJsonDocument::fromJson(Settings::GetString("restHistory", "").toUtf8());
  const QStringList stored = history.array().at(0).toObject().value("headers").toString().split('\n');
  ASSERT_EQ(stored.size(), written.size());
  for (qsizetype i = 0; i < written.size(); ++i) {
    const QString name = written.at(i).section(':', 0, 0).toLower();
    EXPECT_EQ(stored.at(i) != written.at(i), !there.contains("," + name + ",")) << written.at(i).toStdString();
  }
}

TEST(RestClientFormatTest, Sizes) {
  const std::pair<qint64, const char*> cases[] = {
      {0, "0 B"},          {1023, "1023 B"},           {1536, "1.5 KB"}, {1048575, "1,024.0 KB"},
      {1048576, "1.0 MB"}, {5000000000, "4,768.4 MB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(RestClientUI::FormatSize(bytes), text) << bytes;
}

}  // namespace
