// Time from starting the process to the main window's first paint (the probe
// then quits), for Mossglint and for a minimal Qt Widgets program started the
// same way. Without a display both run on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

double RunMilliseconds(const QString& program) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!env.contains("DISPLAY") && !env.contains("WAYLAND_DISPLAY")) env.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(env);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer timer;
  timer.start();
  process.start(program, {});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return -1;
  return timer.nsecsElapsed() / 1e6;
}

void BM_StartupToFirstPaint(benchmark::State& state) {
  double mossglint = 0;
  double minimal = 0;
  for (auto _ : state) {
    const double ours = RunMilliseconds(STARTUP_PROBE);
    const double theirs = RunMilliseconds(MINIMAL_PROBE);
    if (ours < 0 || theirs < 0) {
      state.SkipWithError("a probe did not start or did not paint");
      return;
    }
    state.SetIterationTime(ours / 1000.0);
    mossglint += ours;
    minimal += theirs;
  }
  state.counters["mossglint_ms"] = benchmark::Counter(mossglint, benchmark::Counter::kAvgIterations);
  state.counters["minimal_qt_ms"] = benchmark::Counter(minimal, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = minimal > 0 ? mossglint / minimal : 0;
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
