// The XML Formatter's engine side by side with `xmllint --format` on one
// 10 MB document written on a single line (a catalogue of records with
// attributes, entity references, non-ASCII text and comments), the shape a
// user pastes when they want it laid out; and on deep nesting (30,000
// nested elements, 3,000,000 never closed), which the formatter refuses to
// indent past its limit.
//
// Times: formatting in this process (the text already decoded, as the view
// hands it over), and each side as a process of its own on the same file,
// reading it and writing the result to /dev/null. Peak memory: the
// kernel's peak resident size of each process (this program formats when
// started with --format FILE).

#include "bench/support/ChildProcess.h"
#include "bench/support/XmlCatalog.h"
#include "tools/dataformat/XmlFormatter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kDocumentSize = 10LL * 1024 * 1024;
std::string gSelf;

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

struct Document {
  QString text;
  QString path;
};

const Document& TheDocument() {
  static const Document document = [] {
    const QByteArray out = XmlCatalog(kDocumentSize);
    Document doc{QString::fromUtf8(out), Folder().filePath("document.xml")};
    QFile file(doc.path);
    if (file.open(QIODevice::WriteOnly)) file.write(out);
    return doc;
  }();
  return document;
}

ChildProcess::Run Measure(const std::vector<std::string>& arguments) {
  return ChildProcess::Measure(gSelf, Folder().filePath("measure.txt").toStdString(), arguments);
}

void Format(benchmark::State& state, bool minify) {
  const Document& doc = TheDocument();
  double ours = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    XmlFormatter formatter;
    benchmark::DoNotOptimize(formatter.Format(doc.text, "  ", minify, false, false));
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000.0);
    ours += elapsed;
  }
  state.counters["mossglint_ms"] = ours / double(state.iterations());
  if (minify) return;

  const std::string path = doc.path.toStdString();
  const ChildProcess::Run self = Measure({gSelf, "--format", path});
  const ChildProcess::Run xmllint = Measure({"xmllint", "--format", path});
  if (self.ok) {
    state.counters["process_ms"] = self.wallMs;
    state.counters["mossglint_peak_MB"] = self.peakKilobytes / 1024.0;
  }
  if (xmllint.ok) {
    state.counters["xmllint_ms"] = xmllint.wallMs;
    state.counters["xmllint_peak_MB"] = xmllint.peakKilobytes / 1024.0;
    if (self.ok) {
      state.counters["ratio"] = self.wallMs / xmllint.wallMs;
      state.counters["memory_ratio"] = double(self.peakKilobytes) / xmllint.peakKilobytes;
    }
  } else {
    state.SetLabel("xmllint is not installed (make bench installs it)");
  }
}

void BM_Format10MB(benchmark::State& state) { Format(state, false); }
BENCHMARK(BM_Format10MB)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Minify10MB(benchmark::State& state) { Format(state, true); }
BENCHMARK(BM_Minify10MB)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Deep nesting: time in this process, peak memory of a child that formats
// the same file, beside xmllint (which stops at its own depth limit).
void BM_FormatDeep(benchmark::State& state) {
  const int depth = int(state.range(0));
  const bool closed = state.range(1) != 0;
  const QString text = QString("<a>").repeated(depth) + (closed ? QString("</a>").repeated(depth) : QString());
  const QString path = Folder().filePath(QString("deep-%1-%2.xml").arg(depth).arg(closed));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  file.close();
  double ours = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    XmlFormatter formatter;
    benchmark::DoNotOptimize(formatter.Format(text, "  ", false, false, false));
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000.0);
    ours += elapsed;
  }
  state.counters["mossglint_ms"] = ours / double(state.iterations());
  state.counters["input_MB"] = double(text.size()) / (1024 * 1024);
  const ChildProcess::Run self = Measure({gSelf, "--check", path.toStdString()});
  if (self.ok) state.counters["mossglint_peak_MB"] = self.peakKilobytes / 1024.0;
  const ChildProcess::Run xmllint = Measure({"xmllint", "--format", "--output", "/dev/null", path.toStdString()});
  if (xmllint.ok) {
    state.counters["xmllint_ms"] = xmllint.wallMs;
    state.counters["xmllint_peak_MB"] = xmllint.peakKilobytes / 1024.0;
  }
}
BENCHMARK(BM_FormatDeep)
    ->Args({30000, 1})
    ->Args({3000000, 0})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--format") == 0) {
    // Read, format and write as the view's Save does, from and to UTF-8.
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    XmlFormatter formatter;
    const QByteArray out = formatter.Format(QString::fromUtf8(file.readAll()), "  ", false, false, false).toUtf8();
    if (!formatter.ErrorMessage().isEmpty()) return 1;
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
    // Formats and drops the result, whatever the outcome: for peak memory.
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    XmlFormatter formatter;
    formatter.Format(QString::fromUtf8(file.readAll()), "  ", false, false, false);
    return 0;
  }
  if (const std::optional<int> code = ChildProcess::MeasureMode(argc, argv)) return *code;
  gSelf = argv[0];
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
