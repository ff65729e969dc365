// Mossglint's real main window on a real X display (WindowOnScreen starts
// an Xvfb server for it): once the window has painted, HTML Preview and
// then Markdown Preview are shown, and when each one's page has loaded the
// probe writes down where the window and every named control it shows
// stand on the screen. It also notes the native window before the first
// preview and at the end, and every time the window was hidden meanwhile.
//
// Usage: window_probe RESULT. Writes RESULT as JSON and quits.
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/views/ToolView.h"
#include "tools/AllTools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <cstdio>

namespace {

// How long a preview's page may take to load on a loaded machine.
constexpr int kLoadWait = 120000;
// Time for the layout to settle after a page loaded (the window may be
// asked to grow as the view lays itself out).
constexpr int kSettle = 1500;
// How often the page is asked whether it has loaded.
constexpr int kPollEvery = 200;

QJsonArray Rect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Counts the window's hidings and native window changes.
class WindowWatcher : public QObject {
 public:
  int Hidden = 0;
  int NativeChanges = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++Hidden;
    if (event->type() == QEvent::WinIdChange) ++NativeChanges;
    return false;
  }
};

struct Probe {
  QString resultPath;
  QStringList tools{QStringLiteral("HTML Preview"), QStringLiteral("Markdown Preview")};
  QJsonObject result;
  QJsonArray shown;
  WindowWatcher* watcher = nullptr;

  void Start() {
    MainWindow* window = MainWindow::Instance();
    watcher = new WindowWatcher;
    watcher->setParent(window);
    window->installEventFilter(watcher);
    QScreen* screen = window->screen();
    result["screen"] = Rect(screen->geometry());
    result["available"] = Rect(screen->availableGeometry());
    result["nativeBefore"] = QString::number(window->winId());
    Next();
  }

  void Next() {
    if (tools.isEmpty()) return Finish();
    const QString tool = tools.takeFirst();
    MainWindow* window = MainWindow::Instance();
    window->ShowTool(tool, QString());
    ToolView* view = window->CurrentView();
    auto* viewer = view != nullptr ? view->findChild<QWebEngineView*>() : nullptr;
    if (viewer == nullptr) {
      shown.append(QJsonObject{{"tool", tool}, {"error", "no page viewer"}});
      return Next();
    }
    // The page counts as loaded once its document says so; asked again and
    // again, so that a load that ended before the probe looked is seen too.
    QElapsedTimer waited;
    waited.start();
    Poll(tool, QPointer<QWebEngineView>(viewer), waited);
  }

  void Poll(const QString& tool, QPointer<QWebEngineView> viewer, QElapsedTimer waited) {
    const auto done = [this, tool](bool loaded) {
      QTimer::singleShot(kSettle, qApp, [this, tool, loaded] {
        Record(tool, loaded);
        Next();
      });
    };
    if (viewer == nullptr || waited.elapsed() > kLoadWait) return done(false);
    viewer->page()->runJavaScript(QStringLiteral("document.readyState"), QWebEngineScript::ApplicationWorld,
                                  [this, tool, viewer, waited, done](const QVariant& state) {
                                    // The empty page a viewer starts with is complete too.
                                    const QUrl url = viewer != nullptr ? viewer->url() : QUrl();
                                    if (state.toString() == QLatin1String("complete") && !url.isEmpty() &&
                                        url.scheme() != QLatin1String("about"))
                                      return done(true);
                                    QTimer::singleShot(kPollEvery, qApp,
                                                       [this, tool, viewer, waited] { Poll(tool, viewer, waited); });
                                  });
  }

  void Record(const QString& tool, bool loaded) {
    MainWindow* window = MainWindow::Instance();
    QJsonArray controls;
    const QRect content(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (QWidget* control : window->findChildren<QWidget*>()) {
      if (control->objectName().isEmpty() || !control->isVisible() || control->isWindow()) continue;
      if (control->width() <= 0 || control->height() <= 0) continue;
      controls.append(QJsonObject{{"name", control->objectName()},
                                  {"rect", Rect(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))}});
    }
    shown.append(QJsonObject{{"tool", tool},
                             {"loaded", loaded},
                             {"frame", Rect(window->frameGeometry())},
                             {"content", Rect(content)},
                             {"visible", window->isVisible()},
                             {"controls", controls}});
  }

  void Finish() {
    MainWindow* window = MainWindow::Instance();
    result["nativeAfter"] = QString::number(window->winId());
    result["hidden"] = watcher->Hidden;
    result["nativeChanges"] = watcher->NativeChanges;
    result["shown"] = shown;
    QFile out(resultPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(result).toJson()) < 0)
      std::fprintf(stderr, "cannot write %s\n", qPrintable(resultPath));
    out.close();
    QCoreApplication::quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: window_probe RESULT\n", stderr);
    return 2;
  }
  // Leave the user's settings alone.
  QStandardPaths::setTestModeEnabled(true);
  Probe probe;
  probe.resultPath = QString::fromLocal8Bit(argv[1]);
  return Startup::Run(argc, argv, AllTools(), [&probe] { probe.Start(); });
}
