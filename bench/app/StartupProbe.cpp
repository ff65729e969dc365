// Mossglint started as its main() starts it, quitting once its main window
// has painted; it says so on its standard output first (PaintedLine.h).
// The first picture leaves the opening tool's view out, and the view is
// made and painted right after it: the probe writes "view" once it has, and
// then quits.
// With MOSSGLINT_BENCH_FEED set (by bench_startup), the update check is due
// at launch and asks that address, so its cost shows in the start-up time.
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/views/ToolView.h"
#include "base/LargeBuffers.h"
#include "bench/app/PaintedLine.h"
#include "tools/AllTools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

// Writes "view" at the first paint of a tool's view.
class ViewPaintWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<ToolView*>(watched) != nullptr) {
      std::fputs("view\n", stdout);
      std::fflush(stdout);
      QCoreApplication::instance()->removeEventFilter(this);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  LargeBuffers::KeepFreedMemory();
  // Leave the user's settings alone.
  QStandardPaths::setTestModeEnabled(true);
  const QString feed = qEnvironmentVariable("MOSSGLINT_BENCH_FEED");
  if (!feed.isEmpty()) {
    Settings::SetString("updateFeedURL", feed);
    Settings::SetInteger("updateCheckEnabled", 1);
    Settings::SetInteger("updateLastCheck", 0);
    // Kept in memory only: a start of the application finds its settings on
    // disk already, so writing them is no part of its start-up.
  }
  // MOSSGLINT_PROBE_END_AT_PAINT set ends the process at the painted line,
  // so a profiler's totals are those of the start-up alone.
  const bool endAtPaint = !qEnvironmentVariableIsEmpty("MOSSGLINT_PROBE_END_AT_PAINT");
  return Startup::Run(argc, argv, AllTools(), [endAtPaint] {
    QCoreApplication::instance()->installEventFilter(new ViewPaintWatcher(QCoreApplication::instance()));
    WritePaintedLine();
    if (endAtPaint) _exit(0);
    // Once the view that follows the first picture has painted: start-up
    // makes and paints it as soon as this returns.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
  });
}
