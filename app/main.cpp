#include "app/App.h"
#include "app/Guarded.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/TextFiles.h"
#include "app/ToolRegistry.h"
#include "tools/AllTools.h"

#include <QTimer>

int main(int argc, char** argv) {
  // Qt 6 follows high-resolution displays by itself, and the views follow
  // the desktop's light or dark palette (app/platform/Appearance.h).
  TextFiles::_Initialize();
  ToolRegistry::SetToolTable(AllTools());

  App app(argc, argv);
  app.SetVersionData();
  MainMenuBar::Instance();
  app.InstallMenuHandlers();

  // Once the event loop runs: the main window, then the application's opening.
  QTimer::singleShot(0, &app, [&app] {
    Guarded::Run([] { MainWindow::Instance(); });
    Guarded::Run([&app] { app.Opening(); });
  });
  const int status = app.exec();
  app.Closing();
  return status;
}
