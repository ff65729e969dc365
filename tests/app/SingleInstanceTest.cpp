// The claim on a data folder between two holders in one process: the lock
// is taken per open file, so a second SingleInstance meets the first as a
// second process would. The later start runs on a thread of its own, since it
// waits for an answer that the first one's event loop gives.
#include "app/SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Start = SingleInstance::Start;

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mRuntimeBefore = qgetenv("XDG_RUNTIME_DIR");
    QDir(mFolder.path()).mkpath("runtime");
    QDir(mFolder.path()).mkpath("data");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mFolder.filePath("runtime")));
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", mRuntimeBefore); }

  QString Data() const { return mFolder.filePath("data"); }

  // A later start's claim, made on a thread of its own while this thread's
  // event loop answers; `meanwhile` runs here once it is under way.
  Start LaterStart(int waitMs, const std::function<void()>& meanwhile = {}) {
    std::atomic<bool> done = false;
    Start outcome = Start::Run;
    std::thread later([&] {
      SingleInstance instance(Data());
      outcome = instance.ClaimOrHandOver(waitMs);
      done = true;
    });
    if (meanwhile) meanwhile();
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    later.join();
    return outcome;
  }

  QTemporaryDir mFolder;
  QByteArray mRuntimeBefore;
};

TEST_F(SingleInstanceTest, ALaterStartHandsOverOnceTheHolderShowsItsWindow) {
  SingleInstance first(Data());
  ASSERT_EQ(first.ClaimOrHandOver(), Start::Run);
  int shown = 0;
  ASSERT_TRUE(first.Listen([&shown] { ++shown; }));
  EXPECT_TRUE(first.SocketPath().startsWith(mFolder.filePath("runtime") + "/"));

  EXPECT_EQ(LaterStart(5000), Start::HandedOver);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(LaterStart(5000), Start::HandedOver);
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(first.Problem().isEmpty()) << first.Problem().toStdString();
}

TEST_F(SingleInstanceTest, AHolderThatNeverAnswersSendsTheLaterStartAwayWithoutRunning) {
  SingleInstance first(Data());
  ASSERT_EQ(first.ClaimOrHandOver(), Start::Run);
  EXPECT_EQ(LaterStart(300), Start::NoAnswer);
}

TEST_F(SingleInstanceTest, ALaterStartWaitingOnAHolderThatQuitsRunsOnceTheHolderEnds) {
  auto first = std::make_optional<SingleInstance>(Data());
  ASSERT_EQ(first->ClaimOrHandOver(), Start::Run);
  first->Listen([] {});
  // Quitting: no longer listening, the settings not yet saved.
  first->StopListening();
  EXPECT_FALSE(QFile::exists(first->SocketPath()));
  EXPECT_EQ(LaterStart(20000,
                       [&first] {
                         std::this_thread::sleep_for(std::chrono::milliseconds(300));
                         first.reset();
                       }),
            Start::Run);
}

TEST_F(SingleInstanceTest, ASocketLeftByAKilledHolderIsReplaced) {
  QString socketPath;
  {
    SingleInstance probe(Data());
    ASSERT_EQ(probe.ClaimOrHandOver(), Start::Run);
    socketPath = probe.SocketPath();
  }
  // What a killed holder leaves: a socket file no one listens on.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(socketPath);
  std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  close(fd);
  ASSERT_TRUE(QFile::exists(socketPath));

  SingleInstance next(Data());
  ASSERT_EQ(next.ClaimOrHandOver(), Start::Run);
  int shown = 0;
  ASSERT_TRUE(next.Listen([&shown] { ++shown; })) << next.Problem().toStdString();
  EXPECT_EQ(LaterStart(5000), Start::HandedOver);
  EXPECT_EQ(shown, 1);
}

TEST_F(SingleInstanceTest, TheSocketIsNamedAfterTheFolderWhateverItsSpelling) {
  QDir(mFolder.path()).mkpath("other");
  ASSERT_TRUE(QFile::link(Data(), mFolder.filePath("link")));
  const auto socketOf = [](const QString& folder) {
    SingleInstance instance(folder);
    instance.ClaimOrHandOver(0);
    return instance.SocketPath();
  };
  const QString socket = socketOf(Data());
  EXPECT_EQ(socketOf(Data() + "/"), socket);
  EXPECT_EQ(socketOf(mFolder.filePath("link")), socket);
  EXPECT_NE(socketOf(mFolder.filePath("other")), socket);
}

// A socket's address holds little more than a hundred bytes: a runtime
// folder too deep for one, or none at all, gives way to the user's private
// temporary folder.
TEST_F(SingleInstanceTest, ARuntimeFolderThatCannotHoldTheSocketGivesWayToThePrivateTemporaryFolder) {
  const QString deep = mFolder.filePath("runtime/" + QString(100, 'r'));
  ASSERT_TRUE(QDir().mkpath(deep));
  for (const QByteArray& runtime : {QFile::encodeName(deep), QByteArray("relative/runtime"), QByteArray()}) {
    SCOPED_TRACE(runtime.toStdString());
    qputenv("XDG_RUNTIME_DIR", runtime);
    SingleInstance instance(Data());
    ASSERT_EQ(instance.ClaimOrHandOver(), Start::Run);
    EXPECT_TRUE(instance.Listen([] {})) << instance.Problem().toStdString();
    EXPECT_EQ(QFileInfo(instance.SocketPath()).dir().dirName(), QStringLiteral("mossglint-%1").arg(geteuid()));
  }
}

}  // namespace
