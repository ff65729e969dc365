#include "app/Startup.h"

#include "base/FileWriting.h"

#include "app/App.h"
#include "platform/FontSetup.h"
#include "platform/Guarded.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/TextFiles.h"

#include <QEvent>
#include <QScopeGuard>
#include <QTimer>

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

  // Once the event loop runs: the main window, then, once it has painted,
  // the application's opening (status item, Tools menu, update check). None
  // of the opening shows in the window's first picture, and the update
  // check's network set-up would only hold that picture up. A window that
  // does not paint soon (opened on a hidden desktop) does not hold the
  // opening up either.
  QTimer::singleShot(0, &app, [&app, firstPaint] {
    auto opened = std::make_shared<bool>(false);
    const auto open = [&app, opened] {
      if (*opened) return;
      *opened = true;
      Guarded::Run([&app] { app.Opening(); });
    };
    Guarded::Run([&firstPaint, &open] {
      FontSetup::WaitUntilRead();
      MainWindow* window = MainWindow::Instance();
      window->installEventFilter(new FirstPaintWatcher(window, [firstPaint, open] {
        if (firstPaint) firstPaint();
        open();
      }));
    });
    QTimer::singleShot(kOpeningAtTheLatestMs, &app, open);
  });
  const int status = app.exec();
  app.Closing();
  return status;
}

}  // namespace Startup
