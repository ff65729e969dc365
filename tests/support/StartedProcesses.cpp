#include "tests/support/StartedProcesses.h"

#include "tests/support/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

namespace StartedProcesses {

bool Any() {
  // A child that was waited for leaves its peak memory in the children's
  // usage; one still running, or ended and not yet waited for, is found
  // without reaping it. __WALL: a child that signals its end other than by
  // SIGCHLD counts too.
  rusage children{};
  if (getrusage(RUSAGE_CHILDREN, &children) == 0 && children.ru_maxrss > 0) return true;
  siginfo_t info{};
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT | __WALL) == 0;
}

namespace {

[[maybe_unused]] void Stop(const std::string& where) {
  std::fflush(stdout);
  std::fprintf(stderr,
               "\n%s started a process. Under ThreadSanitizer the rest of this program's checks would be "
               "worthless after it: list the test in MOSSGLINT_PROCESS_TESTS (cmake/Mossglint.cmake), "
               "whose tests run apart.\n",
               where.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

[[maybe_unused]] std::string Name(const testing::TestInfo& test) {
  return std::string(test.test_suite_name()) + "." + test.name();
}

class Guard : public testing::EmptyTestEventListener {
  void OnTestProgramStart(const testing::UnitTest&) override {
    if (Any()) Stop("The test program's set-up");
  }
  // A test suite's own set-up runs before its first test starts.
  void OnTestStart(const testing::TestInfo& test) override {
    if (Any()) Stop("The set-up before " + Name(test));
  }
  void OnTestEnd(const testing::TestInfo& test) override {
    if (Any()) Stop(Name(test));
  }
};

}  // namespace

void GuardThreadChecks() {
#ifdef MOSSGLINT_TSAN
  if (qEnvironmentVariableIntValue("MOSSGLINT_TEST_STARTS_PROCESSES") == 1) return;
  testing::UnitTest::GetInstance()->listeners().Append(new Guard);
#endif
}

}  // namespace StartedProcesses
