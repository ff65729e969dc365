// Mossglint's real application as the one that runs when a second start
// comes: once its window is up it adds a favourite, closes its window as the
// user closes it to the status item (the test's desktops have no tray, so
// the probe keeps the application running itself) and says so by making the
// file CLOSED. It then waits for a second start to bring a window back,
// writes down that window's state, and quits as the user quits, which saves
// the settings.
//
// Usage: hand_over_probe RESULT CLOSED. Writes RESULT as JSON.
#include "app/Favorites.h"
#include "app/MainWindow.h"
#include "app/Shell.h"
#include "app/Startup.h"
#include "tools/AllTools.h"
#include "tests/app/ProbeResult.h"
#include "tests/app/WhenSettled.h"
#include "tests/support/LibraryLeaks.h"

#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Runs `then` once `done` holds, looking every 50 ms.
void WhenTrue(std::function<bool()> done, std::function<void()> then) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, done, then] {
    if (!done()) return;
    timer->stop();
    timer->deleteLater();
    then();
  });
  timer->start(50);
}

struct Probe {
  QString resultPath;
  QString closedPath;

  void Start() {
    WhenSettled([](MainWindow* w) { return w->isVisible(); },
                [this] {
                  QApplication::setQuitOnLastWindowClosed(false);
                  Favorites::SetFavorite("Base64", true);
                  QPointer<MainWindow> closing = MainWindow::Existing();
                  closing->close();
                  WhenTrue([closing] { return closing.isNull(); }, [this] { Closed(); });
                });
  }

  void Closed() {
    QFile closed(closedPath);
    if (!closed.open(QIODevice::WriteOnly)) std::fprintf(stderr, "cannot write %s\n", qPrintable(closedPath));
    closed.close();
    // WhenSettled gives up after a minute and reports what it finds.
    WhenTrue([] { return MainWindow::Existing() != nullptr; },
             [this] { WhenSettled([](MainWindow* w) { return w->isVisible(); }, [this] { Finish(); }); });
  }

  void Finish() {
    MainWindow* window = MainWindow::Existing();
    WriteProbeResult(resultPath, QJsonObject{{"visible", window->isVisible()},
                                             {"minimized", window->isMinimized()},
                                             {"active", window->isActiveWindow()},
                                             {"tool", window->CurrentToolName()}});
    Shell::Instance()->Quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: hand_over_probe RESULT CLOSED\n", stderr);
    return 2;
  }
  LibraryLeaks::LeaveOutAtExit();
  Probe probe;
  probe.resultPath = QString::fromLocal8Bit(argv[1]);
  probe.closedPath = QString::fromLocal8Bit(argv[2]);
  return Startup::Run(argc, argv, AllTools(), [&probe] { probe.Start(); });
}
