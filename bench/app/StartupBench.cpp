// Time from starting the process to the main window's first paint, for
// Mossglint and for a minimal Qt Widgets program started the same way.
// Without a display both run on the offscreen platform. Mossglint starts with
// its update check due, against a feed on 127.0.0.1 that takes five seconds
// to answer: the check must not hold up the first paint.
//
// Each probe writes a line to its standard output once its window has
// painted, then quits. Three figures per program: the time to that line (the
// start-up proper, "ratio"), the time until the process has ended (start-up
// plus shutting down, "process_ratio") and the processor time the whole
// process used, user and system ("cpu_ratio"). With MOSSGLINT_BASELINE_PROBE
// naming another build's startup_probe, that build runs in the same loop, so
// a change is measured against its base side by side.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <string>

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
  double paintMs = -1;    // start to the first-paint line
  double processMs = -1;  // start to the process's end
  double cpuMs = -1;      // user and system time of the process
};

double ChildrenCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

Run RunProbe(const QString& program, const QString& feed = {}) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!feed.isEmpty()) env.insert("MOSSGLINT_BENCH_FEED", feed);
  if (!env.contains("DISPLAY") && !env.contains("WAYLAND_DISPLAY")) env.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(env);
  process.setStandardErrorFile(QProcess::nullDevice());
  const double cpuBefore = ChildrenCpuMs();
  QElapsedTimer timer;
  timer.start();
  process.start(program, {});
  Run run;
  while (run.paintMs < 0 && process.waitForReadyRead(60000)) {
    if (process.readAllStandardOutput().contains('\n')) run.paintMs = timer.nsecsElapsed() / 1e6;
  }
  if (!process.waitForFinished(60000) || process.exitCode() != 0 || run.paintMs < 0) return {};
  run.processMs = timer.nsecsElapsed() / 1e6;
  run.cpuMs = ChildrenCpuMs() - cpuBefore;
  return run;
}

struct Totals {
  double paint = 0, process = 0, cpu = 0;
  void Add(const Run& run) {
    paint += run.paintMs;
    process += run.processMs;
    cpu += run.cpuMs;
  }
};

void Report(benchmark::State& state, const std::string& prefix, const Totals& ours, const Totals& theirs) {
  const auto average = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
  state.counters[prefix + "paint_ms"] = average(ours.paint);
  state.counters[prefix + "cpu_ms"] = average(ours.cpu);
  state.counters[prefix + "ratio"] = theirs.paint > 0 ? ours.paint / theirs.paint : 0;
  state.counters[prefix + "process_ratio"] = theirs.process > 0 ? ours.process / theirs.process : 0;
  state.counters[prefix + "cpu_ratio"] = theirs.cpu > 0 ? ours.cpu / theirs.cpu : 0;
}

void BM_StartupToFirstPaint(benchmark::State& state) {
  SlowFeed feed;
  const QString baseline = qEnvironmentVariable("MOSSGLINT_BASELINE_PROBE");
  Totals mossglint, minimal, base;
  for (auto _ : state) {
    const Run ours = RunProbe(STARTUP_PROBE, feed.Url());
    const Run theirs = RunProbe(MINIMAL_PROBE);
    const Run before = baseline.isEmpty() ? Run{0, 0, 0} : RunProbe(baseline, feed.Url());
    if (ours.paintMs < 0 || theirs.paintMs < 0 || before.paintMs < 0) {
      state.SkipWithError("a probe did not start or did not paint");
      return;
    }
    state.SetIterationTime(ours.paintMs / 1000.0);
    mossglint.Add(ours);
    minimal.Add(theirs);
    base.Add(before);
  }
  Report(state, "", mossglint, minimal);
  state.counters["minimal_qt_paint_ms"] = benchmark::Counter(minimal.paint, benchmark::Counter::kAvgIterations);
  state.counters["minimal_qt_cpu_ms"] = benchmark::Counter(minimal.cpu, benchmark::Counter::kAvgIterations);
  if (!baseline.isEmpty()) Report(state, "baseline_", base, minimal);
  // One request a start: the check did run while the window came up.
  state.counters["feed_requests"] = feed.Requests();
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

// The slow feed's thread runs an event loop, which needs the application
// object.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  QCoreApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
