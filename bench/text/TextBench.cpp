// The three text tools side by side with the command-line tools a developer
// would otherwise use, on the same files: GNU diff --minimal, LC_ALL=C sort -u
// and grep -P -o (each run as a process, output to /dev/null). Mossglint's
// times include what its view does with the result (the difference area and
// its colours; the listing, highlights and replacement). Text Diff is also
// timed as a window: one long line pasted and a key typed into it, for the
// longest stretch the event loop was held up.
#include "app/widgets/ExactText.h"
#include "bench/support/ChildProcess.h"
#include "editor/control/Editor.h"
#include "platform/LatestWork.h"
#include "tools/text/LineDiff.h"
#include "tools/text/LineSorting.h"
#include "tools/text/PatternRun.h"
#include "tools/text/RegExpUI.h"
#include "tools/text/TextDiffUI.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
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

// The longest stretch the event loop is held up while `action` runs and its
// view settles: a heartbeat ticks every 5 ms, and the view has settled once
// no background work is left and 300 ms passed without a late tick.
double BlockedMs(const std::function<void()>& action) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 worst = 0;
  qint64 lastLate = 0;
  QTimer heartbeat;
  heartbeat.setInterval(5);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    worst = std::max(worst, now - last);
    if (now - last > 25) lastLate = now;
    last = now;
  });
  heartbeat.start();
  last = clock.elapsed();
  action();
  worst = std::max(worst, clock.elapsed() - last);
  lastLate = clock.elapsed();
  while (LatestWork::Outstanding() > 0 || clock.elapsed() - lastLate < 300)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  return static_cast<double>(worst);
}

// One line of plain ASCII, of control characters (all but the line ends)
// or of emoji.
QString LongLine(int shape, qsizetype size) {
  QString line;
  line.reserve(size + 8);
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x8E\x89\xF0\x9F\x91\x8D");
  for (qsizetype i = 0; line.size() < size; ++i) {
    if (shape == 0) {
      line += QChar(char16_t(u'a' + i % 26));
    } else if (shape == 1) {
      const char16_t c = char16_t(1 + i % 31);
      line += QChar(c == u'\n' || c == u'\r' ? u'\x01' : c);
    } else {
      line += emoji;
    }
  }
  return line;
}

// A line of `megabytes` pasted into the original box of a shown Text Diff
// (compared against the empty changed box), then one key typed at its end:
// the longest block of the window for each (paste_blocked_ms,
// key_blocked_ms), beside GNU diff -a on the same file against an empty one.
void BM_DiffLongLine(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  const qsizetype size = state.range(1) * 1024 * 1024;
  const QString line = LongLine(shape, size);
  const QString path = Write(QStringLiteral("long-line-%1.txt").arg(shape), line);
  const QString empty = Write(QStringLiteral("empty.txt"), QString());
  double paste = 0;
  double key = 0;
  double peer = 0;
  for (auto _ : state) {
    TextDiffUI view;
    view.resize(744, 776);
    view.show();
    BlockedMs([] {});
    QApplication::clipboard()->setText(line);
    const double pasted = BlockedMs([&] { view.PasteLeftButton()->click(); });
    DerizeVizo::Editor* box = view.LeftArea();
    box->setFocus();
    box->SetCaretPos(box->TextLength());
    const double typed = BlockedMs([&] {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
      QApplication::sendEvent(box, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
      QApplication::sendEvent(box, &release);
    });
    const double other = PeerMilliseconds("diff", {"-a", path, empty});
    if (other < 0) {
      state.SkipWithError("the peer program is not available");
      return;
    }
    state.SetIterationTime(pasted / 1000.0);
    paste += pasted;
    key += typed;
    peer += other;
  }
  state.counters["paste_blocked_ms"] = benchmark::Counter(paste, benchmark::Counter::kAvgIterations);
  state.counters["key_blocked_ms"] = benchmark::Counter(key, benchmark::Counter::kAvgIterations);
  state.counters["diff_ms"] = benchmark::Counter(peer, benchmark::Counter::kAvgIterations);
}
// Arguments: the shape (0 ASCII, 1 control characters, 2 emoji) and the
// line's size in megabytes.
BENCHMARK(BM_DiffLongLine)
    ->ArgNames({"shape", "mb"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({0, 10})
    ->Args({1, 10})
    ->Args({2, 10})
    ->UseManualTime()
    ->Iterations(3)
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
