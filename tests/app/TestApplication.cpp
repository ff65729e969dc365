// The application core's tests run inside the real application object.
#include "app/App.h"
#include "tests/support/ShellTesting.h"

QApplication* CreateTestApplication(int& argc, char** argv) {
  auto* app = new App(argc, argv);
  app->SetVersionData();
  ShellTesting::OfflineUpdateChecks();
  return app;
}
