// The caret's keys on one 1 MB line (UTF-8 size) of each shape of text
// beside plain ASCII: a run of flags (no place inside it where a cluster
// starts whatever came before), words of letters with marks, Devanagari
// words, joined emoji families. Each key starts in the middle of the line:
// an arrow's step both ways, what Backspace takes, and the word scans of
// Ctrl+Left and Ctrl+Right.

#include "editor/model/ClusterSteps.h"
#include "editor/model/GapBuffer.h"

#include <QChar>
#include <QString>

#include <benchmark/benchmark.h>

using namespace DerizeVizo;

namespace {

constexpr qsizetype kBytes = 1'000'000;

enum Shape { kAscii, kFlags, kMarkedWords, kDevanagari, kFamilies };

QString ShapeText(int shape) {
  switch (shape) {
    case kAscii:
      return QStringLiteral("lorem ipsum dolor sit amet ").repeated(kBytes / 27);
    case kFlags:  // four bytes an indicator
      return u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"_qs.repeated(kBytes / 16);
    case kMarkedWords:  // "cafe" with two marks and a blank: 10 bytes
      return u"cafe\u0301\u0323 "_qs.repeated(kBytes / 10);
    case kDevanagari:  // a word of six characters and a blank: 19 bytes
      return u"\u0928\u092E\u0938\u094D\u0924\u0947 "_qs.repeated(kBytes / 19);
    default:  // 25 bytes a family
      return u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs.repeated(kBytes / 25);
  }
}

const char* const kShapeNames[] = {"ascii", "flags", "words with marks", "devanagari", "emoji families"};

bool IsLetter(char32_t c) { return QChar::isLetterOrNumber(c); }

struct Line {
  explicit Line(int shape) {
    buffer.SetText(ShapeText(shape));
    middle = ClusterStartAt(buffer, buffer.Length() / 2);
  }
  GapBuffer buffer;
  qint64 middle = 0;
};

void BM_ArrowStep(benchmark::State& state) {
  Line line(static_cast<int>(state.range(0)));
  state.SetLabel(kShapeNames[state.range(0)]);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ClusterEndAfter(line.buffer, line.middle));
    benchmark::DoNotOptimize(ClusterStartBefore(line.buffer, line.middle));
  }
}
BENCHMARK(BM_ArrowStep)->DenseRange(kAscii, kFamilies)->Unit(benchmark::kMicrosecond);

void BM_BackspaceStart(benchmark::State& state) {
  Line line(static_cast<int>(state.range(0)));
  state.SetLabel(kShapeNames[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(BackspaceStart(line.buffer, line.middle));
}
BENCHMARK(BM_BackspaceStart)->DenseRange(kAscii, kFamilies)->Unit(benchmark::kMicrosecond);

// Ctrl+Right and Ctrl+Left: to the next and the previous cluster that is no
// letter.
void BM_WordScans(benchmark::State& state) {
  Line line(static_cast<int>(state.range(0)));
  state.SetLabel(kShapeNames[state.range(0)]);
  const auto notLetter = [](char32_t c) { return !IsLetter(c); };
  for (auto _ : state) {
    benchmark::DoNotOptimize(NextClusterWhere(line.buffer, line.middle, line.buffer.Length(), notLetter));
    benchmark::DoNotOptimize(PreviousClusterWhere(line.buffer, line.middle, notLetter));
  }
}
BENCHMARK(BM_WordScans)->DenseRange(kAscii, kFamilies)->Unit(benchmark::kMicrosecond);

// A double click on a symbol: out to the letters either side, across the
// whole run of symbols (the line's half both ways for flags and families).
void BM_SymbolRunScans(benchmark::State& state) {
  Line line(static_cast<int>(state.range(0)));
  state.SetLabel(kShapeNames[state.range(0)]);
  for (auto _ : state) {
    benchmark::DoNotOptimize(NextClusterWhere(line.buffer, line.middle, line.buffer.Length(), IsLetter));
    benchmark::DoNotOptimize(PreviousClusterWhere(line.buffer, line.middle, IsLetter));
  }
}
BENCHMARK(BM_SymbolRunScans)->DenseRange(kAscii, kFamilies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
