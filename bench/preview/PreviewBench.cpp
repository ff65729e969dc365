// The Markdown preview's live update on 1 MB documents: from the end of the
// 250 ms typing pause after a change of the input to the page reporting
// back that it holds the new content. Beside it, cmark-gfm with its table
// extension converting the same file as a process, and the goal: no more
// than cmark-gfm's time plus one frame (16.7 ms). in_page_update_ms is shown
// apart: the page's own time to swap the whole fragment in; the rest is the
// conversion still running when the pause ends, the web engine receiving
// and reading the script and laying out the page. mossglint_ms is the mean
// of all rounds; first_ms is the first round alone, a whole swap into an
// empty page, and keystroke_ms the mean of the later ones (keystroke_median_ms
// their median), each a change at the document's end (keystroke_sent_ms:
// until the view has handed the page the update). Each round ends when the
// page has taken the update in and laid it out.
//
// The documents: the shared conformance examples' Markdown, concatenated
// until the size is reached; Markdown with raw HTML blocks and inline HTML
// all through it; and the same Markdown below a raw HTML block that opens
// an element it never closes, which nests the whole document inside it.
// Raw HTML makes the page take whole-fragment updates rather than block
// patches; cuts counts those that parsed only the fragment's end.
//
// This is a module: PreviewBenchMain.cpp starts the process as the
// application starts, then loads it, as the application loads its views.

#include "bench/support/ChildProcess.h"
#include "editor/control/Editor.h"
#include "markdown/render/ToHTML.h"
#include "tools/preview/MarkdownPage.h"
#include "tools/preview/MarkdownUI.h"
#include "tools/preview/PreviewScheme.h"
#include "tools/preview/PreviewViewer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kDocumentSize = 1024 * 1024;
constexpr double kFrameMs = 1000.0 / 60.0;

// Repeats `piece` after `head` until the text holds kDocumentSize bytes of
// UTF-8; with `numbered`, each copy has its number in place of %1.
QString Repeated(const QString& head, const QString& piece, bool numbered) {
  QString text = head;
  for (int k = 1; text.toUtf8().size() < kDocumentSize; ++k) text += numbered ? piece.arg(k) : piece;
  return text;
}

QString ExamplesDocument() {
  QFile file(MARKDOWN_EXAMPLES);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QJsonArray examples = QJsonDocument::fromJson(file.readAll()).array();
  QString all;
  for (const QJsonValue& example : examples) all += example.toObject().value("markdown").toString() + "\n\n";
  return Repeated({}, all, false);
}

// A section as people write them: headings, lists, a table, code, with
// raw HTML blocks and inline HTML in between (%1: its number).
const QString kRawHtmlSection = QStringLiteral(
    "## Section %1\n\n"
    "Some *emphasis*, a <span class=\"tag\">span</span>, <kbd>Ctrl</kbd>+<kbd>S</kbd> and `code`,\n"
    "with a [link](https://example.com/%1) and <abbr title=\"HyperText\">HTML</abbr> inline.\n\n"
    "<div class=\"note\">\n<p>A raw <b>HTML</b> block, number %1.</p>\n</div>\n\n"
    "- an item with <em>inline</em> HTML\n- another item\n\n"
    "<details><summary>More</summary>\n\nHidden text of section %1.\n\n</details>\n\n"
    "| a | b |\n|---|---|\n| <sub>%1</sub> | two |\n\n"
    "```\ncode in section %1\n```\n\n");

QString RawHtmlDocument() { return Repeated({}, kRawHtmlSection, true); }

// The same sections below a div that is never closed: every later block
// becomes the div's child.
QString UnclosedHtmlDocument() {
  return Repeated(QStringLiteral("# Notes\n\n<div class=\"wrapper\">\n<p>Opened and never closed.</p>\n\n"),
                  kRawHtmlSection, true);
}

void LiveUpdate(benchmark::State& state, const QString& document, bool cutEdits = true) {
  QTemporaryDir dir;
  const QString path = dir.filePath("document.md");
  {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(document.toUtf8());
  }
  auto view = std::make_unique<MarkdownUI>();
  view->CutEdits = cutEdits;
  view->show();
  if (!QTest::qWaitFor([&] { return view->PageReady(); }, 60000)) {
    state.SkipWithError("the preview page did not load");
    return;
  }
  // The loaded page confirms what it holds before it takes updates.
  if (!QTest::qWaitFor([&] { return !view->UpdateInFlight(); }, 60000)) {
    state.SkipWithError("the loaded page did not answer");
    return;
  }
  double total = 0;
  // The first round swaps the whole document into an empty page, which no
  // keystroke does; the later rounds are keystrokes, and are shown apart.
  double first = 0;
  double keystrokes = 0;
  double keystrokesSent = 0;  // until the view has handed the page its update
  std::vector<double> each;   // every keystroke's time
  std::string rounds;
  std::string layouts;
  int round = 0;
  for (auto _ : state) {
    // A different text each round, so every update changes the page. The
    // typing pause runs as the view runs it, and the clock counts from its
    // end: what the view does meanwhile is hidden by the pause.
    view->InputArea->SetText(document + QString::number(++round));
    const int pause = view->RenderTimer()->remainingTime();
    QElapsedTimer timer;
    timer.start();
    if (!QTest::qWaitFor([&] { return view->UpdateInFlight(); }, 60000)) {
      state.SkipWithError("the view sent no update");
      return;
    }
    if (round > 1) keystrokesSent += timer.nsecsElapsed() / 1e6 - pause;
    // Scripts run in the order they are sent: this answer comes after the
    // update's. It lays the page out first, as the engine does before it
    // shows the change, so that a round pays for its own layout and not
    // for the one before it; the layout's own time is shown apart.
    std::optional<QVariant> reported;
    view->Viewer->RunScript(
        "(function(){var t=performance.now();void document.body.offsetHeight;"
        "return performance.now()-t})()",
        [&](const QVariant& value) { reported = value; });
    if (!QTest::qWaitFor([&] { return reported.has_value(); }, 60000)) {
      state.SkipWithError("the page did not report back");
      return;
    }
    const double elapsed = timer.nsecsElapsed() / 1e6 - pause;
    state.SetIterationTime(elapsed / 1000.0);
    total += elapsed;
    if (round == 1)
      first = elapsed;
    else {
      keystrokes += elapsed;
      each.push_back(elapsed);
    }
    // Appended piece by piece: GCC 12 takes a literal joined to a temporary
    // string for an overlapping copy (-Werror=restrict).
    rounds += rounds.empty() ? "rounds ms: " : " ";
    rounds += std::to_string(std::lround(elapsed));
    layouts += ' ';
    layouts += std::to_string(std::lround(reported->toDouble()));
    if (!QTest::qWaitFor([&] { return !view->UpdateInFlight(); }, 60000)) {
      state.SkipWithError("the update did not end");
      return;
    }
  }
  // How long the page itself takes to swap the content in, timed inside it.
  {
    const QString script = MarkdownPage::LiveUpdateScript(view->HTML());
    std::optional<QVariant> inPage;
    view->Viewer->RunScript("(function(){var t=performance.now();" + script + "return performance.now()-t;})()",
                            [&](const QVariant& value) { inPage = value; });
    if (QTest::qWaitFor([&] { return inPage.has_value(); }, 120000))
      state.counters["in_page_update_ms"] = inPage->toDouble();
  }
  // How the updates reached the page (block patches or whole swaps) and
  // the shape of the page they changed: a document whose raw HTML opens
  // elements it never closes nests everything below them, so it cannot be
  // patched block by block and every swap lays out a deep page anew.
  state.counters["patches"] = view->Patches();
  state.counters["swaps"] = view->Swaps();
  // Swaps that sent only the changed characters of the fragment.
  state.counters["edits"] = view->Edits();
  {
    std::optional<QVariant> cuts;
    view->Viewer->RunScript("window.mossglintCuts||0", [&](const QVariant& value) { cuts = value; });
    if (QTest::qWaitFor([&] { return cuts.has_value(); }, 60000)) state.counters["cuts"] = cuts->toDouble();
  }
  {
    std::optional<QVariant> shape;
    view->Viewer->RunScript(
        "(function(){var c=document.getElementById('c'),m=0;"
        "(function w(n,d){if(d>m)m=d;for(var k=n.firstElementChild;k;k=k.nextElementSibling)w(k,d+1)})(c,0);"
        "return [c.childNodes.length,m,c.getElementsByTagName('*').length]})()",
        [&](const QVariant& value) { shape = value; });
    if (QTest::qWaitFor([&] { return shape.has_value(); }, 120000)) {
      const QVariantList figures = shape->toList();
      state.counters["top_nodes"] = figures.value(0).toDouble();
      state.counters["depth"] = figures.value(1).toDouble();
      state.counters["elements"] = figures.value(2).toDouble();
    }
  }
  const double ours = total / double(state.iterations());
  state.counters["mossglint_ms"] = ours;
  // The rounds one by one: a periodic stall shows in one of them.
  state.SetLabel(rounds + ", their layout ms:" + layouts);
  state.counters["first_ms"] = first;
  if (round > 1) {
    state.counters["keystroke_ms"] = keystrokes / double(round - 1);
    state.counters["keystroke_sent_ms"] = keystrokesSent / double(round - 1);
    std::sort(each.begin(), each.end());
    const size_t middle = each.size() / 2;
    state.counters["keystroke_median_ms"] = each.size() % 2 ? each[middle] : (each[middle - 1] + each[middle]) / 2;
  }
  const double gfm = ChildProcess::WallMs({"cmark-gfm", "-e", "table", path.toStdString()});
  if (gfm < 0) {
    state.SetLabel("cmark-gfm is not installed (make bench installs it)");
    return;
  }
  state.counters["gfm_ms"] = gfm;
  state.counters["goal_ms"] = gfm + kFrameMs;
  state.counters["within_goal"] = ours <= gfm + kFrameMs ? 1 : 0;
}

void BM_LiveUpdate1MB(benchmark::State& state) {
  static const QString document = ExamplesDocument();
  LiveUpdate(state, document);
}
BENCHMARK(BM_LiveUpdate1MB)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A first round and five keystrokes, for a median of five; cut:0 sends each
// keystroke as an edit of the whole fragment, which is what every keystroke
// does when no cut is found.
void BM_LiveUpdateRawHtml1MB(benchmark::State& state) {
  static const QString document = RawHtmlDocument();
  LiveUpdate(state, document, state.range(0) != 0);
}
BENCHMARK(BM_LiveUpdateRawHtml1MB)
    ->ArgName("cut")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

void BM_LiveUpdateUnclosedHtml1MB(benchmark::State& state) {
  static const QString document = UnclosedHtmlDocument();
  LiveUpdate(state, document, state.range(0) != 0);
}
BENCHMARK(BM_LiveUpdateUnclosedHtml1MB)
    ->ArgName("cut")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

// Typing into the 1 MB document with a pause a little longer than the
// typing delay between keystrokes, five times: from the first rendering to
// the page showing the last text. Side by side: every pause handing the
// page its update at once (each_sent_ms: the plain update script per
// rendering, as the view once did), and the view's own rendering, which
// keeps one update in flight and sends only the latest one after it
// (view_ms).
void BM_TypingBurst1MB(benchmark::State& state) {
  static const QString document = ExamplesDocument();
  constexpr int kKeystrokes = 5;
  constexpr int kPauseMs = 300;
  auto view = std::make_unique<MarkdownUI>();
  view->show();
  if (!QTest::qWaitFor([&] { return view->PageReady(); }, 60000)) {
    state.SkipWithError("the preview page did not load");
    return;
  }
  int round = 0;
  // Asks the page until it shows `tail` at its end; false after two minutes.
  const auto showsTail = [&](const QString& tail) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 120000) {
      std::optional<QVariant> shown;
      view->Viewer->RunScript("document.getElementById('c').textContent.slice(-40)",
                              [&](const QVariant& value) { shown = value; });
      if (!QTest::qWaitFor([&] { return shown.has_value(); }, 120000)) return false;
      if (shown->toString().contains(tail)) return true;
      QTest::qWait(20);
    }
    return false;
  };
  const auto burst = [&](bool eachSent) {
    QString tail;
    QElapsedTimer timer;
    timer.start();
    for (int k = 0; k < kKeystrokes; ++k) {
      tail = QStringLiteral("burst%1x").arg(++round);
      view->InputArea->SetText(document + tail);
      view->RenderTimer()->stop();
      if (eachSent) {
        view->Viewer->RunScript(MarkdownPage::UpdateScript(DuvavozeZiz::ToHTML(view->InputArea->Text())));
      } else {
        view->Render();
      }
      QTest::qWait(kPauseMs);
    }
    return showsTail(tail) ? timer.nsecsElapsed() / 1e6 : -1.0;
  };
  double each = 0, coalesced = 0;
  for (auto _ : state) {
    each = burst(true);
    coalesced = burst(false);
    if (each < 0 || coalesced < 0) {
      state.SkipWithError("the page did not show the last text");
      return;
    }
    state.SetIterationTime(coalesced / 1000.0);
  }
  state.counters["each_sent_ms"] = each;
  state.counters["view_ms"] = coalesced;
  state.counters["each_sent_vs_view"] = each / coalesced;
}
BENCHMARK(BM_TypingBurst1MB)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Runs the benchmarks in a process whose application object exists.
extern "C" Q_DECL_EXPORT int MossglintRunPreviewBench(int argc, char** argv) {
  // As the views' module does before the first view.
  PreviewScheme::Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
