// Starts bench_preview as the application starts: the application object
// made with no web engine in the process (no shared OpenGL context, the
// previews drawn in software), the engine's expectations met as the
// application meets them before it loads its views, and only then the
// benchmarks, with the views and the web engine, loaded from their module.
#include "tools/preview/PreviewEngine.h"

#include <QApplication>
#include <QLibrary>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
  // Offscreen, as the tests run the web view.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  // Chromium refuses its sandbox to root.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  PreviewEngine::PrepareSharedContext();
  QLibrary body(QStringLiteral(PREVIEW_BENCH_BODY));
  using Run = int(int, char**);
  auto* run = reinterpret_cast<Run*>(body.resolve("MossglintRunPreviewBench"));
  if (run == nullptr) {
    std::fprintf(stderr, "%s\n", qPrintable(body.errorString()));
    return 1;
  }
  return run(argc, argv);
}
