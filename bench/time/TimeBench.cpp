// The Time Zone Converter's recalculation (one instant into all 63 zones, as
// each keystroke does) beside Python's zoneinfo converting and formatting the
// same instant for the same zones, and a World Clock paint of 64 cards. Both
// must fit in one frame (16 ms).
#include "tools/time/TimeZoneConversion.h"
#include "tools/time/TimeZones.h"
#include "tools/time/WorldClockUI.h"

#include "app/Settings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// 2026-10-19 05:30:00 UTC.
constexpr double kInstant = 1792387800;

TimeSource Fixed() {
  return {[] { return kInstant; }, [] { return QTimeZone("Asia/Tokyo"); }};
}

// Milliseconds one recalculation takes in Python, or -1.
double ZoneinfoMilliseconds(int iterations) {
  QProcess process;
  QStringList arguments{QStringLiteral(MOSSGLINT_BENCH_DIR "/zoneinfo_convert.py"), QString::number(kInstant, 'f', 0),
                        QString::number(iterations)};
  arguments += TimeZones::Identifiers();
  process.start(QStringLiteral("python3"), arguments);
  if (!process.waitForFinished(120000) || process.exitCode() != 0) return -1;
  bool ok = false;
  const double ms = QString::fromUtf8(process.readAllStandardOutput()).trimmed().toDouble(&ok);
  return ok ? ms : -1;
}

void BM_ConverterRecalculation63Zones(benchmark::State& state) {
  const QStringList zones = TimeZones::Identifiers();
  const TimeSource time = Fixed();
  // The first run loads the 63 zones' data, as the script's ZoneInfo objects
  // are made before its loop; the loop measures the keystrokes after it.
  TimeZoneConversion::Convert("2026-10-19 14:30", "Asia/Tokyo", zones, false, time);
  double ours = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(TimeZoneConversion::Convert("2026-10-19 14:30", "Asia/Tokyo", zones, false, time));
    const double ms = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000.0);
    ours += ms;
  }
  const double mine = ours / static_cast<double>(state.iterations());
  const double python = ZoneinfoMilliseconds(200);
  if (python < 0) {
    state.SkipWithError("python3 with zoneinfo is not available");
    return;
  }
  state.counters["mossglint_ms"] = mine;
  state.counters["zoneinfo_ms"] = python;
  state.counters["speedup"] = mine > 0 ? python / mine : 0;
}
BENCHMARK(BM_ConverterRecalculation63Zones)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_WorldClockPaint64Cards(benchmark::State& state) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  Settings::ResetForTesting();
  Settings::SetString(QStringLiteral("worldClockList"),
                      QStringLiteral("local;") + TimeZones::Identifiers().join(QLatin1Char(';')));
  WorldClockUI view(Fixed());
  view.show();
  {
    QImage warm(736, 22 * 144, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&warm);
    view.PaintCards(painter, warm.width());
  }
  // 64 cards in three columns of the designed canvas: 22 rows.
  QImage image(736, 22 * 144, QImage::Format_ARGB32_Premultiplied);
  double total = 0;
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QElapsedTimer timer;
    timer.start();
    {
      QPainter painter(&image);
      view.PaintCards(painter, image.width());
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000.0);
    total += ms;
  }
  state.counters["cards"] = static_cast<double>(view.Zones().size());
  state.counters["paint_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldClockPaint64Cards)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Painting needs the GUI; nothing is shown.
  QList<char*> args(argv, argv + argc);
  char platform[] = "-platform";
  char offscreen[] = "offscreen";
  args << platform << offscreen;
  int qtArgc = static_cast<int>(args.size());
  QApplication app(qtArgc, args.data());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
