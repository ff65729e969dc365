// The real application asked to end by a signal, as `kill`, a service
// manager or a logout (SIGTERM), Ctrl+C in its terminal (SIGINT) and a
// closed terminal (SIGHUP) ask: it quits as File > Quit does, with code 0,
// its window's frame saved and its socket gone; also while a question waits
// in a modal loop, once the web engine runs, and when SIGHUP or SIGTERM comes
// twice at once (a closed terminal sends SIGHUP twice). A signal that was
// ignored when it started (nohup) stays ignored.
#include "tests/app/AppStarts.h"
#include "tests/support/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include <signal.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// In the started program, before it runs: the quit signals as a login
// session gives them (handled by default, not blocked), whatever the test
// runner's are, then `ignored` ignored.
void QuitSignalsAsAtLogin(int ignored) {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kQuitSignals) {
    std::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
    sigaddset(&set, signal);
  }
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// A mask of signals from /proc/PID/status ("SigIgn", "SigCgt").
quint64 SignalMask(qint64 pid, const QByteArray& field) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field + ':')) return line.mid(field.size() + 1).trimmed().toULongLong(nullptr, 16);
  return 0;
}

bool InMask(quint64 mask, int signal) { return (mask >> (signal - 1)) & 1; }

// Whether a process runs whose parent is `pid` (the web engine's zygote).
bool HasChild(qint64 pid) {
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile stat("/proc/" + entry + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // pid (name) state ppid ...: the name may hold spaces, the last ')' ends it.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() >= 2 && fields[1].toLongLong() == pid) return true;
  }
  return false;
}

enum class Showing { Window, Question, Preview };

struct Case {
  const char* name;
  int signal;
  Showing showing;
  // How many times the signal is sent, back to back.
  int times = 1;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class QuitBySignalTest : public testing::TestWithParam<Case> {};

TEST_P(QuitBySignalTest, QuitsAsTheMenuDoes) {
  const Case& c = GetParam();
#ifdef MOSSGLINT_TSAN
  // The checker does not see the web engine's own locks, and reports its
  // threads as they end with the engine.
  if (c.showing == Showing::Preview) GTEST_SKIP() << "the web engine's threads are not checked";
#endif
  AppHome home;
  QProcessEnvironment env = home.Environment();
  if (geteuid() == 0) env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (c.showing == Showing::Preview)
    home.WriteSettings(QJsonObject{{"updateCheckEnabled", 0}, {"lastTool", "Markdown Preview"}});
  const QString shown = QDir(home.Path()).filePath("shown");
  const auto setUp = [] { QuitSignalsAsAtLogin(0); };
  // The real program, or, where it loads the web engine or waits with a
  // question, the same application with the libraries' leaks left out of a
  // sanitizer build's check.
  std::unique_ptr<QProcess> app;
  switch (c.showing) {
    case Showing::Window:
      app = StartProgram(QStringLiteral(MOSSGLINT_APP), {}, env, {}, setUp);
      break;
    case Showing::Question:
      app = StartProgram(QUIT_PROBE, {shown}, env, {}, setUp);
      break;
    case Showing::Preview:
      app = StartProgram(QUIT_PROBE, {}, env, {}, setUp);
      break;
  }
  const qint64 pid = app->processId();
  // Up: listening for later starts, and showing what the case asks for.
  const auto up = [&] {
    if (Sockets(home.Runtime()).size() != 1) return false;
    switch (c.showing) {
      case Showing::Window:
        return true;
      case Showing::Question:
        return QFileInfo::exists(shown);
      case Showing::Preview:
        return HasChild(pid);
    }
    return false;
  };
  ASSERT_TRUE(WaitUntil([&] { return up() || !Running(*app); }, 60000) && Running(*app))
      << "the application did not come up, code " << app->exitCode();
  EXPECT_TRUE(InMask(SignalMask(pid, "SigCgt"), c.signal)) << "the application does not answer the signal";

  for (int i = 0; i < c.times; ++i) {
    ASSERT_EQ(kill(pid_t(pid), c.signal), 0);
    // The same signal sent while one is still pending merges with it: the
    // next goes once this one has reached a thread, as a terminal's second
    // SIGHUP comes a moment after its first, while the quit is under way.
    if (i + 1 == c.times) break;
    QElapsedTimer waited;
    waited.start();
    while (InMask(SignalMask(pid, "ShdPnd"), c.signal)) ASSERT_LT(waited.elapsed(), 5000) << "the signal was not taken";
  }
  const bool ended = Ends(*app, 60000);
  KillProgram(*app);
  ASSERT_TRUE(ended) << "the application went on running";
  EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app->exitCode(), 0);
  // The settings had no frame: the window stored its own as it closed.
  const QJsonObject settings = home.ReadSettings();
  EXPECT_GT(settings["windowWidth"].toInt(), 0) << QJsonDocument(settings).toJson().toStdString();
  EXPECT_GT(settings["windowHeight"].toInt(), 0);
  EXPECT_EQ(Sockets(home.Runtime()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitBySignalTest,
                         testing::Values(Case{"Term", SIGTERM, Showing::Window}, Case{"Int", SIGINT, Showing::Window},
                                         Case{"Hup", SIGHUP, Showing::Window},
                                         Case{"HupTwice", SIGHUP, Showing::Window, 2},
                                         Case{"TermTwice", SIGTERM, Showing::Window, 2},
                                         Case{"TermWithAQuestionWaiting", SIGTERM, Showing::Question},
                                         Case{"TermWithTheWebEngineRunning", SIGTERM, Showing::Preview}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Started with SIGHUP ignored, as `nohup` starts it, the application goes
// on running when its terminal closes, and still quits on SIGTERM.
TEST(QuitBySignalIgnoredTest, ASignalIgnoredAtStartStaysIgnored) {
  AppHome home;
  auto app =
      StartProgram(QStringLiteral(MOSSGLINT_APP), {}, home.Environment(), {}, [] { QuitSignalsAsAtLogin(SIGHUP); });
  const qint64 pid = app->processId();
  ASSERT_TRUE(WaitUntil([&] { return Sockets(home.Runtime()).size() == 1 || !Running(*app); }, 60000));
  ASSERT_TRUE(Running(*app));
  EXPECT_TRUE(InMask(SignalMask(pid, "SigIgn"), SIGHUP));
  EXPECT_TRUE(InMask(SignalMask(pid, "SigCgt"), SIGTERM));

  ASSERT_EQ(kill(pid_t(pid), SIGHUP), 0);
  // Nothing is to happen: this wait is not scaled.
  QThread::msleep(1000);
  EXPECT_TRUE(Running(*app)) << "SIGHUP ended the application, code " << app->exitCode();

  ASSERT_EQ(kill(pid_t(pid), SIGTERM), 0);
  const bool ended = Ends(*app, 60000);
  KillProgram(*app);
  ASSERT_TRUE(ended);
  EXPECT_EQ(app->exitCode(), 0);
  EXPECT_EQ(Sockets(home.Runtime()), QStringList());
}

}  // namespace
