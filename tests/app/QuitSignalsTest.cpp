#include "app/QuitSignals.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <csignal>
#include <cstring>

#include <signal.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

struct sigaction Handling(int signal) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now;
}

bool Default(int signal) { return Handling(signal).sa_handler == SIG_DFL; }
bool Ignored(int signal) { return Handling(signal).sa_handler == SIG_IGN; }

extern "C" void EarlierHandler(int) {}

// Puts the handling the test process had back when a test ends.
class QuitSignalsTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const int signal : kQuitSignals) mSaved[signal] = Handling(signal);
  }
  void TearDown() override {
    for (const int signal : kQuitSignals) sigaction(signal, &mSaved[signal], nullptr);
  }

  struct sigaction mSaved[NSIG] {};
};

// Each signal quits once, from the event loop. SIGTERM and SIGHUP stay
// answered, so the same signal again (before or after the quit ran) quits no
// more and leaves the process be; after a SIGINT the next one is the
// system's (it ends the process at once), the others are still answered.
TEST_F(QuitSignalsTest, EachSignalQuitsOnceAndOnlyASecondSigintEndsTheProcess) {
  for (const int received : kQuitSignals) {
    SCOPED_TRACE(strsignal(received));
    for (const int signal : kQuitSignals) std::signal(signal, SIG_DFL);
    int quits = 0;
    QuitSignals answering([&quits] { ++quits; });
    ASSERT_EQ(answering.Problem(), QString());
    EXPECT_EQ(answering.Handled(), (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
    for (const int signal : kQuitSignals) EXPECT_FALSE(Default(signal));

    ASSERT_EQ(raise(received), 0);
    // Nothing runs inside the handler; the event loop calls quit.
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits > 0; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(quits, 1);
    for (const int signal : kQuitSignals)
      EXPECT_EQ(Default(signal), signal == received && signal == SIGINT) << strsignal(signal);
    if (received == SIGINT) continue;
    // Had the default come back, this would end the test program.
    ASSERT_EQ(raise(received), 0);
    ASSERT_EQ(raise(received), 0);
    QTest::qWait(100);
    EXPECT_EQ(quits, 1);
  }
}

// Signals that come together, before the loop turns, quit once, as a
// closed terminal's two SIGHUPs do.
TEST_F(QuitSignalsTest, SignalsThatComeTogetherQuitOnce) {
  const std::vector<int> bursts[] = {{SIGTERM, SIGHUP}, {SIGHUP, SIGHUP}, {SIGTERM, SIGTERM}, {SIGHUP, SIGINT}};
  for (const std::vector<int>& burst : bursts) {
    SCOPED_TRACE(strsignal(burst.front()));
    for (const int signal : kQuitSignals) std::signal(signal, SIG_DFL);
    int quits = 0;
    QuitSignals answering([&quits] { ++quits; });
    for (const int signal : burst) ASSERT_EQ(raise(signal), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits > 0; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(quits, 1);
  }
}

// A signal ignored when the object is made (nohup) stays ignored; going,
// the object puts back the handling there was before.
TEST_F(QuitSignalsTest, IgnoredSignalsStayIgnoredAndEarlierHandlingComesBack) {
  std::signal(SIGTERM, EarlierHandler);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGHUP, SIG_IGN);
  int quits = 0;
  {
    QuitSignals answering([&quits] { ++quits; });
    EXPECT_EQ(answering.Handled(), (std::vector<int>{SIGTERM, SIGINT}));
    EXPECT_TRUE(Ignored(SIGHUP));
    ASSERT_EQ(raise(SIGHUP), 0);
    QTest::qWait(100);
    EXPECT_EQ(quits, 0);
  }
  EXPECT_EQ(Handling(SIGTERM).sa_handler, EarlierHandler);
  EXPECT_TRUE(Default(SIGINT));
  EXPECT_TRUE(Ignored(SIGHUP));

  // A signal that came as the last object went does not reach the next.
  {
    QuitSignals first([&quits] { ++quits; });
    ASSERT_EQ(raise(SIGINT), 0);
  }
  QuitSignals next([&quits] { ++quits; });
  QTest::qWait(100);
  EXPECT_EQ(quits, 0);
}

}  // namespace
