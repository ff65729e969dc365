// One recalculation of the Cron Parser view (parse, English sentence, the
// next 25 runs with their "When" and "From now" texts) for ordinary
// schedules and for ones that rarely or never fire, side by side with
// Python's croniter computing 25 runs of the same expression (its script
// times its own loop, so the interpreter's start-up is not counted). A
// recalculation has to fit in one frame, 16 ms.
#include "tools/cron/CronDisplay.h"
#include "tools/cron/CronSchedule.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimeZone>

#include <algorithm>

#include <time.h>

namespace {

const double kNow = QDateTime(QDate(2026, 3, 15), QTime(10, 15, 42), QTimeZone::utc()).toSecsSinceEpoch();

void Recalculate(const QString& expression, const QTimeZone& zone) {
  const CronSchedule schedule = CronSchedule::Parse(expression, 0);
  benchmark::DoNotOptimize(schedule.Describe());
  for (const QDateTime& run : schedule.NextRuns(25, zone, kNow)) {
    benchmark::DoNotOptimize(CronDisplay::FormatWhen(run, schedule.Quartz));
    benchmark::DoNotOptimize(CronDisplay::FromNow(static_cast<double>(run.toSecsSinceEpoch()) - kNow));
  }
}

// CPU time of this thread: what a recalculation costs, without the time
// the scheduler gives other processes on a loaded machine.
double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Mean milliseconds of croniter's 25 runs, or -1 when it cannot run.
double CroniterMilliseconds(const QString& expression) {
  QProcess process;
  process.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(CRONITER_SCRIPT), expression, QStringLiteral("50")});
  if (!process.waitForFinished(300000) || process.exitCode() != 0) return -1;
  bool ok = false;
  const double ms = QString::fromLatin1(process.readAllStandardOutput()).trimmed().toDouble(&ok);
  return ok ? ms : -1;
}

void BM_Recalculate(benchmark::State& state, const char* expression, bool compare) {
  const QString text = QString::fromLatin1(expression);
  const QTimeZone zone("Europe/Paris");
  double ours = 0;
  double worst = 0;
  double worstCpu = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    const double cpuBefore = ThreadCpuMilliseconds();
    timer.start();
    Recalculate(text, zone);
    const double ms = timer.nsecsElapsed() / 1e6;
    worstCpu = std::max(worstCpu, ThreadCpuMilliseconds() - cpuBefore);
    state.SetIterationTime(ms / 1000.0);
    ours += ms;
    worst = std::max(worst, ms);
  }
  const double mean = ours / static_cast<double>(state.iterations());
  state.counters["mossglint_ms"] = mean;
  state.counters["worst_ms"] = worst;
  state.counters["worst_cpu_ms"] = worstCpu;
  state.counters["within_frame"] = worstCpu <= 16.0 ? 1 : 0;
  if (!compare) return;
  const double theirs = CroniterMilliseconds(text);
  if (theirs < 0) {
    state.SkipWithError("python3-croniter is not available");
    return;
  }
  state.counters["croniter_ms"] = theirs;
  state.counters["speedup"] = mean > 0 ? theirs / mean : 0;
}

// Ordinary schedules.
BENCHMARK_CAPTURE(BM_Recalculate, every_minute, "* * * * *", true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recalculate, office_hours, "*/15 9-17 * * 1-5", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recalculate, first_of_month, "0 0 1 * *", true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recalculate, thirteenth_or_friday, "0 12 13 * 5", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Rare: leap days, and a day that never comes (the whole 12-year window).
BENCHMARK_CAPTURE(BM_Recalculate, leap_day, "0 0 29 2 *", true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recalculate, leap_day_monday_only, "0 0 29 2 */7", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recalculate, never_30_february, "0 0 30 2 *", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Quartz forms that rarely fire, and every second.
BENCHMARK_CAPTURE(BM_Recalculate, quartz_every_second, "* * * * * ?", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recalculate, quartz_fifth_friday_of_february, "0 0 12 ? 2 6#5", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recalculate, quartz_last_second_of_2038, "59 59 23 31 12 ? 2038", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
