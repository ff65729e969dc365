#include "app/Startup.h"

#include "app/App.h"
#include "app/Guarded.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/TextFiles.h"

#include <QEvent>
#include <QTimer>

namespace {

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
  // Qt 6 follows high-resolution displays by itself, and the views follow
  // the desktop's light or dark palette (app/platform/Appearance.h).
  TextFiles::_Initialize();
  ToolRegistry::SetToolTable(std::move(tools));
  // The web views of the previews share their GPU context with the widgets;
  // the web engine needs this set before the application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

  App app(argc, argv);
  app.SetVersionData();
  MainMenuBar::Instance();
  app.InstallMenuHandlers();

  // Once the event loop runs: the main window, then the application's opening.
  QTimer::singleShot(0, &app, [&app, firstPaint] {
    Guarded::Run([&firstPaint] {
      MainWindow* window = MainWindow::Instance();
      if (firstPaint) window->installEventFilter(new FirstPaintWatcher(window, firstPaint));
    });
    Guarded::Run([&app] { app.Opening(); });
  });
  const int status = app.exec();
  app.Closing();
  return status;
}

}  // namespace Startup
