// Base64 encoding and decoding of 50 MB, side by side with coreutils'
// base64 on the same bytes (which reads them from a file and writes to
// /dev/null; Mossglint works on the bytes in memory, as its view does).
// The encoded text is what the view shows as it stands: no line breaks are
// added, so coreutils runs with -w0.
#include "bench/support/ChildProcess.h"
#include "tools/encoding/Base64Codec.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr qsizetype kSize = 50LL * 1024 * 1024;

struct Inputs {
  QTemporaryDir dir;
  QByteArray bytes;
  QString encoded;
  QString bytesPath;
  QString encodedPath;

  Inputs() {
    bytes.resize(kSize);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), kSize / 4);
    encoded = Base64Codec::Encode(bytes, false);
    bytesPath = dir.filePath("bytes.bin");
    encodedPath = dir.filePath("encoded.txt");
    Write(bytesPath, bytes);
    Write(encodedPath, encoded.toLatin1());
  }

  static void Write(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(data);
  }
};

Inputs& TheInputs() {
  static Inputs inputs;
  return inputs;
}

// Milliseconds coreutils' base64 takes with these arguments, or -1.
double CoreutilsMilliseconds(const QStringList& arguments) {
  return ChildProcess::WallMs(ChildProcess::Command("base64", arguments), ChildProcess::Quiet());
}

template <typename Work>
void SideBySide(benchmark::State& state, Work work, const QStringList& coreutilsArguments) {
  double ours = 0;
  double theirs = 0;
  // One untimed round of each first: the first large allocation of a fresh
  // process can wait on the kernel gathering huge pages, and coreutils'
  // first start on loading its program; neither is the work compared here.
  work();
  if (CoreutilsMilliseconds(coreutilsArguments) < 0) {
    state.SkipWithError("coreutils base64 is not available");
    return;
  }
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    work();
    const double mine = timer.nsecsElapsed() / 1e6;
    const double other = CoreutilsMilliseconds(coreutilsArguments);
    if (other < 0) {
      state.SkipWithError("coreutils base64 is not available");
      return;
    }
    state.SetIterationTime(mine / 1000.0);
    ours += mine;
    theirs += other;
  }
  state.SetBytesProcessed(state.iterations() * kSize);
  state.counters["mossglint_ms"] = benchmark::Counter(ours, benchmark::Counter::kAvgIterations);
  state.counters["coreutils_ms"] = benchmark::Counter(theirs, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void BM_Encode50MB(benchmark::State& state) {
  Inputs& in = TheInputs();
  SideBySide(state, [&] { benchmark::DoNotOptimize(Base64Codec::Encode(in.bytes, false)); }, {"-w0", in.bytesPath});
}
BENCHMARK(BM_Encode50MB)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Decode50MB(benchmark::State& state) {
  Inputs& in = TheInputs();
  SideBySide(state, [&] { benchmark::DoNotOptimize(Base64Codec::Decode(in.encoded)); }, {"-d", in.encodedPath});
}
BENCHMARK(BM_Decode50MB)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
