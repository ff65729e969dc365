// Start-up to the main window's map and to its first paint on a real X
// display, for Mossglint and for a minimal Qt Widgets program (one
// QMainWindow), as whole processes run one after the other, alternating, on
// an Xvfb server the benchmark starts, with a D-Bus session bus of its own
// as a desktop has (SessionBus.h; session_bus says whether it ran;
// MOSSGLINT_BENCH_NO_SESSION_BUS set runs both without one). Both run in a
// home folder of the benchmark's own, which a first, untimed run of each
// fills as a user's start finds it.
// Mossglint starts with its update check due, against a feed on 127.0.0.1
// that takes five seconds to answer: the check must not hold up the first
// paint.
//
// Each probe writes "painted CPU_MS PEAK_KB ..." once its window has painted
// (PaintedLine.h), then quits. Figures are medians over the iterations:
//   map_ms         start of the process to its main window's map, as another
//                  client of the X server sees it (MapWatch.h; "map_ratio"
//                  against the minimal program): when a desktop without a
//                  compositor shows the window;
//   paint_ms       start of the process to that line ("ratio" against the
//                  minimal program);
//   view_ms        start to the first paint of the opening tool's view,
//                  which comes right after the window's first picture
//                  ("view" from the probe; a probe that does not write it
//                  painted the view within that picture); "view_ratio"
//                  against the minimal program's paint_ms;
//   paint_cpu_ms   processor time the process had used by then, every
//                  thread ("cpu_ratio");
//   paint_main_cpu_ms  that of the user-interface thread alone, the one the
//                  window waits for ("main_cpu_ratio"; 0 from a probe that
//                  does not say);
//   paint_main_faults  the page faults that thread had taken by then (0 from
//                  a probe that does not say);
//   process_ms     start to the process's end ("process_ratio");
//   process_cpu_ms processor time of the whole process ("process_cpu_ratio");
//   paint_peak_mb  peak resident size at the paint.
// The minimal program also runs showing one line of text ("text_qt_"
// figures): a window's first text costs font engines, glyphs and shaping that
// a window without text never pays, so "text_qt_ratio" is that cost against
// the bare window, and "ratio_to_text_qt" is Mossglint against the window
// with its line.
// MOSSGLINT_BENCH_ROUNDS sets the runs of each program (12 unless set).
// With MOSSGLINT_BASELINE_PROBE naming another build's startup_probe, that
// build runs in the same loop ("baseline_" figures), so a change is
// measured against its base side by side; use an even number of rounds, so
// that both run first and last as often (see the loop).
#include "bench/app/MapWatch.h"
#include "bench/app/SessionBus.h"
#include "tests/support/XServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// The slow update feed, on a thread of its own while the probes run.
class SlowFeed : public QThread {
 public:
  SlowFeed() {
    start();
    mReady.acquire();
  }
  ~SlowFeed() override {
    quit();
    wait();
  }
  QString Url() const { return "http://127.0.0.1:" + QString::number(mPort.load()) + "/mossglint/latest.json"; }
  int Requests() const { return mRequests.load(); }

 protected:
  void run() override {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    mPort = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
      while (QTcpSocket* socket = server.nextPendingConnection()) {
        ++mRequests;
        QTimer::singleShot(5000, socket, [socket] {
          socket->write("HTTP/1.1 200 OK\r\nContent-Length: 19\r\nConnection: close\r\n\r\n{\"version\":\"9.9.9\"}");
          socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    mReady.release();
    exec();
  }

 private:
  QSemaphore mReady;
  std::atomic<int> mPort{0};
  std::atomic<int> mRequests{0};
};

struct Run {
  bool ok = false;
  double mapMs = 0;       // start to the window's map
  double paintMs = 0;     // start to the painted line
  double viewMs = 0;      // start to the tool's view painted
  double paintCpuMs = 0;  // as the probe reported it
  double paintMainCpuMs = 0;
  double paintMainFaults = 0;
  double paintPeakMb = 0;
  double processMs = 0;  // start to the process's end
  double processCpuMs = 0;
};

double ChildrenCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

Run RunProbe(MapWatch& maps, const QString& program, const QProcessEnvironment& env,
             const QStringList& arguments = {}) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setStandardErrorFile(QProcess::nullDevice());
  const double cpuBefore = ChildrenCpuMs();
  QElapsedTimer timer;
  timer.start();
  const MapWatch::Clock::time_point started = MapWatch::Clock::now();
  process.start(program, arguments);
  Run run;
  QByteArray out;
  while (!out.contains('\n') && process.waitForReadyRead(60000)) out += process.readAllStandardOutput();
  const QList<QByteArray> words = out.trimmed().split(' ');
  if (words.size() < 3 || words[0] != "painted") return {};
  run.paintMs = timer.nsecsElapsed() / 1e6;
  run.paintCpuMs = words[1].toDouble();
  run.paintPeakMb = words[2].toDouble() / 1024;
  if (words.size() > 3) run.paintMainCpuMs = words[3].toDouble();
  if (words.size() > 4) run.paintMainFaults = words[4].toDouble();
  run.viewMs = run.paintMs;
  out = out.mid(out.indexOf('\n') + 1);
  while (!out.contains("view\n") && process.waitForReadyRead(60000)) out += process.readAllStandardOutput();
  if (out.contains("view\n")) run.viewMs = timer.nsecsElapsed() / 1e6;
  // (A probe that wrote no "view" may have ended already.)
  const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(60000);
  if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
  run.processMs = timer.nsecsElapsed() / 1e6;
  run.processCpuMs = ChildrenCpuMs() - cpuBefore;
  run.mapMs = maps.FirstMapAfter(started);
  run.ok = true;
  return run;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The runs of one program.
struct Runs {
  std::vector<Run> all;
  double Median(double Run::*figure) const {
    std::vector<double> values;
    for (const Run& run : all) values.push_back(run.*figure);
    return ::Median(values);
  }
};

void Report(benchmark::State& state, const std::string& prefix, const Runs& ours, const Runs& minimal) {
  const auto ratio = [&](double Run::*figure) {
    const double theirs = minimal.Median(figure);
    return theirs > 0 ? ours.Median(figure) / theirs : 0;
  };
  state.counters[prefix + "map_ms"] = ours.Median(&Run::mapMs);
  state.counters[prefix + "paint_ms"] = ours.Median(&Run::paintMs);
  state.counters[prefix + "view_ms"] = ours.Median(&Run::viewMs);
  state.counters[prefix + "paint_cpu_ms"] = ours.Median(&Run::paintCpuMs);
  state.counters[prefix + "paint_main_cpu_ms"] = ours.Median(&Run::paintMainCpuMs);
  state.counters[prefix + "paint_main_faults"] = ours.Median(&Run::paintMainFaults);
  state.counters[prefix + "paint_peak_mb"] = ours.Median(&Run::paintPeakMb);
  state.counters[prefix + "process_ms"] = ours.Median(&Run::processMs);
  state.counters[prefix + "process_cpu_ms"] = ours.Median(&Run::processCpuMs);
  state.counters[prefix + "map_ratio"] = ratio(&Run::mapMs);
  state.counters[prefix + "ratio"] = ratio(&Run::paintMs);
  const double minimalPaint = minimal.Median(&Run::paintMs);
  state.counters[prefix + "view_ratio"] = minimalPaint > 0 ? ours.Median(&Run::viewMs) / minimalPaint : 0;
  state.counters[prefix + "cpu_ratio"] = ratio(&Run::paintCpuMs);
  state.counters[prefix + "main_cpu_ratio"] = ratio(&Run::paintMainCpuMs);
  state.counters[prefix + "process_ratio"] = ratio(&Run::processMs);
  state.counters[prefix + "process_cpu_ratio"] = ratio(&Run::processCpuMs);
}

void BM_StartupToFirstPaint(benchmark::State& state) {
  QString why;
  XServer server("1366x768x24", &why);
  QTemporaryDir home;
  if (!why.isEmpty() || !home.isValid()) {
    state.SkipWithError(why.isEmpty() ? "no home folder for the probes" : why.toStdString().c_str());
    return;
  }
  MapWatch maps(server.Display(), &why);
  if (!why.isEmpty()) {
    state.SkipWithError(why.toStdString().c_str());
    return;
  }
  std::optional<SessionBus> bus;
  QString busWhy;
  if (qEnvironmentVariableIsEmpty("MOSSGLINT_BENCH_NO_SESSION_BUS")) bus.emplace(&busWhy);
  SlowFeed feed;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (bus && !bus->Address().isEmpty())
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus->Address());
  else
    env.remove("DBUS_SESSION_BUS_ADDRESS");
  env.insert("DISPLAY", server.Display());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("WAYLAND_DISPLAY");
  env.insert("HOME", home.path());
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) env.remove(name);
  QProcessEnvironment ourEnv = env;
  ourEnv.insert("MOSSGLINT_BENCH_FEED", feed.Url());

  QStringList ours{STARTUP_PROBE};
  const QString baseline = qEnvironmentVariable("MOSSGLINT_BASELINE_PROBE");
  if (!baseline.isEmpty()) ours.append(baseline);
  // First runs, untimed: the settings file written, the libraries read.
  for (const QString& program : ours + QStringList{MINIMAL_PROBE}) {
    if (!RunProbe(maps, program, program == MINIMAL_PROBE ? env : ourEnv).ok) {
      state.SkipWithError(("did not start or did not paint: " + program).toStdString().c_str());
      return;
    }
  }
  const QStringList withText{"--text"};
  Runs mossglint, minimal, minimalText, base;
  // The first and the last program of a round change places every other
  // round. A program starts several milliseconds faster or slower for what
  // ran just before it and for its place in the round, so in a fixed order
  // the same one (the baseline, run last) would be favoured every round;
  // this way Mossglint and the baseline each run first, and each right after
  // the minimal window with text, in every other round.
  std::vector<std::function<void()>> probes;
  Run a, b, t, c{true};
  probes.emplace_back([&] { a = RunProbe(maps, STARTUP_PROBE, ourEnv); });
  probes.emplace_back([&] { b = RunProbe(maps, MINIMAL_PROBE, env); });
  probes.emplace_back([&] { t = RunProbe(maps, MINIMAL_PROBE, env, withText); });
  if (!baseline.isEmpty()) probes.emplace_back([&] { c = RunProbe(maps, baseline, ourEnv); });
  size_t round = 0;
  for (auto _ : state) {
    std::vector<size_t> order(probes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (round++ % 2 == 1) std::swap(order.front(), order.back());
    for (size_t probe : order) probes[probe]();
    if (!a.ok || !b.ok || !t.ok || !c.ok) {
      state.SkipWithError("a probe did not start or did not paint");
      return;
    }
    state.SetIterationTime(a.paintMs / 1000.0);
    mossglint.all.push_back(a);
    minimal.all.push_back(b);
    minimalText.all.push_back(t);
    base.all.push_back(c);
  }
  Report(state, "", mossglint, minimal);
  state.counters["minimal_qt_map_ms"] = minimal.Median(&Run::mapMs);
  state.counters["minimal_qt_paint_ms"] = minimal.Median(&Run::paintMs);
  state.counters["minimal_qt_paint_cpu_ms"] = minimal.Median(&Run::paintCpuMs);
  state.counters["minimal_qt_paint_main_cpu_ms"] = minimal.Median(&Run::paintMainCpuMs);
  state.counters["minimal_qt_paint_main_faults"] = minimal.Median(&Run::paintMainFaults);
  state.counters["minimal_qt_paint_peak_mb"] = minimal.Median(&Run::paintPeakMb);
  const double bare = minimal.Median(&Run::paintMs);
  const double text = minimalText.Median(&Run::paintMs);
  state.counters["text_qt_paint_ms"] = text;
  state.counters["text_qt_map_ms"] = minimalText.Median(&Run::mapMs);
  state.counters["text_qt_paint_main_cpu_ms"] = minimalText.Median(&Run::paintMainCpuMs);
  state.counters["text_qt_ratio"] = bare > 0 ? text / bare : 0;
  state.counters["ratio_to_text_qt"] = text > 0 ? mossglint.Median(&Run::paintMs) / text : 0;
  if (!baseline.isEmpty()) Report(state, "baseline_", base, minimal);
  // One request a start: the check did run while the window came up.
  state.counters["feed_requests"] = feed.Requests();
  state.counters["session_bus"] = bus && !bus->Address().isEmpty() ? 1 : 0;
  if (!busWhy.isEmpty()) state.SetLabel(busWhy.toStdString());
}

int Rounds() {
  const int rounds = qEnvironmentVariableIntValue("MOSSGLINT_BENCH_ROUNDS");
  return rounds > 0 ? rounds : 12;
}

}  // namespace

// The slow feed's thread runs an event loop, which needs the application
// object.
int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_StartupToFirstPaint", BM_StartupToFirstPaint)
      ->UseManualTime()
      ->Iterations(Rounds())
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  QCoreApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
