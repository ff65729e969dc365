// Time from starting the process to the main window's first paint (the probe
// then quits), for Mossglint and for a minimal Qt Widgets program started the
// same way. Without a display both run on the offscreen platform. Mossglint
// starts with its update check due, against a feed on 127.0.0.1 that takes
// five seconds to answer: the check must not hold up the first paint.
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

double RunMilliseconds(const QString& program, const QString& feed = {}) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!feed.isEmpty()) env.insert("MOSSGLINT_BENCH_FEED", feed);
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
  SlowFeed feed;
  double mossglint = 0;
  double minimal = 0;
  for (auto _ : state) {
    const double ours = RunMilliseconds(STARTUP_PROBE, feed.Url());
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
