// The JSON reader and writer side by side with `jq .` on one 40 MB document
// (generated records with nested objects, arrays, escapes, non-ASCII text
// and numbers of every form), and the JSON Viewer loading that document and
// showing its root.
//
// Times: pretty-printing in this process as the formatter does (read and
// written in one pass; through_tree_ms is parsing to a tree and writing it,
// as sorting keys needs), and each side as a process of its own on the same
// file (output to /dev/null). Peak memory: every
// side runs as its own process (this program formats when started with
// --format FILE), and the kernel's peak resident size of each is compared.

#include "base/LargeBuffers.h"
#include "bench/support/ChildProcess.h"
#include "platform/LatestWork.h"
#include "json/JSONParser.h"
#include "tools/jsontools/JSONTreeModel.h"
#include "tools/jsontools/JSONViewerUI.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kDocumentSize = 40LL * 1024 * 1024;
std::string gSelf;

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

struct Document {
  QByteArray bytes;
  QString path;
};

// Records of mixed shape, minified, until the size is reached.
const Document& TheDocument() {
  static const Document document = [] {
    QByteArray out = "[";
    for (qint64 i = 0; out.size() < kDocumentSize; ++i) {
      if (i) out += ',';
      const QByteArray n = QByteArray::number(i);
      out += R"({"id":)" + n + R"(,"name":"user )" + n + R"(","email":"user)" + n + R"(@example.com","active":)" +
             (i % 3 ? "true" : "false") + R"(,"score":)" + QByteArray::number(double(i) * 1.25 + 0.5, 'f', 2) +
             R"(,"ratio":-1.5e-3,"tags":["alpha","beta \"quoted\"","caf\u00e9",)" +
             "\"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\"" + R"(],"address":{"street":"Main St. )" + n +
             R"(","city":"Springfield","zip":null,"geo":[12.5,-7.25]},"notes":"line one\nline two\ttabbed"})";
    }
    out += "]\n";
    Document doc{out, Folder().filePath("document.json")};
    QFile file(doc.path);
    if (file.open(QIODevice::WriteOnly)) file.write(out);
    return doc;
  }();
  return document;
}

// Measured from a freshly started copy of this program (see ChildProcess::Measure).
ChildProcess::Run Measure(const std::vector<std::string>& arguments) {
  return ChildProcess::Measure(gSelf, Folder().filePath("measure.txt").toStdString(), arguments);
}

void BM_PrettyPrint40MB(benchmark::State& state) {
  const Document& doc = TheDocument();
  double ours = 0;
  double tree = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    JSONParser parser;
    benchmark::DoNotOptimize(parser.Format(doc.bytes, "  "));
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000.0);
    ours += elapsed;
    // The same through the whole tree, as sorting keys needs.
    timer.restart();
    benchmark::DoNotOptimize(JSONParser().Parse(doc.bytes)->ToJSON("  ", false));
    tree += timer.nsecsElapsed() / 1e6;
  }
  ours /= double(state.iterations());
  state.SetBytesProcessed(state.iterations() * doc.bytes.size());
  state.counters["mossglint_ms"] = ours;
  state.counters["through_tree_ms"] = tree / double(state.iterations());

  const std::string path = doc.path.toStdString();
  const ChildProcess::Run self = Measure({gSelf, "--format", path});
  const ChildProcess::Run jq = Measure({"jq", ".", path});
  if (self.ok) {
    state.counters["process_ms"] = self.wallMs;
    state.counters["mossglint_peak_MB"] = self.peakKilobytes / 1024.0;
  }
  if (jq.ok) {
    state.counters["jq_ms"] = jq.wallMs;
    state.counters["jq_peak_MB"] = jq.peakKilobytes / 1024.0;
    if (self.ok) {
      state.counters["jq_vs_process_time"] = jq.wallMs / self.wallMs;
      state.counters["memory_vs_jq"] = double(self.peakKilobytes) / jq.peakKilobytes;
    }
  } else {
    state.SetLabel("jq is not installed (make bench installs it)");
  }
}
BENCHMARK(BM_PrettyPrint40MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The viewer's LoadText until its rows show: the text to UTF-8, the strict
// parse (on the viewer's worker for a text this size), the root row expanded
// (5,000 child rows and the row of the rest) and selected.
void BM_ViewerLoad40MB(benchmark::State& state) {
  const QString text = QString::fromUtf8(TheDocument().bytes);
  JSONViewerUI view;
  view.resize(744, 776);
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    view.LoadText(text);
    while (LatestWork::Outstanding() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    if (view.Model->Count() == 0) state.SkipWithError("the viewer showed no rows");
  }
  state.counters["rows"] = double(view.Model->Count());
}
BENCHMARK(BM_ViewerLoad40MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--format") == 0) {
    // Read, check and pretty-print as the formatter does without sorting.
    // Read in one go into huge pages, as large buffers are elsewhere.
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    QByteArray bytes = LargeBuffers::UninitializedBytes(file.size());
    if (file.read(bytes.data(), bytes.size()) != bytes.size()) return 1;
    try {
      const QByteArray out = JSONParser().Format(bytes, "  ").text;
      std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
      std::fputc('\n', stdout);
    } catch (const JSONParseException&) {
      return 1;
    }
    return 0;
  }
  if (const std::optional<int> code = ChildProcess::MeasureMode(argc, argv)) return *code;
  gSelf = argv[0];
  // The viewer needs a widget application; no window is shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
