// Linked as the application is, this program has neither the web engine nor
// Qt Multimedia nor Qt Network nor zxing nor OpenSSL nor SQLite among its libraries;
// each arrives with the first thing that needs it. Everything is reached the way the application reaches it (the tool
// table, the tools' CreateView, the camera's factory) and the modules' own
// classes only through Qt's meta-objects, since the test cannot link them.
#include "app/ITool.h"
#include "app/ToolRegistry.h"
#include "app/views/ToolView.h"
#include "app/update/UpdateChecker.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitScale.h"
#include "tools/AllTools.h"
#include "tools/encoding/BarcodeCodec.h"
#include "tools/encoding/Camera.h"
#include "tools/encoding/FrameSource.h"
#include "tools/security/Digests.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Whether a shared library whose file name holds `name` is mapped into this
// process.
bool Loaded(const QString& name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return QString::fromLocal8Bit(maps.readAll()).contains(name);
}

// The libraries mapped once the program has started, before any test.
const QString gMapsAtStart = [] {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}();

// Answers every request on a loopback port with one fixed HTTP reply, on a
// thread of its own. Plain sockets: this program must not link Qt Network.
class TinyHttpServer {
 public:
  explicit TinyHttpServer(std::string reply) : mReply(std::move(reply)) {
    mSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (mSocket < 0 || bind(mSocket, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(mSocket, 4) != 0 ||
        getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      ADD_FAILURE() << "no loopback port";
      return;
    }
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { Serve(); });
  }
  ~TinyHttpServer() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
    if (mSocket >= 0) close(mSocket);
  }
  QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(mPort).arg(path); }

 private:
  void Serve() {
    while (!mStop) {
      pollfd waiting{mSocket, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      const int client = accept(mSocket, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = read(client, buffer, sizeof(buffer));
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
      }
      if (write(client, mReply.data(), mReply.size()) < 0) ADD_FAILURE() << "reply not sent";
      close(client);
    }
  }

  std::string mReply;
  int mSocket = -1;
  int mPort = 0;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

std::string JsonReply(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

std::unique_ptr<ToolView> NewView(const QString& toolName) {
  ITool* tool = ToolRegistry::Find(toolName);
  if (tool == nullptr) return nullptr;
  return std::unique_ptr<ToolView>(tool->CreateView());
}

class LazyModulesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ToolRegistry::SetToolTable(AllTools()); }
};

// Shows a preview view and waits until its page has loaded, which takes
// the page scheme registered after the application object was made.
void ExpectPageLoads(ToolView& view) {
  auto* viewer = view.findChild<QWidget*>(QStringLiteral("Viewer"));
  ASSERT_NE(viewer, nullptr);
  QSignalSpy complete(viewer, SIGNAL(DocumentComplete(QUrl)));
  ASSERT_TRUE(complete.isValid());
  ViewTesting::Show(view);
  view.ArrangeControls();
  EXPECT_TRUE(complete.wait(TestTiming::Scaled(30000)));
  ASSERT_FALSE(complete.isEmpty());
  EXPECT_TRUE(complete.first().value(0).toUrl().scheme().startsWith(QStringLiteral("mossglint-page")));
}

TEST_F(LazyModulesTest, TheWebEngineArrivesWithTheFirstPreviewAndItsPagesLoad) {
  EXPECT_FALSE(Loaded(QStringLiteral("libQt6WebEngineCore")));
  for (const QString& toolName : {QStringLiteral("HTML Preview"), QStringLiteral("Markdown Preview")}) {
    SCOPED_TRACE(toolName.toStdString());
    std::unique_ptr<ToolView> view = NewView(toolName);
    ASSERT_NE(view, nullptr);
    // The module's views derive from the executable's one ToolView class.
    EXPECT_NE(qobject_cast<ToolView*>(view.get()), nullptr);
    EXPECT_TRUE(Loaded(QStringLiteral("mossglint_preview.so")));
    EXPECT_TRUE(Loaded(QStringLiteral("libQt6WebEngineCore")));
    ExpectPageLoads(*view);
  }
}

TEST_F(LazyModulesTest, PagesKnowTheSchemeRegisteredAsTheModuleLoaded) {
  // The web engine takes the page scheme only before its first object;
  // registered too late, the scheme would parse without a host.
  std::unique_ptr<ToolView> view = NewView(QStringLiteral("HTML Preview"));
  ASSERT_NE(view, nullptr);
  ViewTesting::Show(*view);
  view->ArrangeControls();
  auto* scripts = view->findChild<QCheckBox*>(QStringLiteral("ScriptsCheck"));
  ASSERT_NE(scripts, nullptr);
  scripts->setChecked(true);
  view->ReceiveText(QStringLiteral("<script>document.title = 'host:' + location.host;</script>"));
  auto* viewer = view->findChild<QWidget*>(QStringLiteral("Viewer"));
  ASSERT_NE(viewer, nullptr);
  const auto title = [viewer] { return viewer->property("title").toString(); };
  EXPECT_TRUE(QTest::qWaitFor([&] { return title().startsWith(QStringLiteral("host:")); }, TestTiming::Scaled(30000)));
  EXPECT_EQ(title(), QStringLiteral("host:preview"));
}

TEST_F(LazyModulesTest, QtNetworkIsNotAmongTheLibrariesAtStart) {
  ASSERT_FALSE(gMapsAtStart.isEmpty());
  EXPECT_FALSE(gMapsAtStart.contains(QStringLiteral("libQt6Network")));
  EXPECT_FALSE(gMapsAtStart.contains(QStringLiteral("mossglint_network.so")));
}

TEST_F(LazyModulesTest, TheUpdateCheckerComesFromTheNetworkModuleAndReadsTheFeed) {
  TinyHttpServer server(JsonReply(R"({"version": "9.9.9", "product": "MGL"})"));
  std::unique_ptr<UpdateKit::Checker> checker(UpdateKit::NewChecker(
      server.Url(QStringLiteral("/latest.json")), QStringLiteral("1.1.0"), QStringLiteral("MGL"), {}));
  ASSERT_NE(checker, nullptr);
  EXPECT_TRUE(Loaded(QStringLiteral("mossglint_network.so")));
  EXPECT_TRUE(Loaded(QStringLiteral("libQt6Network")));
  bool done = false;
  checker->Start([&done](UpdateKit::Checker&) { done = true; });
  EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, TestTiming::Scaled(30000)));
  EXPECT_EQ(checker->Result, UpdateKit::Checker::Outcome::NewerRelease) << checker->ErrorMessage.toStdString();
  ASSERT_NE(checker->Release, nullptr);
  EXPECT_EQ(checker->Release->Version, QStringLiteral("9.9.9"));
}

TEST_F(LazyModulesTest, TheRestClientViewComesFromTheNetworkModuleAndSends) {
  TinyHttpServer server(JsonReply(R"({"ok": true})"));
  std::unique_ptr<ToolView> view = NewView(QStringLiteral("REST Client"));
  ASSERT_NE(view, nullptr);
  EXPECT_NE(qobject_cast<ToolView*>(view.get()), nullptr);
  EXPECT_TRUE(Loaded(QStringLiteral("mossglint_network.so")));
  ViewTesting::Show(*view);
  auto* url = view->findChild<QLineEdit*>(QStringLiteral("UrlField"));
  auto* send = view->findChild<QPushButton*>(QStringLiteral("SendButton"));
  auto* result = view->findChild<QLabel*>(QStringLiteral("ResultLabel"));
  ASSERT_NE(url, nullptr);
  ASSERT_NE(send, nullptr);
  ASSERT_NE(result, nullptr);
  ViewTesting::Type(url, server.Url(QStringLiteral("/items")));
  ViewTesting::Click(send);
  EXPECT_TRUE(QTest::qWaitFor([result] { return result->text().startsWith(QStringLiteral("200 ")); },
                              TestTiming::Scaled(30000)))
      << result->text().toStdString();
}

TEST_F(LazyModulesTest, SystemInfoReadsTheNetworkInterfacesThroughTheModule) {
  std::unique_ptr<ToolView> view = NewView(QStringLiteral("System Info"));
  ASSERT_NE(view, nullptr);
  ViewTesting::Show(*view);
  view->Open();
  EXPECT_TRUE(Loaded(QStringLiteral("mossglint_network.so")));
  auto* info = view->findChild<QPlainTextEdit*>(QStringLiteral("InfoArea"));
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->toPlainText().contains(QStringLiteral("\nNETWORK\n")));
}

TEST_F(LazyModulesTest, ZxingArrivesWithTheFirstBarcodeAndReadsWhatItDrew) {
  EXPECT_FALSE(gMapsAtStart.contains(QStringLiteral("libZXing")));
  const QImage picture = BarcodeCodec::Image(QStringLiteral("Mossglint"), 256, 256, BarcodeCodec::QRCode);
  EXPECT_TRUE(Loaded(QStringLiteral("mossglint_barcode.so")));
  EXPECT_TRUE(Loaded(QStringLiteral("libZXing")));
  EXPECT_EQ(picture.size(), QSize(256, 256));
  EXPECT_EQ(BarcodeCodec::FromImage(picture), QStringList{QStringLiteral("Mossglint")});
  // The module's failures reach the application as the codec's own exception.
  EXPECT_THROW(BarcodeCodec::Image(QStringLiteral("x"), 0, 0, BarcodeCodec::QRCode), BarcodeException);
}

TEST_F(LazyModulesTest, TheCameraArrivesWithTheFirstScan) {
  EXPECT_FALSE(Loaded(QStringLiteral("libQt6Multimedia")));
  std::unique_ptr<FrameSource> source(Camera::NewFrameSource());
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(Loaded(QStringLiteral("mossglint_camera.so")));
  EXPECT_TRUE(Loaded(QStringLiteral("libQt6Multimedia")));
  // One FrameSource class in the process: the module's source is one.
  EXPECT_NE(qobject_cast<FrameSource*>(source.get()), nullptr);
  // Without a camera the source reports its failure later; with one it
  // delivers frames. Either way it answers.
  QSignalSpy failed(source.get(), &FrameSource::Failed);
  QSignalSpy frames(source.get(), &FrameSource::FrameReady);
  source->Start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty() || !frames.isEmpty(); }, TestTiming::Scaled(30000)));
  source->Stop();
}

TEST_F(LazyModulesTest, OpenSslArrivesWithTheFirstDigest) {
  EXPECT_FALSE(Loaded(QStringLiteral("/libcrypto.so")));
  EXPECT_EQ(Digests::Hex(Digests::Digest(Digests::Algorithm::Sha256, "abc"), false),
            QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
  EXPECT_TRUE(Loaded(QStringLiteral("/libcrypto.so")));
}

TEST_F(LazyModulesTest, SqliteArrivesWithTheFirstDatabase) {
  EXPECT_FALSE(Loaded(QStringLiteral("/libsqlite3.so")));
  std::unique_ptr<ToolView> view = NewView(QStringLiteral("SQL Query"));
  ASSERT_NE(view, nullptr);
  ViewTesting::Show(*view);
  EXPECT_FALSE(Loaded(QStringLiteral("/libsqlite3.so")));
  auto* sample = view->findChild<QPushButton*>(QStringLiteral("SampleButton"));
  ASSERT_NE(sample, nullptr);
  ViewTesting::Click(sample);
  EXPECT_TRUE(Loaded(QStringLiteral("/libsqlite3.so")));
  auto* database = view->findChild<QLabel*>(QStringLiteral("DbLabel"));
  ASSERT_NE(database, nullptr);
  EXPECT_EQ(database->text(), QStringLiteral("Sample database (in memory)  -  3 tables and views"));
}

}  // namespace
