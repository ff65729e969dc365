// Mossglint's real main window on a real X display (WindowOnScreen starts
// an Xvfb server for it): once the window has painted, HTML Preview and
// then Markdown Preview are shown, and when each one's page has loaded the
// probe writes down where the window and every named control it shows
// stand on the screen. It also notes the native window before the first
// preview and at the end, every time the window was hidden meanwhile, and
// which OpenGL driver libraries and image-format plugins the process held
// at the first paint.
//
// The probe is linked as the application is: the web engine comes from the
// previews' module, loaded with the first preview, so the preview's viewer
// is found by name and its signal by its signature.
//
// Usage: window_probe RESULT. Writes RESULT as JSON and quits.
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/views/ToolView.h"
#include "tools/AllTools.h"
#include "tests/app/ProbeResult.h"
#include "tests/support/LibraryLeaks.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <functional>

namespace {

// How long a preview's page may take to load on a loaded machine.
constexpr int kLoadWait = 120000;
// Time for the layout to settle after a page loaded (the window may be
// asked to grow as the view lays itself out).
constexpr int kSettle = 1500;

QJsonArray Rect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// The libraries mapped into the process whose path `wanted` picks.
QJsonArray MappedLibraries(const std::function<bool(const QString& path)>& wanted) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("unreadable /proc/self/maps")};
  QStringList found;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
    if (!line.contains('/') || found.contains(path)) continue;
    if (wanted(path)) found.append(path);
  }
  return QJsonArray::fromStringList(found);
}

// The OpenGL driver's libraries: the vendor's GLX or EGL library, a DRI
// driver, and LLVM, which the software drivers bring.
QJsonArray GLDriverLibraries() {
  return MappedLibraries([](const QString& path) {
    const QString name = path.section('/', -1);
    return name.startsWith(QLatin1String("libGLX_")) || name.startsWith(QLatin1String("libEGL_")) ||
           name.contains(QLatin1String("_dri.so")) || name.startsWith(QLatin1String("libLLVM"));
  });
}

// Calls `done` once: with true when the viewer reports its page complete,
// with false when it has not within kLoadWait.
class PageWaiter : public QObject {
  Q_OBJECT
 public:
  PageWaiter(QObject* viewer, std::function<void(bool)> done) : QObject(qApp), mDone(std::move(done)) {
    connect(viewer, SIGNAL(DocumentComplete(QUrl)), this, SLOT(Complete()));
    QTimer::singleShot(kLoadWait, this, [this] { Finish(false); });
  }

 private slots:
  void Complete() { Finish(true); }

 private:
  void Finish(bool loaded) {
    if (!mDone) return;
    const auto done = std::move(mDone);
    mDone = nullptr;
    deleteLater();
    done(loaded);
  }

  std::function<void(bool)> mDone;
};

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
    result["glAtFirstPaint"] = GLDriverLibraries();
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
    QWidget* viewer = view != nullptr ? view->findChild<QWidget*>(QStringLiteral("Viewer")) : nullptr;
    if (viewer == nullptr) {
      shown.append(QJsonObject{{"tool", tool}, {"error", "no page viewer"}});
      return Next();
    }
    new PageWaiter(viewer, [this, tool](bool loaded) {
      QTimer::singleShot(kSettle, qApp, [this, tool, loaded] {
        Record(tool, loaded);
        Next();
      });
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
    WriteProbeResult(resultPath, result);
    QCoreApplication::quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: window_probe RESULT\n", stderr);
    return 2;
  }
  // Under AddressSanitizer the real application's exit is checked for leaks
  // by the same rule as a test program's.
  LibraryLeaks::LeaveOutAtExit();
  // Leave the user's settings alone.
  QStandardPaths::setTestModeEnabled(true);
  Probe probe;
  probe.resultPath = QString::fromLocal8Bit(argv[1]);
  return Startup::Run(argc, argv, AllTools(), [&probe] { probe.Start(); });
}

#include "WindowProbe.moc"
