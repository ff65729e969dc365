// Decoding and verifying a 100 KB HS256 token (header, payload shown as
// indented JSON, claims, signature check) beside python3-jwt's
// jwt.decode with verification of the same token, timed in its own loop.

#include "base/LargeBuffers.h"
#include "tools/security/Digests.h"
#include "tools/security/JwtDecoding.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <cstdio>

namespace {

const char kSecret[] = "benchmark-secret";

QByteArray B64(const QByteArray& bytes) {
  return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

const QString& Token() {
  static const QString token = [] {
    QByteArray payload = R"({"sub":"bench","iat":1700000000,"exp":4100000000,"items":[)";
    for (int i = 0; payload.size() < 75000; ++i)
      payload += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"name":"item )" +
                 QByteArray::number(i) + R"(","tags":["a","b"]})";
    payload += "]}";
    const QByteArray input = B64(R"({"alg":"HS256","typ":"JWT"})") + '.' + B64(payload);
    const QByteArray mac = Digests::Hmac(Digests::Algorithm::Sha256, QByteArrayView(kSecret), input);
    return QString::fromLatin1(input + '.' + B64(mac));
  }();
  return token;
}

void BM_DecodeAndVerify(benchmark::State& state) {
  const QString& token = Token();
  for (auto _ : state) {
    JwtDecoding::Decoded decoded = JwtDecoding::Decode(token, kSecret, 1700000000);
    if (!decoded.verdict || decoded.verdict->kind != JwtDecoding::Verdict::Kind::Verified)
      state.SkipWithError("the token did not verify");
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["token_bytes"] = static_cast<double>(token.size());
}
BENCHMARK(BM_DecodeAndVerify)->Unit(benchmark::kMillisecond);

// python3-jwt in one interpreter: the mean of 200 decodes, in milliseconds.
void BM_Python3Jwt(benchmark::State& state) {
  const QString script = QStringLiteral(
                             "import sys, time, json, jwt\n"
                             "token = sys.stdin.read()\n"
                             "n = 200\n"
                             "t = time.perf_counter()\n"
                             "for _ in range(n):\n"
                             "    claims = jwt.decode(token, '%1', algorithms=['HS256'])\n"
                             "    json.dumps(claims, indent=2)\n"
                             "print((time.perf_counter() - t) / n * 1000)\n")
                             .arg(QLatin1StringView(kSecret));
  for (auto _ : state) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    python.write(Token().toLatin1());
    python.closeWriteChannel();
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
      state.SkipWithError("python3-jwt is not available (make bench installs it)");
      break;
    }
    const double ms = python.readAllStandardOutput().trimmed().toDouble();
    state.SetIterationTime(ms / 1000.0);
  }
}
BENCHMARK(BM_Python3Jwt)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The heap as the application sets it up.
  LargeBuffers::KeepFreedMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
