// Loading a 50 MB, one-million-line JSON text into the gap buffer and line
// table, one-character edits deep in it, and highlighting throughput of the
// built-in JSON and Markdown definitions: the engine alone, and as whole
// processes side by side with kate-syntax-highlighter and Debian's
// `highlight` on the same 10 MB files; and the font-table reader on real
// and crafted fonts.

#include "base/LargeBuffers.h"
#include "bench/support/ChildProcess.h"
#include "editor/model/ContextGlyphs.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/LineHighlighter.h"
#include "editor/model/LineManager.h"
#include "editor/model/ModifiedLineRangeManager.h"
#include "tests/editor/model/FakeEditor.h"
#include "tests/editor/model/FontTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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
    loaded.buffer->Replace(0, 0, QStringView(u"x"));
    loaded.lines->Replace(0, 0, QStringView(u"x"), true);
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
    buffer->Replace(at, 0, QStringView(u"x"));
    lines->Replace(at, 0, QStringView(u"x"), true);
    state.PauseTiming();
    lines.reset();
    buffer.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstEditAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Typing and deleting one character at a line, the editor's two halves each time.
void EditAt(benchmark::State& state, qint64 lineIndex, QStringView typed = u"x") {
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

void BM_LineEndTypedAtLine500000(benchmark::State& state) { EditAt(state, 500000, u"\n"); }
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
    t.buffer->Replace(at, 0, QStringView(u"x"));
    t.lines->Replace(at, 0, QStringView(u"x"), true);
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

// --- one long line, walked in parts ---------------------------------------------
//
// A 10 MB document on one line (as a minified file or a paste arrives),
// tokenized the way the highlighter does it on screen: in parts of one
// 8 ms slice each, until the line's end. What counts is the walk alone.

QString OneLineXml(qsizetype size) {
  QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><catalog>");
  for (qint64 i = 0; out.size() < size; ++i) {
    const QString n = QString::number(i);
    out +=
        QStringLiteral("<book id=\"bk") + n + QStringLiteral("\" available=\"") +
        (i % 2 ? QStringLiteral("yes") : QStringLiteral("no")) + QStringLiteral("\"><author>Author ") + n +
        QStringLiteral("</author><title>Title &amp; subtitle ") + n +
        QStringLiteral("</title><genre>Computer</genre><price>") + QString::number(double(i % 100) + 0.95, 'f', 2) +
        QStringLiteral("</price><description>An in-depth look at caf\u00e9 culture.</description><!-- note --></book>");
  }
  return out + QStringLiteral("</catalog>");
}

QString OneLineJson(qsizetype size) {
  QString out = QStringLiteral("[");
  for (qint64 i = 0; out.size() < size; ++i) {
    if (i > 0) out += QLatin1Char(',');
    out += QStringLiteral("{\"id\":%1,\"name\":\"item %1\",\"tags\":[\"a\",\"b\"],\"v\":%2.5,\"ok\":true,\"n\":null}")
               .arg(i)
               .arg(i % 10);
  }
  return out + QStringLiteral("]");
}

void WalkOneLine(benchmark::State& state, const QString& language, const QString& document) {
  // The line as the highlighter hands it over: its text and an extra CR.
  const QString line = document + QLatin1Char('\r');
  size_t runs = 0;
  qint64 parts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Testing::FakeEditor editor;
    auto definition = Testing::LoadBuiltIn(&editor, language);
    CompactRuns compact;
    std::vector<TextPlaceholderPtr> placeholders;
    TokenRecord record;
    state.ResumeTiming();
    bool done = false;
    for (parts = 0; !done; ++parts) {
      WalkBudget budget;
      budget.deadline = QDeadlineTimer(8);
      done = definition->WalkPart(line, compact, placeholders, nullptr, record, budget);
    }
    runs = compact.size();
    state.PauseTiming();
    compact = CompactRuns();
    state.ResumeTiming();
  }
  state.counters["runs"] = static_cast<double>(runs);
  state.counters["parts"] = static_cast<double>(parts);
  state.SetBytesProcessed(state.iterations() * line.size());
}

void BM_WalkOneLineXml10MB(benchmark::State& state) {
  static const QString document = OneLineXml(10 * 1000 * 1000);
  WalkOneLine(state, QStringLiteral("xml"), document);
}
void BM_WalkOneLineJson10MB(benchmark::State& state) {
  static const QString document = OneLineJson(10 * 1000 * 1000);
  WalkOneLine(state, QStringLiteral("json"), document);
}
BENCHMARK(BM_WalkOneLineXml10MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WalkOneLineJson10MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// --- whole processes, side by side ------------------------------------------------
//
// Each program runs as a process of its own on the same 10 MB file, from
// start to exit: kate-syntax-highlighter and highlight writing ANSI to
// /dev/null, and this benchmark program in its highlighting mode, twice:
// as the editor opens a file (the built-in definition loaded, the file read
// into the buffer, every line tokenized for the context it leaves open, the
// runs of a line made when it is first painted) and with the runs of every
// line made, which is the work the other two do. What is compared is each
// child's processor time (user + system), which other load on the machine
// disturbs far less than wall time; wall time is reported beside it.

using ChildTimes = ChildProcess::Run;

ChildTimes RunChild(const QString& program, const QStringList& arguments) {
  return ChildProcess::Spawn(ChildProcess::Command(program, arguments));
}

// This program's highlighting mode: highlights the file and exits, 0 when
// the first line got its runs. The file is read and decoded into buffers of
// huge pages, as large results are elsewhere in the application.
int HighlightFile(const QString& path, const QString& language, bool everyLine) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 2;
  QByteArray bytes = LargeBuffers::UninitializedBytes(file.size());
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) return 2;
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = LargeBuffers::UninitializedString(decoder.requiredSpace(bytes.size()));
  text.truncate(decoder.appendToBuffer(text.data(), bytes) - text.constData());
  bytes = QByteArray();
  Testing::FakeEditor editor;
  editor.requestExtension = [&](const QString& name) { return Testing::LoadBuiltIn(&editor, name); };
  auto definition = Testing::LoadBuiltIn(&editor, language);
  if (!definition) return 2;
  editor.SetText(text);
  text = QString();
  auto changed = std::make_shared<ModifiedLineRangeManager>();
  changed->AddRange(0, editor.lines->Count());
  auto highlighter = LineHighlighter::Create(&editor, definition, changed, editor.buffer, editor.lines);
  highlighter->RunUntilDone();
  const qint64 lines = everyLine ? editor.lines->Count() : 1;
  for (qint64 i = 0; i < lines; ++i) editor.lines->GetLine(i)->EnsureWords(*editor.buffer);
  return editor.lines->GetLine(0)->Words().empty() ? 1 : 0;
}

void WholeProcesses(benchmark::State& state, const QString& language, const QString& suffix,
                    const QString& kateSyntax) {
  const QString kate = QStandardPaths::findExecutable(QStringLiteral("kate-syntax-highlighter"));
  const QString highlight = QStandardPaths::findExecutable(QStringLiteral("highlight"));
  if (kate.isEmpty() || highlight.isEmpty()) {
    state.SkipWithError("kate-syntax-highlighter or highlight is not installed (make bench installs them)");
    return;
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("input.") + suffix);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  const QByteArray bytes = TenMegabytes(language).toUtf8();
  f.write(bytes);
  f.close();
  const QString self = QCoreApplication::applicationFilePath();
  // This program as the editor opens the file, the same making every line's
  // runs, kate-syntax-highlighter, highlight.
  double cpu[4] = {}, wall[4] = {};
  for (auto _ : state) {
    const ChildTimes ours = RunChild(self, {QStringLiteral("--highlight-file"), path, language});
    const ChildTimes oursEveryLine =
        RunChild(self, {QStringLiteral("--highlight-file"), path, language, QStringLiteral("every-line")});
    const ChildTimes theirs = RunChild(kate, {QStringLiteral("-f"), QStringLiteral("ansi"), QStringLiteral("-s"),
                                              kateSyntax, QStringLiteral("-o"), QStringLiteral("/dev/null"), path});
    const ChildTimes other =
        RunChild(highlight, {QStringLiteral("--syntax=") + suffix, QStringLiteral("--out-format=ansi"),
                             QStringLiteral("-i"), path, QStringLiteral("-o"), QStringLiteral("/dev/null")});
    if (!ours.ok || !oursEveryLine.ok || !theirs.ok || !other.ok) {
      state.SkipWithError("a highlighting process failed");
      return;
    }
    state.SetIterationTime(ours.wallMs / 1000.0);
    const ChildTimes runs[4] = {ours, oursEveryLine, theirs, other};
    for (int i = 0; i < 4; ++i) {
      cpu[i] += runs[i].cpuMs;
      wall[i] += runs[i].wallMs;
    }
  }
  const char* names[4] = {"mossglint", "mossglint_every_line", "kate", "highlight"};
  for (int i = 0; i < 4; ++i) {
    state.counters[std::string(names[i]) + "_cpu_ms"] = benchmark::Counter(cpu[i], benchmark::Counter::kAvgIterations);
    state.counters[std::string(names[i]) + "_wall_ms"] =
        benchmark::Counter(wall[i], benchmark::Counter::kAvgIterations);
  }
  // How many times faster than each, by processor time.
  state.counters["x_kate"] = cpu[0] > 0 ? cpu[2] / cpu[0] : 0;
  state.counters["x_highlight"] = cpu[0] > 0 ? cpu[3] / cpu[0] : 0;
  state.counters["x_kate_every_line"] = cpu[1] > 0 ? cpu[2] / cpu[1] : 0;
  state.counters["x_highlight_every_line"] = cpu[1] > 0 ? cpu[3] / cpu[1] : 0;
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ProcessesJson10MB(benchmark::State& state) {
  WholeProcesses(state, QStringLiteral("json"), QStringLiteral("json"), QStringLiteral("JSON"));
}
void BM_ProcessesMarkdown10MB(benchmark::State& state) {
  WholeProcesses(state, QStringLiteral("markdown"), QStringLiteral("md"), QStringLiteral("Markdown"));
}
BENCHMARK(BM_ProcessesJson10MB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_ProcessesMarkdown10MB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The font-table reader, once per face: a real font's tables (a Latin and
// a CJK font), and crafted ones of the largest sizes their counts allow,
// which it gives up on within its step bound.
void ReadFontTables(benchmark::State& state, const QMap<QString, QByteArray>& tables) {
  if (tables.isEmpty()) return state.SkipWithError("font not installed");
  qint64 steps = 0;
  bool all = false;
  for (auto _ : state) {
    const ContextGlyphs glyphs =
        ContextGlyphs::Read([&](const char* tag) { return tables.value(QString::fromLatin1(tag, 4)); });
    steps = glyphs.Steps();
    all = glyphs.All();
  }
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["all_in_context"] = all;
}
const QMap<QString, QByteArray>& DejaVuTables() {
  static const auto tables = FontTables::OfFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  return tables;
}
void BM_FontTablesDejaVuSans(benchmark::State& state) { ReadFontTables(state, DejaVuTables()); }
void BM_FontTablesNotoSansCJK(benchmark::State& state) {
  ReadFontTables(state, FontTables::OfFile(QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")));
}
void BM_FontTablesHostileKern(benchmark::State& state) {
  ReadFontTables(state, {{QStringLiteral("kern"), FontTables::ManyKerningPairs()}});
}
void BM_FontTablesHostileFeatures(benchmark::State& state) {
  ReadFontTables(state, {{QStringLiteral("GSUB"), FontTables::ManyFeatures()}});
}
void BM_FontTablesGsubCutInHalf(benchmark::State& state) {
  const QByteArray gsub = DejaVuTables().value(QStringLiteral("GSUB"));
  ReadFontTables(state, {{QStringLiteral("GSUB"), gsub.left(gsub.size() / 2)}});
}
BENCHMARK(BM_FontTablesDejaVuSans)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FontTablesNotoSansCJK)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FontTablesHostileKern)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FontTablesHostileFeatures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FontTablesGsubCutInHalf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--highlight-file") == 0)
    return HighlightFile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argc == 5);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
