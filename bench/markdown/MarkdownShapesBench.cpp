// The Markdown engine beside cmark on 10 MB documents of each shape people
// write (README-like prose, nested lists, pipe tables, nested quotes with
// emphasis, code, and the CommonMark examples), every converter as a whole
// process: the engine through markdown_probe, which reads the file and writes
// the HTML as cmark does, so both sides pay for reading and writing. Tables
// are compared with cmark-gfm and its table extension, which renders them.
//
// Each shape runs its converters in turn, round after round (alternating, so
// a change in the machine's load falls on both), and reports the medians of
// processor time (user plus system) and of peak resident size, with their
// ratios to the peer. MOSSGLINT_BENCH_ROUNDS sets the rounds (5 unless set);
// MOSSGLINT_BASELINE_MARKDOWN_PROBE, naming another build's markdown_probe,
// adds that build to the same rounds, so a change is measured against its
// base side by side. With --write FOLDER [BYTES] the program only writes the
// documents there (10 MB unless BYTES says), to profile the engine on them.

#include "bench/markdown/MarkdownShapes.h"
#include "bench/support/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kDocumentSize = 10 * 1024 * 1024;
std::string gSelf;

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

std::string Write(const std::string& name, const std::string& text, const QDir& folder = QDir(Folder().path())) {
  const QString path = folder.filePath(QString::fromStdString(name) + ".md");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
    return {};
  return path.toStdString();
}

// The shared conformance examples' Markdown, one after the other until the
// size is reached.
std::string Examples(size_t bytes) {
  QFile file(MARKDOWN_EXAMPLES);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::string all;
  for (const QJsonValue& example : QJsonDocument::fromJson(file.readAll()).array())
    all += example.toObject().value("markdown").toString().toStdString() + "\n\n";
  std::string text;
  while (!all.empty() && text.size() < bytes) text += all;
  return text;
}

int Rounds() {
  const int rounds = qEnvironmentVariableIntValue("MOSSGLINT_BENCH_ROUNDS");
  return rounds > 0 ? rounds : 5;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Converter {
  std::string name;
  std::vector<std::string> command;  // the file's path goes last
  std::vector<double> cpuMs, peakMB;
  bool failed = false;
};

void Measure(Converter& converter, const std::string& path) {
  std::vector<std::string> arguments = converter.command;
  arguments.push_back(path);
  // From a freshly started copy of this program (see ChildProcess::Measure).
  const ChildProcess::Run run = ChildProcess::Measure(gSelf, Folder().filePath("measure.txt").toStdString(), arguments);
  if (!run.ok) {
    converter.failed = true;
    return;
  }
  converter.cpuMs.push_back(run.cpuMs);
  converter.peakMB.push_back(run.peakKilobytes / 1024.0);
}

void SideBySide(benchmark::State& state, const std::string& name, const std::string& text, bool tables) {
  const std::string path = Write(name, text);
  if (text.empty() || path.empty()) {
    state.SkipWithError("the document could not be made");
    return;
  }
  std::vector<Converter> converters;
  converters.push_back({"mossglint", {MARKDOWN_PROBE}, {}, {}, false});
  converters.push_back(tables ? Converter{"cmark-gfm", {"cmark-gfm", "-e", "table"}, {}, {}, false}
                              : Converter{"cmark", {"cmark"}, {}, {}, false});
  const QString baseline = qEnvironmentVariable("MOSSGLINT_BASELINE_MARKDOWN_PROBE");
  if (!baseline.isEmpty()) converters.push_back({"baseline", {baseline.toStdString()}, {}, {}, false});

  for (auto _ : state) {
    for (int round = 0; round < Rounds(); ++round) {
      for (Converter& converter : converters) Measure(converter, path);
    }
  }
  if (converters[0].failed) {
    state.SkipWithError("markdown_probe failed");
    return;
  }
  const double ours = Median(converters[0].cpuMs);
  const double oursMB = Median(converters[0].peakMB);
  state.SetIterationTime(ours / 1000.0);
  state.SetBytesProcessed(state.iterations() * qint64(text.size()));
  state.counters["mossglint_cpu_ms"] = ours;
  state.counters["mossglint_peak_MB"] = oursMB;
  const Converter& peer = converters[1];
  if (peer.failed) {
    state.SetLabel(peer.name + " is not installed (make bench installs it)");
  } else {
    state.SetLabel("beside " + peer.name);
    state.counters["peer_cpu_ms"] = Median(peer.cpuMs);
    state.counters["peer_peak_MB"] = Median(peer.peakMB);
    state.counters["cpu_vs_peer"] = ours / Median(peer.cpuMs);
    state.counters["memory_vs_peer"] = oursMB / Median(peer.peakMB);
  }
  if (converters.size() > 2 && !converters[2].failed) {
    state.counters["baseline_cpu_ms"] = Median(converters[2].cpuMs);
    state.counters["baseline_peak_MB"] = Median(converters[2].peakMB);
  }
}

void BM_Shape(benchmark::State& state, MarkdownShapes::ShapeName shape) {
  static std::map<MarkdownShapes::Shape, std::string> documents;
  auto found = documents.find(shape.shape);
  if (found == documents.end())
    found = documents.emplace(shape.shape, MarkdownShapes::Generate(shape.shape, kDocumentSize)).first;
  SideBySide(state, shape.name, found->second, shape.shape == MarkdownShapes::Shape::Tables);
}

void BM_Examples(benchmark::State& state) {
  static const std::string text = Examples(kDocumentSize);
  SideBySide(state, "examples", text, false);
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> code = ChildProcess::MeasureMode(argc, argv)) return *code;
  if ((argc == 3 || argc == 4) && std::string_view(argv[1]) == "--write") {
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const size_t bytes = argc == 4 ? size_t(std::stoull(argv[3])) : kDocumentSize;
    bool written = !Write("examples", Examples(bytes), folder).empty();
    for (const MarkdownShapes::ShapeName& shape : MarkdownShapes::All())
      written = !Write(shape.name, MarkdownShapes::Generate(shape.shape, bytes), folder).empty() && written;
    return written ? 0 : 1;
  }
  gSelf = argv[0];
  for (const MarkdownShapes::ShapeName& shape : MarkdownShapes::All()) {
    benchmark::RegisterBenchmark((std::string("BM_Shape/") + shape.name).c_str(), BM_Shape, shape)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_Shape/commonmark_examples", BM_Examples)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
