// The sanitizer checks must see what they claim to see. Each test here makes
// the fault its sanitizer is there for, in code of our own reached from Qt's
// event dispatch (so a suppression that names a whole Qt library would hide
// it), and passes only when the sanitizer reports it. In a build without
// that sanitizer the test is skipped; the wait factor is tested everywhere.

#include "tests/support/SanitizerBuild.h"
#include "tests/support/WaitScale.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <thread>

#ifdef MOSSGLINT_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Written by a slot and by the thread the slot starts, with nothing between
// (volatile only so that the compiler keeps both writes).
[[maybe_unused]] volatile int gShared = 0;

// Runs `slot` from the event loop, as a timer's handler runs.
template <typename Slot>
void RunFromEventLoop(Slot slot) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    slot();
    loop.quit();
  });
  loop.exec();
}

[[maybe_unused]] bool FailedExit(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }

#ifdef MOSSGLINT_ASAN
// Made and lost in a frame of its own, so no stack slot still points to it
// when the leak check runs.
__attribute__((noinline)) void LoseAnAllocation() {
  char* volatile lost = new char[4242];
  std::memset(lost, 'x', 4242);
  lost = nullptr;
}
#endif

TEST(SanitizerChecks, ARaceBetweenASlotAndItsThreadIsReported) {
#ifndef MOSSGLINT_TSAN
  GTEST_SKIP() << "only a ThreadSanitizer build sees races";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RunFromEventLoop([] {
          std::thread other([] { gShared = 1; });
          gShared = 2;
          other.join();
        });
        std::exit(0);
      },
      FailedExit, "ThreadSanitizer: data race.*gShared");
#endif
}

TEST(SanitizerChecks, ALeakFromASlotIsReported) {
#ifndef MOSSGLINT_ASAN
  GTEST_SKIP() << "only an AddressSanitizer build checks for leaks";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RunFromEventLoop([] { LoseAnAllocation(); });
        __lsan_do_leak_check();
        std::_Exit(0);
      },
      FailedExit, "LeakSanitizer: detected memory leaks.*LoseAnAllocation");
#endif
}

TEST(SanitizerChecks, WaitsScaleByTheFactorSet) {
  const bool wasSet = qEnvironmentVariableIsSet("MOSSGLINT_WAIT_FACTOR");
  const QByteArray saved = qgetenv("MOSSGLINT_WAIT_FACTOR");
  const struct {
    const char* set;
    int factor;
  } cases[] = {{"3", 3},
               {"1", 1},
               {"0", TestTiming::kBuildFactor},
               {"-2", TestTiming::kBuildFactor},
               {"x", TestTiming::kBuildFactor},
               {"", TestTiming::kBuildFactor}};
  for (const auto& c : cases) {
    qputenv("MOSSGLINT_WAIT_FACTOR", c.set);
    EXPECT_EQ(TestTiming::WaitFactor(), c.factor) << c.set;
    EXPECT_EQ(TestTiming::Scaled(250), 250 * c.factor) << c.set;
  }
  if (wasSet)
    qputenv("MOSSGLINT_WAIT_FACTOR", saved);
  else
    qunsetenv("MOSSGLINT_WAIT_FACTOR");
#if defined(MOSSGLINT_TSAN) || defined(MOSSGLINT_ASAN)
  EXPECT_GT(TestTiming::kBuildFactor, 1);
#else
  EXPECT_EQ(TestTiming::kBuildFactor, 1);
#endif
}

}  // namespace
