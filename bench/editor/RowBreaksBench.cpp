// Soft wrap of one 1 MB line (UTF-8 size) of each shape of text beside
// plain ASCII: a run of marks on one base, words of a thousand marks,
// Hangul in conjoining jamo, joined emoji families. RowStarts is what a
// wrapping area runs for a line on load and on every keystroke in it; the
// caret step is an arrow key in the middle of the line.

#include "base/GraphemeBreaker.h"
#include "editor/model/ClusterSteps.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/RowBreaks.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace DerizeVizo;

namespace {

constexpr qsizetype kBytes = 1'000'000;

enum Shape { kAscii, kMarkRun, kMarkWords, kJamo, kFamilies };

QString ShapeText(int shape) {
  QString text;
  switch (shape) {
    case kAscii:
      while (text.toUtf8().size() < kBytes) text += QStringLiteral("lorem ipsum dolor sit amet ").repeated(1000);
      break;
    case kMarkRun:  // U+0301 is two bytes
      text = u"a"_qs + QString(kBytes / 2, QChar(0x0301));
      break;
    case kMarkWords:
      text = (u"x"_qs + QString(1000, QChar(0x0301))).repeated(kBytes / 2001);
      break;
    case kJamo:  // three bytes each; syllables of two and three jamo with a blank now and then
      for (int i = 0; text.size() * 3 < kBytes; ++i) {
        text += QChar(0x1100 + i % 19);
        text += QChar(0x1161 + i % 21);
        if (i % 3 == 0) text += QChar(0x11A8 + i % 27);
        if (i % 4 == 3) text += QLatin1Char(' ');
      }
      break;
    default:  // 25 bytes a family
      text = u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs.repeated(kBytes / 25);
      break;
  }
  return text;
}

const char* const kShapeNames[] = {"ascii", "mark run", "marks x1000 words", "jamo", "emoji families"};

struct Surface {
  Surface() : image(600, 60, QImage::Format_ARGB32), painter(&image), g(painter, 600, 60) {
    g.SetFont(QStringLiteral("Menlo"), 12, false, false, false);
  }
  QImage image;
  QPainter painter;
  Graphics g;
};

void BM_RowStarts(benchmark::State& state) {
  Surface s;
  GapBuffer buffer;
  buffer.SetText(ShapeText(static_cast<int>(state.range(0))));
  state.SetLabel(kShapeNames[state.range(0)]);
  size_t rows = 0;
  for (auto _ : state) {
    const std::vector<qint64> starts = RowStarts(buffer, 0, buffer.Length(), s.g, 300, QStringLiteral("    "));
    rows = starts.size();
    benchmark::DoNotOptimize(starts.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["chars"] = static_cast<double>(buffer.Length());
}
BENCHMARK(BM_RowStarts)->DenseRange(kAscii, kFamilies)->Unit(benchmark::kMillisecond)->UseRealTime();

// An arrow key's step from the middle of the line, both ways.
void BM_CaretStep(benchmark::State& state) {
  GapBuffer buffer;
  buffer.SetText(ShapeText(static_cast<int>(state.range(0))));
  state.SetLabel(kShapeNames[state.range(0)]);
  const qint64 middle = buffer.Length() / 2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ClusterEndAfter(buffer, middle));
    benchmark::DoNotOptimize(ClusterStartBefore(buffer, middle));
  }
}
BENCHMARK(BM_CaretStep)->DenseRange(kAscii, kFamilies)->Unit(benchmark::kMicrosecond);

// The cluster walker alone over the same texts.
void BM_ClusterWalk(benchmark::State& state) {
  const std::u32string text = ShapeText(static_cast<int>(state.range(0))).toStdU32String();
  state.SetLabel(kShapeNames[state.range(0)]);
  for (auto _ : state) {
    GraphemeBreaker breaker;
    qint64 clusters = 0;
    for (char32_t c : text) clusters += breaker.BreakBefore(c);
    benchmark::DoNotOptimize(clusters);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ClusterWalk)->DenseRange(kAscii, kFamilies)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
