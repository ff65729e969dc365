// Mossglint started as its main() starts it, quitting once its main window
// has painted; it says so on its standard output first (PaintedLine.h).
// With MOSSGLINT_BENCH_FEED set (by bench_startup), the update check is due
// at launch and asks that address, so its cost shows in the start-up time.
#include "app/Settings.h"
#include "app/Startup.h"
#include "base/LargeBuffers.h"
#include "bench/app/PaintedLine.h"
#include "tools/AllTools.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <unistd.h>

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
    WritePaintedLine();
    if (endAtPaint) _exit(0);
    QCoreApplication::quit();
  });
}
