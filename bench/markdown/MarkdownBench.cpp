// DuvavozeZiz::ToHTML side by side with cmark and cmark-gfm -e table, on one
// 10 MB document (the shared conformance examples' Markdown, concatenated
// until the size is reached) and on pathological inputs.
//
// Times: ToHTML in this process against each tool run as a process on the
// same file (output to /dev/null). Peak memory: every converter runs as its
// own process (this program converts when started with --convert FILE), and
// the kernel's peak resident size of each child is compared.

#include "bench/support/ChildProcess.h"
#include "markdown/render/ToHTML.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstring>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kDocumentSize = 10LL * 1024 * 1024;
std::string gSelf;

struct Input {
  QString text;
  QString path;
};

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

Input MakeInput(const QString& name, const QString& text) {
  Input input{text, Folder().filePath(name)};
  QFile file(input.path);
  if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  return input;
}

const Input& Document() {
  static const Input input = [] {
    QFile file(MARKDOWN_EXAMPLES);
    file.open(QIODevice::ReadOnly);
    const QJsonArray examples = QJsonDocument::fromJson(file.readAll()).array();
    QString all;
    for (const QJsonValue& example : examples) all += example.toObject().value("markdown").toString() + "\n\n";
    QString text;
    while (text.toUtf8().size() < kDocumentSize) text += all;
    return MakeInput("document.md", text);
  }();
  return input;
}

// Measured from a freshly started copy of this program (see ChildProcess::Measure).
ChildProcess::Run Measure(const std::vector<std::string>& arguments) {
  return ChildProcess::Measure(gSelf, Folder().filePath("measure.txt").toStdString(), arguments);
}

void SideBySide(benchmark::State& state, const Input& input) {
  const qint64 bytes = input.text.toUtf8().size();
  double ours = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(DuvavozeZiz::ToHTML(input.text));
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000.0);
    ours += elapsed;
  }
  ours /= double(state.iterations());
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["mossglint_ms"] = ours;

  const std::string path = input.path.toStdString();
  const ChildProcess::Run self = Measure({gSelf, "--convert", path});
  const ChildProcess::Run cmark = Measure({"cmark", path});
  const ChildProcess::Run gfm = Measure({"cmark-gfm", "-e", "table", path});
  if (self.ok) state.counters["mossglint_peak_MB"] = self.peakKilobytes / 1024.0;
  if (cmark.ok) state.counters["cmark_peak_MB"] = cmark.peakKilobytes / 1024.0;
  if (cmark.ok) {
    state.counters["cmark_ms"] = cmark.wallMs;
    state.counters["time_vs_cmark"] = ours / cmark.wallMs;
    if (self.ok) state.counters["memory_vs_cmark"] = double(self.peakKilobytes) / cmark.peakKilobytes;
  }
  if (gfm.ok) {
    state.counters["gfm_ms"] = gfm.wallMs;
    state.counters["time_vs_gfm"] = ours / gfm.wallMs;
    if (self.ok) state.counters["memory_vs_gfm"] = double(self.peakKilobytes) / gfm.peakKilobytes;
  }
  if (!cmark.ok || !gfm.ok) state.SetLabel("cmark or cmark-gfm is not installed (make bench installs them)");
}

void BM_Document10MB(benchmark::State& state) { SideBySide(state, Document()); }
BENCHMARK(BM_Document10MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Pathological inputs of 10,000 and 50,000 repetitions: near-linear time
// shows as five times the time for five times the input.
void BM_Pathological(benchmark::State& state, const char* name, const char* piece, const char* tail) {
  static std::map<std::string, Input> inputs;
  const int repetitions = int(state.range(0));
  const std::string key = std::string(name) + std::to_string(repetitions);
  auto found = inputs.find(key);
  if (found == inputs.end()) {
    const QString text = QString::fromUtf8(piece).repeated(repetitions) + tail;
    found = inputs.emplace(key, MakeInput(QString::fromStdString(key) + ".md", text)).first;
  }
  SideBySide(state, found->second);
}
#define PATHOLOGICAL(name, piece, tail)                        \
  BENCHMARK_CAPTURE(BM_Pathological, name, #name, piece, tail) \
      ->Arg(10000)                                             \
      ->Arg(50000)                                             \
      ->UseManualTime()                                        \
      ->Iterations(3)                                          \
      ->Unit(benchmark::kMillisecond)
PATHOLOGICAL(nested_brackets, "[", "a");
PATHOLOGICAL(emphasis_openers, "*a", "");
PATHOLOGICAL(unmatched_backticks, "`a``b", "");
PATHOLOGICAL(declarations, "<!", "");
PATHOLOGICAL(processing, "<?", "");
PATHOLOGICAL(nested_quotes, "> ", "a");
PATHOLOGICAL(nested_lists, "- ", "a");
PATHOLOGICAL(unclosed_links, "[a](b", "");

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--convert") == 0) {
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    // The bytes go before the conversion, as a converter reading a file would.
    const QString text = QString::fromUtf8(file.readAll());
    const QString html = DuvavozeZiz::ToHTML(text);
    return html.isNull() ? 1 : 0;
  }
  if (const std::optional<int> code = ChildProcess::MeasureMode(argc, argv)) return *code;
  gSelf = argv[0];
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
