#include "app/Startup.h"

#include "base/FileWriting.h"

#include "app/App.h"
#include "platform/FontSetup.h"
#include "platform/Guarded.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/SingleInstance.h"
#include "app/TextFiles.h"

#include <QEvent>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// The application's opening waits for the main window's first paint at most
// this long.
constexpr int kOpeningAtTheLatestMs = 1000;

// Calls the handler after the first paint of the watched window.
class FirstPaintWatcher : public QObject {
 public:
  FirstPaintWatcher(QObject* parent, std::function<void()> handler) : QObject(parent), mHandler(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && mHandler) {
      auto handler = std::move(mHandler);
      mHandler = nullptr;
      QTimer::singleShot(0, this, [handler] { handler(); });
    }
    return false;
  }

 private:
  std::function<void()> mHandler;
};

}  // namespace

namespace Startup {

int Run(int& argc, char** argv, std::vector<ToolRegistry::ToolFactory> tools, std::function<void()> firstPaint) {
  // A file-size limit on the process makes a save fail, not end the program.
  FileWriting::IgnoreFileSizeSignal();
  // One application per data folder, as a tray application behaves: a
  // second start shows the running one's window and ends, before it has
  // read (or could write) the settings, and before it reaches the display.
  SingleInstance instance(Settings::DataFolder());
  switch (instance.ClaimOrHandOver()) {
    case SingleInstance::Start::HandedOver:
      return 0;
    case SingleInstance::Start::NoAnswer:
      std::fprintf(stderr,
                   "Mossglint is already running with the data folder %s, but this start cannot reach it: %s.\n",
                   qPrintable(Settings::DataFolder()), qPrintable(instance.Problem()));
      return 1;
    case SingleInstance::Start::Run:
      break;
  }
  if (!instance.Problem().isEmpty())
    std::fprintf(stderr, "Mossglint cannot tell whether it runs twice: %s.\n", qPrintable(instance.Problem()));
  // Qt 6 follows high-resolution displays by itself, and the views follow
  // the desktop's light or dark palette (platform/Appearance.h).
  FontSetup::StartReading();
  TextFiles::_Initialize();
  ToolRegistry::SetToolTable(std::move(tools));

  App app(argc, argv);
  // However this returns, the font reader's thread has ended before the
  // application object goes.
  const auto finish = qScopeGuard(FontSetup::Finish);
  app.SetVersionData();
  MainMenuBar::Instance();
  app.InstallMenuHandlers();
  // Before the window and the socket: from then on, `kill` or a logout
  // quits as File > Quit does and leaves no socket behind.
  app.InstallEndRequestHandlers();

  // Once the event loop runs: the main window, then, once it has painted,
  // the application's opening (status item, Tools menu, update check). None
  // of the opening shows in the window's first picture, and the update
  // check's network set-up would only hold that picture up. A window that
  // does not paint soon (opened on a hidden desktop) does not hold the
  // opening up either.
  QTimer::singleShot(0, &app, [&app, &instance, firstPaint] {
    auto opened = std::make_shared<bool>(false);
    const auto open = [&app, opened] {
      if (*opened) return;
      *opened = true;
      Guarded::Run([&app] { app.Opening(); });
    };
    Guarded::Run([&firstPaint, &open] {
      FontSetup::WaitUntilRead();
      MainWindow* window = MainWindow::Instance();
      window->installEventFilter(new FirstPaintWatcher(window, [window, firstPaint, open] {
        if (firstPaint) firstPaint();
        // The tool's view, which the first picture leaves out, comes before
        // the application's opening.
        Guarded::Run([window] { window->FinishOpening(); });
        open();
      }));
    });
    // Later starts are answered once there is a window to show: the main
    // window, shown and raised, or made again when it was closed to the
    // status item.
    if (!instance.Listen([&app] { app.ActivateTool(QString()); }))
      std::fprintf(stderr, "Mossglint will not answer a second start (%s).\n", qPrintable(instance.Problem()));
    QTimer::singleShot(kOpeningAtTheLatestMs, &app, open);
  });
  const int status = app.exec();
  // A start from now on waits for the lock, which goes once the settings
  // are saved.
  instance.StopListening();
  app.Closing();
  return status;
}

}  // namespace Startup
