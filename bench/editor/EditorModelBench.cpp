// Loading a 50 MB, one-million-line JSON text into the gap buffer and line
// table, one-character edits deep in it, and highlighting throughput of the
// built-in JSON and Markdown definitions, side by side with Debian's
// `highlight` on the same 10 MB files.

#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/LineHighlighter.h"
#include "editor/model/LineManager.h"
#include "editor/model/ModifiedLineRangeManager.h"
#include "tests/editor/model/FakeEditor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

using namespace DerizeVizo;

namespace {

// Resident memory of the process, in bytes.
double ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb * 1024;
    }
    std::getline(status, key);
  }
  return 0;
}

QString JsonText(int lines) {
  QString text;
  text.reserve(static_cast<qsizetype>(lines) * 51);
  // The second line is the longest, so edits elsewhere leave the longest line alone.
  text += QStringLiteral("[\n{\"comment\": \"") + QString(200, QLatin1Char('x')) + QStringLiteral("\"},\n");
  for (int i = 0; i < lines - 3; ++i)
    text += QStringLiteral("{\"id\": %1, \"name\": \"item %1\", \"v\": %2.5},\n")
                .arg(i, 7, 10, QLatin1Char('0'))
                .arg(i % 10);
  text += QStringLiteral("]");
  return text;
}

QString MarkdownText(qint64 bytes) {
  const QString block = QStringLiteral(
      "# Heading with *emphasis* and `code`\n\n"
      "Some **strong** text, a [link](https://example.com/page) and _more_ words here.\n"
      "> A quote line with <b>html</b> &amp; an entity.\n\n"
      "- item one\n- item two with `inline code`\n\n"
      "[ref]: https://example.com/ref\n\n");
  QString text;
  while (text.size() < bytes) text += block;
  return text;
}

const QString& Json50() {
  static const QString text = JsonText(1000000);
  return text;
}

void BM_Load50MBJson(benchmark::State& state) {
  const QString& text = Json50();
  double peakPerMB = -1;
  for (auto _ : state) {
    const double before = ResidentBytes();
    const bool first = peakPerMB < 0;
    auto buffer = std::make_shared<GapBuffer>();
    auto lines = std::make_shared<LineManager>(buffer, 4);
    buffer->SetText(text);
    lines->SetText(buffer->Length());
    benchmark::DoNotOptimize(lines->Count());
    // Measured on the first load: later ones reuse memory the first one left.
    if (first) peakPerMB = (ResidentBytes() - before) / (text.size() / 1e6);
    state.PauseTiming();
    lines.reset();
    buffer.reset();
    state.ResumeTiming();
  }
  state.counters["lines"] = 1000000;
  state.counters["MB"] = text.size() / 1e6;
  state.counters["bytes_per_char"] = peakPerMB / 1e6;
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Load50MBJson)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

struct Loaded {
  Loaded() {
    buffer = std::make_shared<GapBuffer>();
    lines = std::make_shared<LineManager>(buffer, 4);
    buffer->SetText(Json50());
    lines->SetText(buffer->Length());
  }
  std::shared_ptr<GapBuffer> buffer;
  std::shared_ptr<LineManager> lines;
};

Loaded& Text50() {
  static Loaded loaded;
  static bool warm = false;
  if (!warm) {
    // The first edit after loading moves the gap from the middle and grows it
    // (one copy of the text); measured on its own below.
    loaded.buffer->Replace(0, 0, std::u32string_view(U"x"));
    loaded.lines->Replace(0, 0, std::u32string_view(U"x"), true);
    loaded.buffer->Remove(0, 1);
    loaded.lines->Remove(0, 1);
    warm = true;
  }
  return loaded;
}

void BM_FirstEditAfterLoad(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto buffer = std::make_shared<GapBuffer>();
    auto lines = std::make_shared<LineManager>(buffer, 4);
    buffer->SetText(Json50());
    lines->SetText(buffer->Length());
    const qint64 at = lines->GetLine(900000)->Offset() + 5;
    state.ResumeTiming();
    buffer->Replace(at, 0, std::u32string_view(U"x"));
    lines->Replace(at, 0, std::u32string_view(U"x"), true);
    state.PauseTiming();
    lines.reset();
    buffer.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstEditAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Typing and deleting one character at a line, the editor's two halves each time.
void EditAt(benchmark::State& state, qint64 lineIndex, std::u32string_view typed = U"x") {
  Loaded& t = Text50();
  const qint64 at = t.lines->GetLine(lineIndex)->Offset() + 5;
  bool insert = true;
  for (auto _ : state) {
    if (insert) {
      t.buffer->Replace(at, 0, typed);
      t.lines->Replace(at, 0, typed, true);
    } else {
      t.buffer->Remove(at, 1);
      t.lines->Remove(at, 1);
    }
    insert = !insert;
  }
}

void BM_OneCharacterEditAtLine900000(benchmark::State& state) { EditAt(state, 900000); }
void BM_OneCharacterEditAtLine500000(benchmark::State& state) { EditAt(state, 500000); }
void BM_OneCharacterEditAtLine10(benchmark::State& state) { EditAt(state, 10); }
BENCHMARK(BM_OneCharacterEditAtLine900000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneCharacterEditAtLine500000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneCharacterEditAtLine10)->Unit(benchmark::kMicrosecond);

void BM_LineEndTypedAtLine500000(benchmark::State& state) { EditAt(state, 500000, U"\n"); }
BENCHMARK(BM_LineEndTypedAtLine500000)->Unit(benchmark::kMicrosecond);

// Deleting a character of the longest line makes the table look for the
// longest line again over all lines.
void BM_DeleteInTheLongestLine(benchmark::State& state) {
  Loaded& t = Text50();
  const qint64 at = t.lines->GetLine(1)->Offset() + 20;
  for (auto _ : state) {
    t.buffer->Remove(at, 1);
    t.lines->Remove(at, 1);
    state.PauseTiming();
    t.buffer->Replace(at, 0, std::u32string_view(U"x"));
    t.lines->Replace(at, 0, std::u32string_view(U"x"), true);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteInTheLongestLine)->Unit(benchmark::kMicrosecond);

// --- highlighting -------------------------------------------------------------------

QString TenMegabytes(const QString& language) {
  if (language == QLatin1String("json")) return JsonText(196000);  // about 10 MB
  return MarkdownText(10 * 1000 * 1000);
}

void Highlight(benchmark::State& state, const QString& language) {
  const QString text = TenMegabytes(language);
  for (auto _ : state) {
    state.PauseTiming();
    Testing::FakeEditor editor;
    editor.requestExtension = [&](const QString& name) { return Testing::LoadBuiltIn(&editor, name); };
    auto definition = Testing::LoadBuiltIn(&editor, language);
    editor.SetText(text);
    auto changed = std::make_shared<ModifiedLineRangeManager>();
    changed->AddRange(0, editor.lines->Count());
    auto highlighter = LineHighlighter::Create(&editor, definition, changed, editor.buffer, editor.lines);
    state.ResumeTiming();
    highlighter->RunUntilDone();
    benchmark::DoNotOptimize(editor.lines->GetLine(0)->Words().size());
  }
  state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

void BM_HighlightJson10MB(benchmark::State& state) { Highlight(state, QStringLiteral("json")); }
void BM_HighlightMarkdown10MB(benchmark::State& state) { Highlight(state, QStringLiteral("markdown")); }
BENCHMARK(BM_HighlightJson10MB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_HighlightMarkdown10MB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same file through Debian's highlight (run from here, timed here).
void External(benchmark::State& state, const QString& language, const QString& suffix) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("highlight"));
  if (program.isEmpty()) {
    state.SkipWithError("highlight is not installed (make bench installs it)");
    return;
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("input.") + suffix);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  const QByteArray bytes = TenMegabytes(language).toUtf8();
  f.write(bytes);
  f.close();
  for (auto _ : state) {
    QProcess p;
    p.start(program, {QStringLiteral("--syntax=") + suffix, QStringLiteral("--out-format=ansi"),
                      QStringLiteral("-i"), path, QStringLiteral("-o"), QStringLiteral("/dev/null")});
    p.waitForFinished(-1);
    if (p.exitCode() != 0) state.SkipWithError("highlight failed");
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DebianHighlightJson10MB(benchmark::State& state) { External(state, QStringLiteral("json"), QStringLiteral("json")); }
void BM_DebianHighlightMarkdown10MB(benchmark::State& state) {
  External(state, QStringLiteral("markdown"), QStringLiteral("md"));
}
BENCHMARK(BM_DebianHighlightJson10MB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_DebianHighlightMarkdown10MB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
