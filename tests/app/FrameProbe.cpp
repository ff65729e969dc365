// Mossglint's real main window under a window manager (FramePlacement
// starts an X server and openbox for it), started from the settings the
// test left. Once the window manager has placed and decorated the window,
// the probe writes down where the window's frame stands, does what it was
// asked (maximise it, or bring it back from maximised), writes that down
// too and closes the window as a user does, which saves its frame.
//
// Usage: frame_probe RESULT [maximize|normal]. Writes RESULT as JSON.
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "tools/AllTools.h"
#include "tests/support/LibraryLeaks.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <tuple>

namespace {

// The window manager answers within a few frames on an idle machine; a
// loaded one may take seconds.
constexpr int kPoll = 100;
constexpr int kQuietPolls = 8;
constexpr int kGiveUp = 60000;

QJsonArray Rect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

bool Decorated(const MainWindow* window) { return window->frameGeometry() != window->geometry(); }

struct Probe {
  QString resultPath;
  QString action;
  QJsonObject result;

  // Runs `then` once `ready` holds and the window has kept its frame, size
  // and state for a while (or once waiting is pointless).
  static void WhenSettled(std::function<bool(MainWindow*)> ready, std::function<void()> then) {
    auto* timer = new QTimer(qApp);
    auto last = std::make_shared<std::tuple<QRect, QRect, int>>();
    auto quiet = std::make_shared<int>(0);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
      MainWindow* window = MainWindow::Existing();
      if (window == nullptr) return;
      const auto now = std::make_tuple(window->frameGeometry(), window->geometry(), int(window->windowState()));
      *quiet = now == *last ? *quiet + 1 : 0;
      *last = now;
      *waited += kPoll;
      if ((ready(window) && *quiet >= kQuietPolls) || *waited > kGiveUp) {
        timer->stop();
        timer->deleteLater();
        then();
      }
    });
    timer->start(kPoll);
  }

  void Note(const char* key) {
    MainWindow* window = MainWindow::Existing();
    result[key] = QJsonObject{{"frame", Rect(window->frameGeometry())},
                              {"window", Rect(window->geometry())},
                              {"available", Rect(window->screen()->availableGeometry())},
                              {"maximized", window->isMaximized()}};
  }

  void Start() {
    WhenSettled([](MainWindow* w) { return w->isVisible() && (w->isMaximized() || Decorated(w)); },
                [this] {
                  Note("start");
                  MainWindow* window = MainWindow::Existing();
                  if (action == "maximize") {
                    window->MenuItem("WindowMaximize")->trigger();
                    WhenSettled([](MainWindow* w) { return w->isMaximized(); }, [this] { Finish(); });
                  } else if (action == "normal") {
                    window->showNormal();
                    WhenSettled([](MainWindow* w) { return !w->isMaximized() && Decorated(w); }, [this] { Finish(); });
                  } else {
                    Finish();
                  }
                });
  }

  void Finish() {
    Note("end");
    QFile out(resultPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(result).toJson()) < 0)
      std::fprintf(stderr, "cannot write %s\n", qPrintable(resultPath));
    out.close();
    // As the user closes it: the window keeps its frame in the settings.
    MainWindow::Existing()->close();
    QCoreApplication::quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: frame_probe RESULT [maximize|normal]\n", stderr);
    return 2;
  }
  LibraryLeaks::LeaveOutAtExit();
  Probe probe;
  probe.resultPath = QString::fromLocal8Bit(argv[1]);
  if (argc > 2) probe.action = QString::fromLocal8Bit(argv[2]);
  return Startup::Run(argc, argv, AllTools(), [&probe] { probe.Start(); });
}
