#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#ifdef MOSSGLINT_GUI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
#ifdef MOSSGLINT_GUI_TESTS
  TestEnvironment::PrepareProcess(true);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#else
  TestEnvironment::PrepareProcess(false);
#endif
  TestApplication app(argc, argv);
  TestEnvironment::PrepareApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
