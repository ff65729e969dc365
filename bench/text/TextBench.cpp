// The three text tools side by side with the command-line tools a developer
// would otherwise use, on the same files: GNU diff --minimal, LC_ALL=C sort -u
// and grep -P -o (each run as a process, output to /dev/null). Mossglint's
// times include what its view does with the result (the difference area and
// its colours; the listing, highlights and replacement).
#include "app/widgets/ExactText.h"
#include "bench/support/ChildProcess.h"
#include "editor/control/Editor.h"
#include "tools/text/LineDiff.h"
#include "tools/text/LineSorting.h"
#include "tools/text/PatternRun.h"
#include "tools/text/RegExpUI.h"
#include "tools/text/TextDiffUI.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace {

QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

QString Write(const QString& name, const QString& text) {
  const QString path = Dir().filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  return path;
}

QString Word(QRandomGenerator& random) {
  static const char* words[] = {"alpha", "beta",   "gamma", "delta", "epsilon", "zeta",    "eta", "theta", "iota",
                                "kappa", "lambda", "mu",    "nu",    "xi",      "omicron", "pi",  "rho",   "sigma"};
  return QString::fromLatin1(words[random.bounded(18)]);
}

QString Line(QRandomGenerator& random) {
  return Word(random) + ' ' + Word(random) + ' ' + QString::number(random.bounded(100000)) + ' ' + Word(random);
}

// Milliseconds the peer takes, or -1.
double PeerMilliseconds(const QString& program, const QStringList& arguments, bool cLocale = false) {
  // diff and grep exit with 1 when the files differ or nothing matched.
  ChildProcess::Options options = ChildProcess::Quiet();
  options.highestExitCode = 1;
  if (cLocale) options.environment = {"LC_ALL=C"};
  return ChildProcess::WallMs(ChildProcess::Command(program, arguments), options);
}

template <typename Work>
void SideBySide(benchmark::State& state, Work work, const QString& peer, const char* peerName,
                const QStringList& arguments, bool cLocale = false) {
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    work();
    const double mine = timer.nsecsElapsed() / 1e6;
    const double other = PeerMilliseconds(peer, arguments, cLocale);
    if (other < 0) {
      state.SkipWithError("the peer program is not available");
      return;
    }
    state.SetIterationTime(mine / 1000.0);
    ours += mine;
    theirs += other;
  }
  state.counters["mossglint_ms"] = benchmark::Counter(ours, benchmark::Counter::kAvgIterations);
  state.counters[peerName] = benchmark::Counter(theirs, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

// 2,000 against 2,000 lines: `shared` of a hundred lines are kept, the rest
// replaced at scattered places.
void BM_Diff2000(benchmark::State& state) {
  const int sharedPercent = static_cast<int>(state.range(0));
  QRandomGenerator random(7);
  QStringList left, right;
  for (int k = 0; k < 2000; ++k) {
    const QString line = Line(random);
    left << line;
    right << (int(random.bounded(100)) < sharedPercent ? line : Line(random) + " changed");
  }
  const QString leftText = left.join('\n') + '\n';
  const QString rightText = right.join('\n') + '\n';
  const QString leftPath = Write("left.txt", leftText);
  const QString rightPath = Write("right.txt", rightText);
  if (state.range(1) == 0) {
    // The comparison alone, without the view.
    SideBySide(state, [&] { benchmark::DoNotOptimize(LineDiff::Compare(leftText, rightText, {})); }, "diff", "diff_ms",
               {"--minimal", leftPath, rightPath});
    return;
  }
  TextDiffUI view;
  view.show();
  // Set as typing would: each box's change compares.
  view.LeftArea()->SetText(leftText);
  view.RightArea()->SetText(rightText);
  // One comparison per press of an option, the difference area filled and coloured.
  SideBySide(state, [&] { view.IgnoreSpaceCheck()->toggle(); }, "diff", "diff_ms", {"--minimal", leftPath, rightPath});
}

// Arguments: the percentage of shared lines (95: most, 0: none), and 1 for
// the whole view or 0 for the comparison alone.
BENCHMARK(BM_Diff2000)
    ->ArgNames({"shared", "view"})
    ->Args({95, 1})
    ->Args({0, 1})
    ->Args({95, 0})
    ->Args({0, 0})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// One million lines, half of them repeats, sorted A-Z with duplicates removed.
void BM_SortDedupeMillionLines(benchmark::State& state) {
  QRandomGenerator random(11);
  QStringList lines;
  for (int k = 0; k < 1000000; ++k) lines << Line(random);
  for (int k = 0; k < 1000000; k += 2) lines[k] = lines[random.bounded(k + 1)];
  const QString text = lines.join('\n') + '\n';
  const QString path = Write("lines.txt", text);
  LineSorting::Options options;
  options.dedupe = true;
  SideBySide(
      state, [&] { benchmark::DoNotOptimize(LineSorting::Process(text, options, {})); }, "sort", "sort_ms",
      {"-u", path}, true);
}
BENCHMARK(BM_SortDedupeMillionLines)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A pattern with two groups over 1 MB: 500 matches listed and highlighted,
// every match replaced (about 35,000). With the view, most of the time is
// the text area taking the new megabyte of result text.
void BM_RegExpOneMegabyte(benchmark::State& state) {
  QRandomGenerator random(5);
  QString text;
  while (text.size() < 1024 * 1024) text += Line(random) + '\n';
  const QString path = Write("regexp.txt", text);
  const QString pattern = QStringLiteral("(\\w+) (\\d+)");
  if (state.range(0) == 0) {
    // The run alone, without the view.
    SideBySide(state, [&] { benchmark::DoNotOptimize(PatternRun::Run(pattern, QStringLiteral("\\2 \\1"), text, {})); },
               "grep", "grep_ms", {"-P", "-o", pattern, path});
    return;
  }
  RegExpUI view;
  view.show();
  ExactText::Set(view.ReplaceField(), QStringLiteral("\\2 \\1"));
  ExactText::Set(view.TestArea(), text);
  ExactText::Set(view.PatternField(), pattern);
  // Each run gets a new replacement, so the result area shows a new text.
  bool swapped = false;
  SideBySide(state,
             [&] {
               swapped = !swapped;
               ExactText::Set(view.ReplaceField(), swapped ? QStringLiteral("\\1 \\2") : QStringLiteral("\\2 \\1"));
             },
             "grep", "grep_ms", {"-P", "-o", pattern, path});
}
// Argument: 1 for the whole view, 0 for the run alone.
BENCHMARK(BM_RegExpOneMegabyte)
    ->ArgName("view")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
