// A started process is seen while it runs and after it ended, and none is
// seen before: each case in a fresh process (a death test's), whose first
// child is the one the case starts.
#include "tests/support/StartedProcesses.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace {

TEST(StartedProcessesTest, AChildIsSeenRunningAndEnded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const bool waitForEnd : {false, true}) {
    EXPECT_EXIT(
        {
          const bool before = StartedProcesses::Any();
          QProcess child;
          child.start("sleep", {waitForEnd ? "0" : "30"});
          child.waitForStarted();
          if (waitForEnd) child.waitForFinished();
          const bool after = StartedProcesses::Any();
          child.kill();
          child.waitForFinished();
          std::fprintf(stderr, "before %d after %d\n", before, after);
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), "before 0 after 1")
        << (waitForEnd ? "ended" : "running");
  }
}

}  // namespace
