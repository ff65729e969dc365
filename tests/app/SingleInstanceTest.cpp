// The claim on a data folder between two holders in one process: the lock
// is taken per open file, so a second SingleInstance meets the first as a
// second process would. The later start runs on a thread of its own, since it
// waits for an answer that the first one's event loop gives.
#include "app/SingleInstance.h"

#include "tests/support/WaitScale.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Start = SingleInstance::Start;

// A later start's outcome and what it said.
struct Outcome {
  Start start = Start::Run;
  QString problem;
};

mode_t ModeOf(const QString& path) {
  struct stat info {};
  if (lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

bool SetMode(const QString& path, mode_t mode) { return chmod(QFile::encodeName(path).constData(), mode) == 0; }

sockaddr_un AddressOf(const QString& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(path);
  std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
  return address;
}

// A socket bound to `path`, as a holder binds one; -1 when it cannot be.
int BoundSocket(const QString& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = AddressOf(path);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return fd;
  close(fd);
  return -1;
}

// Runs the event loop until `done` holds, for at most `ms` (scaled).
bool TurnUntil(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > TestTiming::Scaled(ms)) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mRuntimeBefore = qgetenv("XDG_RUNTIME_DIR");
    mTempBefore = qgetenv("TMPDIR");
    for (const char* leaf : {"runtime", "data", "tmp"}) QDir(mFolder.path()).mkpath(leaf);
    SetMode(Runtime(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime()));
    qputenv("TMPDIR", QFile::encodeName(mFolder.filePath("tmp")));
  }
  void TearDown() override {
    qputenv("XDG_RUNTIME_DIR", mRuntimeBefore);
    qputenv("TMPDIR", mTempBefore);
  }

  QString Data() const { return mFolder.filePath("data"); }
  QString Runtime() const { return mFolder.filePath("runtime"); }
  // The private temporary folder the socket falls back on.
  QString Fallback() const { return mFolder.filePath(QStringLiteral("tmp/mossglint-%1").arg(geteuid())); }

  // A later start's claim, made on a thread of its own while this thread's
  // event loop answers; `meanwhile` runs here once it is under way.
  Outcome LaterStart(int waitMs, const std::function<void()>& meanwhile = {}) {
    std::atomic<bool> done = false;
    Outcome outcome;
    std::thread later([&] {
      SingleInstance instance(Data());
      outcome.start = instance.ClaimOrHandOver(waitMs);
      outcome.problem = instance.Problem();
      done = true;
    });
    if (meanwhile) meanwhile();
    TurnUntil([&] { return done.load(); }, 60000);
    later.join();
    return outcome;
  }

  QTemporaryDir mFolder;
  QByteArray mRuntimeBefore;
  QByteArray mTempBefore;
};

TEST_F(SingleInstanceTest, ALaterStartHandsOverAndTheHolderShowsItsWindow) {
  SingleInstance first(Data());
  ASSERT_EQ(first.ClaimOrHandOver(), Start::Run);
  int shown = 0;
  ASSERT_TRUE(first.Listen([&shown] { ++shown; }));
  EXPECT_EQ(QFileInfo(first.SocketPath()).path(), Runtime());

  EXPECT_EQ(LaterStart(5000).start, Start::HandedOver);
  EXPECT_TRUE(TurnUntil([&] { return shown == 1; }));
  EXPECT_EQ(LaterStart(5000).start, Start::HandedOver);
  EXPECT_TRUE(TurnUntil([&] { return shown == 2; }));
  EXPECT_TRUE(first.Problem().isEmpty()) << first.Problem().toStdString();
}

TEST_F(SingleInstanceTest, AHolderThatNeverAnswersSendsTheLaterStartAwayWithoutRunning) {
  SingleInstance first(Data());
  ASSERT_EQ(first.ClaimOrHandOver(), Start::Run);
  EXPECT_EQ(LaterStart(300).start, Start::NoAnswer);
  // A socket that takes the connection and never answers.
  const QString socketPath = QDir(Runtime()).filePath(SingleInstance::SocketName(Data()));
  const int fd = BoundSocket(socketPath);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(listen(fd, 4), 0);
  const Outcome outcome = LaterStart(300);
  close(fd);
  EXPECT_EQ(outcome.start, Start::NoAnswer);
  EXPECT_EQ(outcome.problem, "it does not answer on " + socketPath);
}

TEST_F(SingleInstanceTest, ALaterStartWaitingOnAHolderThatQuitsRunsOnceTheHolderEnds) {
  auto first = std::make_optional<SingleInstance>(Data());
  ASSERT_EQ(first->ClaimOrHandOver(), Start::Run);
  first->Listen([] {});
  const QString socketPath = first->SocketPath();
  // Quitting: no longer listening, the settings not yet saved.
  first->StopListening();
  EXPECT_FALSE(QFile::exists(socketPath));
  EXPECT_EQ(LaterStart(20000,
                       [&first] {
                         std::this_thread::sleep_for(std::chrono::milliseconds(300));
                         first.reset();
                       })
                .start,
            Start::Run);
}

TEST_F(SingleInstanceTest, ASocketLeftByAKilledHolderIsReplaced) {
  QString socketPath;
  {
    SingleInstance probe(Data());
    ASSERT_EQ(probe.ClaimOrHandOver(), Start::Run);
    ASSERT_TRUE(probe.Listen([] {}));
    socketPath = probe.SocketPath();
  }
  // What a killed holder leaves: a socket file no one listens on.
  const int fd = BoundSocket(socketPath);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_TRUE(QFileInfo(socketPath).exists());

  SingleInstance next(Data());
  ASSERT_EQ(next.ClaimOrHandOver(), Start::Run);
  int shown = 0;
  ASSERT_TRUE(next.Listen([&shown] { ++shown; })) << next.Problem().toStdString();
  EXPECT_EQ(next.SocketPath(), socketPath);
  EXPECT_EQ(LaterStart(5000).start, Start::HandedOver);
  EXPECT_TRUE(TurnUntil([&] { return shown == 1; }));
}

TEST_F(SingleInstanceTest, TheSocketIsNamedAfterTheFolderWhateverItsSpelling) {
  QDir(mFolder.path()).mkpath("other");
  ASSERT_TRUE(QFile::link(Data(), mFolder.filePath("link")));
  const QString socket = SingleInstance::SocketName(Data());
  EXPECT_EQ(SingleInstance::SocketName(Data() + "/"), socket);
  EXPECT_EQ(SingleInstance::SocketName(mFolder.filePath("link")), socket);
  EXPECT_NE(SingleInstance::SocketName(mFolder.filePath("other")), socket);
}

// Whatever state XDG_RUNTIME_DIR is in, the holder listens where every later
// start looks, and a later start hands over. The socket stays in the runtime
// folder only when that is the user's own (made so when missing) and can
// hold it; else it goes to the private temporary folder, and a folder others
// can write is never used.
TEST_F(SingleInstanceTest, EveryRuntimeFolderLeadsTheLaterStartToTheHolder) {
  struct Case {
    const char* name;
    // Sets the runtime folder up; returns XDG_RUNTIME_DIR's value.
    std::function<QByteArray(const QString& folder)> make;
    bool inRuntime;
    // Runs once the holder listens (the folder made as the toolkit makes it).
    std::function<void(const QString& folder)> afterwards = {};
  };
  const auto own = [](const QString& folder, mode_t mode) {
    QDir().mkpath(folder);
    SetMode(folder, mode);
    return QFile::encodeName(folder);
  };
  const std::vector<Case> cases = {
      {"the user's own", [&](const QString& f) { return own(f, 0700); }, true},
      {"unset", [](const QString&) { return QByteArray(); }, false},
      {"relative", [](const QString&) { return QByteArray("relative/runtime"); }, false},
      {"missing", [](const QString& f) { return QFile::encodeName(f); }, true},
      {"missing with its parent", [](const QString& f) { return QFile::encodeName(f + "/under/runtime"); }, false,
       [&](const QString& f) { own(f + "/under/runtime", 0700); }},
      {"read-only", [&](const QString& f) { return own(f, 0500); }, false},
      {"open to everyone", [&](const QString& f) { return own(f, 0777); }, false},
      {"open to its group", [&](const QString& f) { return own(f, 0770); }, false},
      {"a link to the user's own",
       [&](const QString& f) {
         own(f + "-target", 0700);
         QFile::link(f + "-target", f);
         return QFile::encodeName(f);
       },
       false},
      {"too deep for a socket's address", [&](const QString& f) { return own(f + "/" + QString(100, 'r'), 0700); },
       false},
      {"holding something else at the socket's name",
       [&](const QString& f) {
         own(f, 0700);
         QDir(f).mkdir(SingleInstance::SocketName(Data()));
         return QFile::encodeName(f);
       },
       false},
      // The shape `su` leaves behind: the user before's folder.
      {"another user's",
       [&](const QString& f) {
         own(f, 0700);
         if (chown(QFile::encodeName(f).constData(), geteuid() + 4242, getegid()) != 0) return QByteArray();
         return QFile::encodeName(f);
       },
       false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = mFolder.filePath(QStringLiteral("case%1").arg(index++));
    const QByteArray runtime = c.make(folder);
    qputenv("XDG_RUNTIME_DIR", runtime);
    SingleInstance first(Data());
    ASSERT_EQ(first.ClaimOrHandOver(), Start::Run);
    int shown = 0;
    ASSERT_TRUE(first.Listen([&shown] { ++shown; })) << first.Problem().toStdString();
    const QString place = QFileInfo(first.SocketPath()).path();
    EXPECT_EQ(place, c.inRuntime ? QFile::decodeName(runtime) : Fallback());
    if (c.inRuntime) {
      EXPECT_EQ(ModeOf(place), 0700u);
    }
    if (c.afterwards) c.afterwards(folder);
    const Outcome later = LaterStart(5000);
    EXPECT_EQ(later.start, Start::HandedOver) << later.problem.toStdString();
    EXPECT_TRUE(TurnUntil([&] { return shown == 1; }));
  }
}

// With no folder fit for a socket, the holder runs without one and says
// why, and a later start ends saying why it could not reach it.
TEST_F(SingleInstanceTest, WithNoPlaceForTheSocketBothSayWhy) {
  SetMode(Runtime(), 0777);
  // A fallback folder someone else planted, open to all.
  ASSERT_TRUE(QDir().mkpath(Fallback()));
  SetMode(Fallback(), 0777);
  SingleInstance first(Data());
  ASSERT_EQ(first.ClaimOrHandOver(), Start::Run);
  EXPECT_FALSE(first.Listen([] {}));
  const QString reasons = "the runtime folder " + Runtime() + " is open to other users; the temporary folder " +
                          Fallback() + " is open to other users";
  EXPECT_EQ(first.Problem(), "no folder can hold its socket: " + reasons);
  const Outcome later = LaterStart(300);
  EXPECT_EQ(later.start, Start::NoAnswer);
  EXPECT_EQ(later.problem, reasons);
  EXPECT_EQ(ModeOf(Runtime()), 0777u) << "a folder of the user's own was changed";
}

// A flood of connections: each is answered, the window is shown only now
// and then, the window thread goes on with its other work meanwhile, and a
// real later start still hands over.
TEST_F(SingleInstanceTest, AFloodOfConnectionsIsAnsweredWithoutHoldingTheWindowThread) {
  SingleInstance first(Data());
  ASSERT_EQ(first.ClaimOrHandOver(), Start::Run);
  int shown = 0;
  // Showing and raising a window costs the window system a round trip or two.
  ASSERT_TRUE(first.Listen([&shown] {
    ++shown;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }));
  QElapsedTimer clock;
  clock.start();
  const sockaddr_un address = AddressOf(first.SocketPath());
  std::atomic<bool> stop = false;
  std::atomic<int> connections = 0;
  std::atomic<int> answered = 0;
  std::atomic<int> unanswered = 0;
  std::atomic<int> ended = 0;
  std::vector<std::thread> flood;
  for (int t = 0; t < 4; ++t) {
    // Half the clients read the answer; the others go at once.
    flood.emplace_back([&, reads = t % 2 == 0] {
      // A holder that never lets the window thread go would keep the test
      // from ever stopping the flood: it stops by itself at last.
      QElapsedTimer lasted;
      lasted.start();
      while (!stop && lasted.elapsed() < TestTiming::Scaled(20000)) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
          // The queue is full: the holder takes connections at its pace.
          close(fd);
          std::this_thread::yield();
          continue;
        }
        ++connections;
        if (reads) {
          fcntl(fd, F_SETFL, 0);
          char answer[16] = {};
          const ssize_t got = recv(fd, answer, sizeof(answer), MSG_WAITALL);
          const bool whole = got == ssize_t(std::strlen(SingleInstance::kAnswer)) &&
                             std::memcmp(answer, SingleInstance::kAnswer, std::size_t(got)) == 0;
          ++(whole ? answered : unanswered);
        }
        close(fd);
      }
      ++ended;
    });
  }
  // The window thread's other work: a timer that goes on firing while the
  // flood lasts.
  int ticks = 0;
  QTimer tick;
  tick.setInterval(10);
  QObject::connect(&tick, &QTimer::timeout, [&] { ticks += ended == 0 ? 1 : 0; });
  tick.start();
  // Waits for the counts, not for a time: a busy machine gets there later.
  const bool turned =
      TurnUntil([&] { return (ticks >= 100 && connections >= 5000 && answered > 1000) || ended > 0; }, 60000) &&
      ended == 0;
  const Outcome later = LaterStart(5000);
  stop = true;
  // A client may still wait for its answer, which this thread gives.
  EXPECT_TRUE(TurnUntil([&] { return ended == int(flood.size()); }));
  for (std::thread& thread : flood) thread.join();
  const qint64 elapsed = clock.elapsed();
  EXPECT_TRUE(turned) << ticks << " ticks, " << connections << " connections, " << answered << " answered";
  EXPECT_EQ(later.start, Start::HandedOver) << later.problem.toStdString();
  EXPECT_GT(answered, 1000);
  EXPECT_EQ(unanswered, 0);
  // One show for every request that came while it waited.
  EXPECT_GE(shown, 1);
  EXPECT_LE(shown, elapsed / SingleInstance::kShowGapMs + 2) << connections << " connections";
}

}  // namespace
