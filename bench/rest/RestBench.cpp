// A 1.9 MB JSON response from a server on 127.0.0.1: the REST Client's
// Send until the indented body is shown, beside `curl -s URL | jq .` against
// the same server (run in a thread of its own here, so curl's request is
// answered while this program waits).

#include "tools/rest/RestClientTool.h"
#include "tools/rest/RestClientUI.h"

#include "editor/control/Editor.h"
#include "tests/support/LocalHttpServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

QByteArray Document() {
  QByteArray json = "[";
  for (int i = 0; json.size() < 1900000; ++i)
    json += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) +
            R"(,"name":"record )" + QByteArray::number(i) + R"(","active":true,"score":)" +
            QByteArray::number(i * 0.5) + R"(,"tags":["x","y"],"nested":{"a":null}})";
  return json + "]";
}

const QByteArray& Body() {
  static const QByteArray body = Document();
  return body;
}

// The server for curl lives on a thread with its own event loop.
class ServerThread : public QThread {
 public:
  QString url;
  void run() override {
    LocalHttpServer server([](QTcpSocket* socket, const LocalHttpServer::Request&) {
      LocalHttpServer::Reply(socket, 200, Body(), {"Content-Type: application/json"});
    },
                         QHostAddress::LocalHost, 600000);
    url = server.Url("/data.json");
    ready = true;
    exec();
  }
  std::atomic<bool> ready = false;
};

void BM_RestClientSend(benchmark::State& state) {
  LocalHttpServer server([](QTcpSocket* socket, const LocalHttpServer::Request&) {
    LocalHttpServer::Reply(socket, 200, Body(), {"Content-Type: application/json"});
  },
                       QHostAddress::LocalHost, 600000);
  RestClientTool tool;
  std::unique_ptr<ToolView> view(tool.CreateView());
  auto* ui = static_cast<RestClientUI*>(view.get());
  ui->show();
  ui->UrlField()->setText(server.Url("/data.json"));
  for (auto _ : state) {
    ui->SendButton()->click();
    while (ui->IsSending()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!ui->ResponseBodyArea()->Text().startsWith("[\n  {")) state.SkipWithError("the body was not shown as JSON");
  }
  state.counters["bytes"] = static_cast<double>(Body().size());
}
BENCHMARK(BM_RestClientSend)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CurlPipeJq(benchmark::State& state) {
  ServerThread thread;
  thread.start();
  while (!thread.ready) QThread::msleep(5);
  for (auto _ : state) {
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("curl -s --noproxy '*' '%1' | jq .").arg(thread.url)});
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0) {
      state.SkipWithError("curl or jq is not available (make bench installs them)");
      break;
    }
  }
  thread.quit();
  thread.wait();
}
BENCHMARK(BM_CurlPipeJq)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
