// Mossglint's real application through a session's worth of window changes,
// under the window system WindowCycle starts for it (a Wayland compositor,
// or an X server with a window manager): it waits for the restored window,
// shows every tool, brings the window back from maximised through Window >
// Maximize, closes it, has the status item's Show make a new one, maximises
// and restores that one too, closes it and quits. The window system may end
// the program at any step (a protocol error ends a Wayland client); the test
// reads the exit code and what the probe wrote down.
//
// Usage: window_cycle_probe RESULT. Writes RESULT as JSON.
#include "app/MainWindow.h"
#include "app/Shell.h"
#include "app/Startup.h"
#include "app/ToolRegistry.h"
#include "app/ITool.h"
#include "tools/AllTools.h"
#include "tests/app/WhenSettled.h"
#include "tests/app/ProbeResult.h"
#include "tests/support/LibraryLeaks.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

QJsonArray Size(const QSize& s) { return {s.width(), s.height()}; }

struct Probe {
  QString resultPath;
  QJsonObject result;
  QJsonArray toolsShown;

  void Note(const char* key) {
    MainWindow* window = MainWindow::Existing();
    if (window == nullptr) {
      result[key] = QJsonObject{{"missing", true}};
      return;
    }
    result[key] = QJsonObject{{"visible", window->isVisible()},
                              {"maximized", window->isMaximized()},
                              {"maximizeChecked", window->MenuItem("WindowMaximize")->isChecked()},
                              {"size", Size(window->size())},
                              {"screen", Size(window->screen()->geometry().size())},
                              {"tool", window->CurrentToolName()}};
  }

  void Start() {
    WhenSettled([](MainWindow* w) { return w->isVisible(); },
                [this] {
                  // The status item keeps the application running once its
                  // window is closed; the test's desktop has no tray to hold
                  // it. Set once the application's opening has set it.
                  QApplication::setQuitOnLastWindowClosed(false);
                  Note("start");
                  ShowTools(0);
                });
  }

  // Shows each tool in turn, one per turn of the event loop, so that each
  // lays out and paints in the window.
  void ShowTools(std::size_t index) {
    const std::vector<ITool*> tools = ToolRegistry::All();
    MainWindow* window = MainWindow::Existing();
    if (index >= tools.size() || window == nullptr) {
      result["toolsShown"] = toolsShown;
      result["toolCount"] = int(tools.size());
      Restore("restored", [this] { Remake(); });
      return;
    }
    window->ShowTool(tools[index]->ToolName(), QString());
    if (window->CurrentToolName() == tools[index]->ToolName()) toolsShown.append(window->CurrentToolName());
    QTimer::singleShot(20, qApp, [this, index] { ShowTools(index + 1); });
  }

  // Window > Maximize on a maximised window restores it; on a normal one it
  // maximises it first.
  void Restore(const char* key, std::function<void()> then) {
    MainWindow* window = MainWindow::Existing();
    if (!window->isMaximized()) {
      window->MenuItem("WindowMaximize")->trigger();
      WhenSettled([](MainWindow* w) { return w->isMaximized(); },
                  [this, key, then] {
                    Note((QByteArray(key) + "Maximized").constData());
                    Restore(key, then);
                  });
      return;
    }
    window->MenuItem("WindowMaximize")->trigger();
    WhenSettled([](MainWindow* w) { return !w->isMaximized(); },
                [this, key, then] {
                  Note(key);
                  then();
                });
  }

  // Closed as the user closes it, then made anew by the status item's Show.
  void Remake() {
    QPointer<MainWindow> closing = MainWindow::Existing();
    closing->close();
    auto* wait = new QTimer(qApp);
    QObject::connect(wait, &QTimer::timeout, wait, [this, closing, wait] {
      if (closing) return;
      wait->deleteLater();
      Shell::Instance()->ActivateTool(QString());
      WhenSettled([](MainWindow* w) { return w->isVisible(); },
                  [this] {
                    Note("remade");
                    Restore("remadeRestored", [this] { Finish(); });
                  });
    });
    wait->start(50);
  }

  void Finish() {
    WriteProbeResult(resultPath, result);
    MainWindow::Existing()->close();
    QCoreApplication::quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: window_cycle_probe RESULT\n", stderr);
    return 2;
  }
  LibraryLeaks::LeaveOutAtExit();
  Probe probe;
  probe.resultPath = QString::fromLocal8Bit(argv[1]);
  return Startup::Run(argc, argv, AllTools(), [&probe] { probe.Start(); });
}
