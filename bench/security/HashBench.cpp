// Hashing a 200 MB file, the Hash Generator's limit: each algorithm on its
// own side by side with `openssl dgst` and the coreutils tool on the same
// file (each reads the file itself, as Mossglint does), then all six at once
// as the view computes them, beside the slowest single algorithm plus one
// read of the file.
#include "bench/support/ChildProcess.h"
#include "tools/security/DigestJob.h"
#include "tools/security/Digests.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using Digests::Algorithm;

constexpr qsizetype kSize = 200LL * 1024 * 1024;

struct Input {
  QTemporaryDir dir;
  QString path;

  Input() {
    QByteArray bytes(kSize, '\0');
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), kSize / 4);
    path = dir.filePath("data.bin");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  }
};

Input& TheInput() {
  static Input input;
  return input;
}

double Milliseconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

// Milliseconds a program takes on the file, or -1 when it is not there.
double ProgramMilliseconds(const QString& program, const QStringList& arguments) {
  return ChildProcess::WallMs(ChildProcess::Command(program, arguments), ChildProcess::Quiet());
}

QByteArray ReadFile(const QString& path) {
  QByteArray data;
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (file == nullptr) return data;
  data.reserve(kSize);
  std::vector<char> buffer(1 << 20);
  size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) data.append(buffer.data(), got);
  std::fclose(file);
  return data;
}

// Reads the file in chunks and hashes it with one algorithm.
void HashFile(Algorithm algorithm, const QString& path) {
  Digests::Hasher hasher(algorithm);
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (file == nullptr) return;
  std::vector<char> buffer(1 << 20);
  size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    hasher.Update(QByteArrayView(buffer.data(), static_cast<qsizetype>(got)));
  }
  std::fclose(file);
  benchmark::DoNotOptimize(hasher.Final());
}

struct Tool {
  Algorithm algorithm;
  const char* openssl;    // openssl dgst option
  const char* coreutils;  // coreutils program, or nullptr
};

const Tool kTools[] = {
    {Algorithm::Md5, "-md5", "md5sum"},          {Algorithm::Sha1, "-sha1", "sha1sum"},
    {Algorithm::Sha256, "-sha256", "sha256sum"}, {Algorithm::Sha512, "-sha512", "sha512sum"},
    {Algorithm::Sha3_256, "-sha3-256", nullptr}, {Algorithm::Sha3_512, "-sha3-512", nullptr},
};

void BM_OneAlgorithm(benchmark::State& state) {
  const Tool& tool = kTools[state.range(0)];
  const QString& path = TheInput().path;
  double ours = 0, openssl = 0, coreutils = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    HashFile(tool.algorithm, path);
    const double mine = Milliseconds(timer);
    const double theirs = ProgramMilliseconds("openssl", {"dgst", tool.openssl, path});
    if (theirs < 0) {
      state.SkipWithError("openssl is not available");
      return;
    }
    if (tool.coreutils != nullptr) coreutils += ProgramMilliseconds(tool.coreutils, {path});
    state.SetIterationTime(mine / 1000.0);
    ours += mine;
    openssl += theirs;
  }
  state.SetLabel(QString::fromLatin1(tool.openssl + 1).toStdString());
  state.SetBytesProcessed(state.iterations() * kSize);
  state.counters["mossglint_ms"] = benchmark::Counter(ours, benchmark::Counter::kAvgIterations);
  state.counters["openssl_ms"] = benchmark::Counter(openssl, benchmark::Counter::kAvgIterations);
  if (tool.coreutils != nullptr) {
    state.counters["coreutils_ms"] = benchmark::Counter(coreutils, benchmark::Counter::kAvgIterations);
  }
  state.counters["ratio_openssl"] = openssl > 0 ? ours / openssl : 0;
}
BENCHMARK(BM_OneAlgorithm)->DenseRange(0, 5)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// All six through the view's job, against reading the file once plus the
// slowest single algorithm over the bytes in memory.
void BM_AllSixAtOnce(benchmark::State& state) {
  const QString& path = TheInput().path;
  double ours = 0, budget = 0;
  for (auto _ : state) {
    DigestJob job;
    QEventLoop loop;
    QObject::connect(&job, &DigestJob::Finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    job.HashFile(path, QByteArray(), false);
    loop.exec();
    const double mine = Milliseconds(timer);

    timer.restart();
    const QByteArray data = ReadFile(path);
    const double read = Milliseconds(timer);
    double slowest = 0;
    for (const Tool& tool : kTools) {
      timer.restart();
      benchmark::DoNotOptimize(Digests::Digest(tool.algorithm, data));
      slowest = std::max(slowest, Milliseconds(timer));
    }
    state.SetIterationTime(mine / 1000.0);
    ours += mine;
    budget += read + slowest;
  }
  state.SetBytesProcessed(state.iterations() * kSize);
  state.counters["mossglint_ms"] = benchmark::Counter(ours, benchmark::Counter::kAvgIterations);
  state.counters["read_plus_slowest_ms"] = benchmark::Counter(budget, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = budget > 0 ? ours / budget : 0;
}
BENCHMARK(BM_AllSixAtOnce)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The job delivers its result through the event loop.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
