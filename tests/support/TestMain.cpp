#include "tests/support/LibraryLeaks.h"
#include "tests/support/StartedProcesses.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

#ifdef MOSSGLINT_GUI_TESTS
#include "platform/FontRule.h"

#include <QApplication>
using TestApplication = QApplication;

// A GUI test program may make its own application object (the application
// core's tests make the real one) by defining this; the others get a plain
// QApplication.
QApplication* CreateTestApplication(int& argc, char** argv) __attribute__((weak));
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
  LibraryLeaks::LeaveOutAtExit();
#ifdef MOSSGLINT_GUI_TESTS
  TestEnvironment::PrepareProcess(true);
#else
  TestEnvironment::PrepareProcess(false);
#endif
#ifdef MOSSGLINT_GUI_TESTS
  std::unique_ptr<TestApplication> app(CreateTestApplication != nullptr ? CreateTestApplication(argc, argv)
                                                                        : new TestApplication(argc, argv));
  // Views are judged in the font the application gives them, not the
  // platform's default.
  FontRule::HoldSystemFont();
#else
  auto app = std::make_unique<TestApplication>(argc, argv);
#endif
  TestEnvironment::PrepareApplication();
  ::testing::InitGoogleTest(&argc, argv);
  StartedProcesses::GuardThreadChecks();
  const int status = RUN_ALL_TESTS();
  return status;
}
