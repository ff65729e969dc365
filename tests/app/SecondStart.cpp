// A second start of the real application (the built program) while one
// runs with the same data folder: it hands over to the running one, which
// shows its window, and ends with code 0, so that only one process ever
// writes the settings. The running one is hand_over_probe (the application
// with a probe that closes its window and waits for it to come back) on the
// offscreen platform, under a Wayland compositor and under an X server with
// a window manager; the other cases start the program itself.
#include "tests/app/AppStarts.h"
#include "tests/app/ProbeSessions.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>

#include <functional>
#include <optional>
#include <vector>

namespace {

const QString kApp = QStringLiteral(MOSSGLINT_APP);
const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QFile::Permissions kEveryone = kOwnerOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

struct Platform {
  const char* name;
  // Null: offscreen.
  std::unique_ptr<Session> (*make)();
};

class HandOverTest : public testing::TestWithParam<Platform> {};

TEST_P(HandOverTest, ASecondStartBringsTheClosedWindowBackAndEndsWithoutTouchingTheSettings) {
  std::unique_ptr<Session> session = GetParam().make ? GetParam().make() : nullptr;
  // The window systems are installed with the build's packages: a machine
  // without them has not run this test, which is no pass.
  ASSERT_TRUE(!session || session->why.isEmpty()) << session->why.toStdString();
  AppHome home;
  QProcessEnvironment env = home.Environment();
  if (session) session->Enter(env);
  if (geteuid() == 0) env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");

  const QString result = QDir(home.Path()).filePath("result.json");
  const QString closed = QDir(home.Path()).filePath("closed");
  auto running = StartProgram(HAND_OVER_PROBE, {result, closed}, env);
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(closed) || !Running(*running); }, 120000))
      << "the probe's window did not close";
  ASSERT_TRUE(Running(*running)) << "the probe ended with its window";

  auto second = StartProgram(kApp, {}, env);
  ASSERT_TRUE(Ends(*second, 30000)) << "the second start did not end";
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);

  const bool finished = Ends(*running, 120000);
  KillProgram(*running);
  ASSERT_TRUE(finished) << "no window came back for the probe";
  EXPECT_EQ(running->exitCode(), 0);
  QFile file(result);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the probe wrote no result";
  const QJsonObject shown = QJsonDocument::fromJson(file.readAll()).object();
  EXPECT_TRUE(shown["visible"].toBool());
  EXPECT_FALSE(shown["minimized"].toBool());
  // The favourite the running application added is still there once it
  // has saved on quitting: the second start wrote nothing over it.
  EXPECT_EQ(home.ReadSettings()["favorites"].toString(), "Base64");
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, HandOverTest,
    testing::Values(Platform{"Offscreen", nullptr},
                    Platform{"Wayland", [] { return std::unique_ptr<Session>(new WaylandSession(1366, 768)); }},
                    Platform{"X11", [] { return std::unique_ptr<Session>(new X11Session(1366, 768)); }}),
    [](const testing::TestParamInfo<Platform>& info) { return std::string(info.param.name); });

// Several starts at once leave exactly one application, whichever wins;
// every other start ends with code 0. The winner is then killed, which
// leaves its socket behind: the next round starts over that stale socket,
// and a later single start still reaches the new winner.
TEST(SecondStartTest, OfSeveralStartsAtOnceOneRunsEvenOverAKilledOnesSocket) {
  AppHome home;
  const QProcessEnvironment env = home.Environment();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    if (round > 0) {
      ASSERT_EQ(Sockets(home.Runtime()).size(), 1) << "the killed application left no socket";
    }
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 3; ++i) starts.push_back(StartProgram(kApp, {}, env));
    const auto ended = [&starts] {
      int count = 0;
      for (const auto& start : starts) count += Running(*start) ? 0 : 1;
      return count;
    };
    ASSERT_TRUE(WaitUntil([&] { return ended() >= 2; }, 60000)) << "more than one start kept running";
    QProcess* winner = nullptr;
    for (const auto& start : starts) {
      if (Running(*start)) {
        winner = start.get();
        continue;
      }
      EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(start->exitCode(), 0);
    }
    ASSERT_NE(winner, nullptr) << "every start ended";

    auto later = StartProgram(kApp, {}, env);
    EXPECT_TRUE(Ends(*later, 30000));
    EXPECT_EQ(later->exitCode(), 0);
    EXPECT_TRUE(Running(*winner));
    KillProgram(*winner);
  }
}

// The running application is found by its data folder: another folder is
// another application, even with the same runtime folder.
TEST(SecondStartTest, AnotherDataFolderRunsAnApplicationOfItsOwn) {
  AppHome home;
  QProcessEnvironment env = home.Environment();
  auto first = StartProgram(kApp, {}, env);
  ASSERT_TRUE(WaitUntil([&] { return Sockets(home.Runtime()).size() == 1; }, 60000));
  env.insert("XDG_DATA_HOME", QDir(home.Path()).filePath("other"));
  auto second = StartProgram(kApp, {}, env);
  EXPECT_TRUE(WaitUntil([&] { return Sockets(home.Runtime()).size() == 2 || !Running(*second); }, 60000));
  EXPECT_TRUE(Running(*second)) << "the start with another data folder handed over";
  EXPECT_TRUE(Running(*first));
  KillProgram(*second);
  KillProgram(*first);
}

// Whatever state XDG_RUNTIME_DIR is in, the running application listens
// where a second start looks, and the second start hands over: in the
// runtime folder when it is the user's own (made so when missing), else in
// the private temporary folder.
TEST(SecondStartTest, EveryRuntimeFolderLeadsASecondStartToTheRunningOne) {
  struct Case {
    const char* name;
    // Sets the runtime folder up under `home`; returns XDG_RUNTIME_DIR's
    // value, or nothing for none.
    std::function<std::optional<QString>(const QString& folder)> make;
    bool inRuntime;
  };
  const auto own = [](const QString& folder, QFile::Permissions mode) {
    QDir().mkpath(folder);
    QFile::setPermissions(folder, mode);
    return std::optional<QString>(folder);
  };
  const std::vector<Case> cases = {
      {"unset", [](const QString&) { return std::optional<QString>(); }, false},
      {"relative", [](const QString&) { return std::optional<QString>("relative/runtime"); }, false},
      {"missing", [](const QString& f) { return std::optional<QString>(f); }, true},
      {"read-only", [&](const QString& f) { return own(f, QFile::ReadOwner | QFile::ExeOwner); }, false},
      {"open to everyone", [&](const QString& f) { return own(f, kEveryone); }, false},
      {"a link to an open folder",
       [&](const QString& f) {
         own(f + "-target", kEveryone);
         QFile::link(f + "-target", f);
         return std::optional<QString>(f);
       },
       false},
      // What `su` leaves behind: the user before's folder.
      {"another user's",
       [&](const QString& f) {
         own(f, kOwnerOnly);
         if (chown(QFile::encodeName(f).constData(), geteuid() + 4242, getegid()) != 0) return std::optional<QString>();
         return std::optional<QString>(f);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppHome home;
    QProcessEnvironment env = home.Environment();
    const std::optional<QString> runtime = c.make(QDir(home.Path()).filePath("state"));
    if (runtime)
      env.insert("XDG_RUNTIME_DIR", *runtime);
    else
      env.remove("XDG_RUNTIME_DIR");
    const QString privateFolder = QDir(home.Path()).filePath(QStringLiteral("tmp/mossglint-%1").arg(geteuid()));
    const QString expected = c.inRuntime ? *runtime : privateFolder;
    auto first = StartProgram(kApp, {}, env);
    ASSERT_TRUE(WaitUntil([&] { return Sockets(expected).size() == 1 || !Running(*first); }, 60000))
        << "the application listens nowhere to be found";
    ASSERT_TRUE(Running(*first));
    auto second = StartProgram(kApp, {}, env);
    EXPECT_TRUE(Ends(*second, 30000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(Running(*first));
    KillProgram(*first);
  }
}

// Without a runtime folder the socket is in the private temporary folder;
// with a TMPDIR that is missing or relative, that is the one under /tmp, so
// starts from different working folders still find each other.
TEST(SecondStartTest, AnUnusableTmpdirFallsBackToTheSameFolderFromAnyWorkingFolder) {
  const QString fallback = QStringLiteral("/tmp/mossglint-%1").arg(geteuid());
  for (const char* tmpdir : {"missing", "relative"}) {
    SCOPED_TRACE(tmpdir);
    AppHome home;
    QProcessEnvironment env = home.Environment();
    env.remove("XDG_RUNTIME_DIR");
    const QDir dir(home.Path());
    dir.mkpath("here/tmp");
    dir.mkpath("there/tmp");
    env.insert("TMPDIR", QString(tmpdir) == "missing" ? dir.filePath("no/such/folder") : QStringLiteral("tmp"));
    const QStringList before = Sockets(fallback);
    auto first = StartProgram(kApp, {}, env, dir.filePath("here"));
    ASSERT_TRUE(WaitUntil([&] { return Sockets(fallback).size() > before.size() || !Running(*first); }, 60000))
        << "the application listens elsewhere";
    ASSERT_TRUE(Running(*first));
    EXPECT_TRUE(Sockets(dir.filePath("here/tmp")).isEmpty());
    auto second = StartProgram(kApp, {}, env, dir.filePath("there"));
    EXPECT_TRUE(Ends(*second, 30000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(Running(*first));
    KillProgram(*first);
  }
}

// With no folder fit for a socket, a second start cannot hand over: it ends
// with code 1 and says why in its own words.
TEST(SecondStartTest, ASecondStartThatCannotHandOverSaysWhy) {
  AppHome home;
  const QProcessEnvironment env = home.Environment();
  QFile::setPermissions(home.Runtime(), kEveryone);
  // A private folder someone planted, open to all.
  const QString planted = QDir(home.Path()).filePath(QStringLiteral("tmp/mossglint-%1").arg(geteuid()));
  QDir().mkpath(planted);
  QFile::setPermissions(planted, kEveryone);
  QProcess first;
  first.setProcessChannelMode(QProcess::MergedChannels);
  first.setProcessEnvironment(env);
  first.start(kApp, {});
  // The running one says so in its own output once its window is up.
  QString firstSaid;
  ASSERT_TRUE(WaitUntil(
      [&] {
        first.waitForReadyRead(10);
        firstSaid += QString::fromLocal8Bit(first.readAll());
        return firstSaid.contains("Mossglint will not answer a second start (no folder can hold its socket: ") ||
               !Running(first);
      },
      60000));
  ASSERT_TRUE(Running(first)) << firstSaid.toStdString();

  QProcess second;
  second.setProcessChannelMode(QProcess::MergedChannels);
  second.setProcessEnvironment(env);
  second.start(kApp, {});
  EXPECT_TRUE(Ends(second, 60000));
  EXPECT_EQ(second.exitCode(), 1);
  const QString said = QString::fromLocal8Bit(second.readAll());
  EXPECT_TRUE(said.contains("Mossglint is already running with the data folder ")) << said.toStdString();
  EXPECT_TRUE(said.contains("the runtime folder " + home.Runtime() + " is open to other users")) << said.toStdString();
  EXPECT_TRUE(said.contains("the temporary folder " + planted + " is open to other users")) << said.toStdString();
  EXPECT_TRUE(Running(first));
  KillProgram(first);
}

}  // namespace
