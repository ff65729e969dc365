// Mossglint's real main window under a window manager (FramePlacement
// starts an X server and openbox for it), started from the settings the
// test left. Once the window manager has placed and decorated the window
// and the window has moved its frame into place, the probe writes down
// where the window's frame stands, does what it was asked (maximise it, or
// bring it back from maximised, both through Window > Maximize), writes
// that down too and closes the window as a user does, which saves its
// frame.
//
// Usage: frame_probe RESULT [maximize|normal]. Writes RESULT as JSON.
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "tools/AllTools.h"
#include "tests/app/WhenSettled.h"
#include "tests/app/ProbeResult.h"
#include "tests/support/LibraryLeaks.h"

#include <QAction>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>

#include <cstdio>

namespace {

QJsonArray Rect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

bool Decorated(const MainWindow* window) { return window->frameGeometry() != window->geometry(); }

// A normal window stands where it goes once the window manager has
// decorated it and the window has moved its frame into place.
bool Placed(const MainWindow* window) { return Decorated(window) && !window->PlacingFrame(); }

struct Probe {
  QString resultPath;
  QString action;
  QJsonObject result;

  void Note(const char* key) {
    MainWindow* window = MainWindow::Existing();
    result[key] = QJsonObject{{"frame", Rect(window->frameGeometry())},
                              {"window", Rect(window->geometry())},
                              {"available", Rect(window->screen()->availableGeometry())},
                              {"maximized", window->isMaximized()},
                              {"maximizeChecked", window->MenuItem("WindowMaximize")->isChecked()}};
  }

  void Start() {
    WhenSettled([](MainWindow* w) { return w->isVisible() && (w->isMaximized() || Placed(w)); },
                [this] {
                  Note("start");
                  MainWindow* window = MainWindow::Existing();
                  if (action == "maximize") {
                    window->MenuItem("WindowMaximize")->trigger();
                    WhenSettled([](MainWindow* w) { return w->isMaximized(); }, [this] { Finish(); });
                  } else if (action == "normal") {
                    // Maximize on a maximised window restores it.
                    window->MenuItem("WindowMaximize")->trigger();
                    WhenSettled([](MainWindow* w) { return !w->isMaximized() && Placed(w); }, [this] { Finish(); });
                  } else {
                    Finish();
                  }
                });
  }

  void Finish() {
    Note("end");
    WriteProbeResult(resultPath, result);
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
