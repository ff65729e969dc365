// The built-in syntax definitions on arbitrary text, whole and after edits.
// Every line tokenized whole covers itself with runs, without gap or
// overlap, and leaves the same context open as the walk that makes no runs.
// The lines as the highlighter keeps them (a long line keeps its steps and
// is mended around an edit) come out as a fresh tokenization of the text.
//
// Input: one byte picks the language, one holds choices (1: add a long
// line, now and then; 2 and 8: plain words first; 4: type on), two give the
// place of an edit, one how much it removes, one the length of what it
// inserts; then the inserted text and the document.

#include "fuzz/FuzzCheck.h"
#include "tests/editor/model/LineStates.h"

#include <QCoreApplication>

#include <array>
#include <memory>

using namespace DerizeVizo;
using namespace DerizeVizo::Testing;

namespace {

const char* const kLanguages[] = {"json", "markdown", "html", "javascript", "xml", "php", "java", "c", "sql"};
constexpr size_t kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);

Bench& BenchFor(size_t language) {
  static std::array<std::unique_ptr<Bench>, kLanguageCount> benches;
  if (!benches[language]) benches[language] = std::make_unique<Bench>(QLatin1String(kLanguages[language]));
  return *benches[language];
}

void CheckNoDifference(const std::string& difference) {
  if (difference.empty()) return;
  std::fprintf(stderr, "%s\n", difference.c_str());
  FUZZ_CHECK(difference.empty());
}

// Each line of the editor's text tokenized whole, starting in the context
// the line above left open. That is how the last comparison tokenized the
// same text afresh, so its runs are taken from there.
void CheckLines(Bench& bench) {
  HighlightDefinition& definition = bench.Definition();
  FakeEditor& editor = bench.Editor();
  const std::vector<Tokenized>& fresh = bench.FreshLines();
  FUZZ_CHECK(static_cast<qint64>(fresh.size()) == editor.lines->Count());
  HighlightContextPtr incoming;
  for (qint64 i = 0; i < editor.lines->Count(); ++i) {
    const TextLinePtr line = editor.lines->GetLine(i);
    const QString text = editor.buffer->GetText(line->Offset(), line->Length()) + QLatin1Char('\r');
    const Tokenized& whole = fresh[i];
    std::vector<TextSegmentPtr> ownRuns;
    HighlightContextPtr open = whole.open;
    if (!whole.lineEnd) {
      // An empty last line, which the comparison leaves alone.
      std::vector<TextPlaceholderPtr> placeholders;
      open = definition.Highlight(text, ownRuns, placeholders, incoming);
    }
    qint64 at = 0;
    const auto covers = [&at](const TextSegmentPtr& run) {
      FUZZ_CHECK(run->Offset() == at);
      FUZZ_CHECK(run->Length() >= 0);
      at += run->Length();
    };
    for (const TextSegmentPtr& run : whole.lineEnd ? whole.runs : ownRuns) covers(run);
    if (whole.lineEnd) covers(whole.lineEnd);
    FUZZ_CHECK(at == static_cast<qint64>(text.toUcs4().size()));
    FUZZ_CHECK(definition.ClosingContext(text, incoming) == open);
    incoming = open;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  // Loading a definition takes longer than hundreds of inputs: done here, it
  // is no input's time, and the first input of a language is no slow unit.
  for (size_t language = 0; language < kLanguageCount; ++language) BenchFor(language);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const size_t language = data[0] % kLanguageCount;
  const uint8_t choices = data[1];
  const size_t place = static_cast<size_t>(data[2]) << 8 | data[3];
  const qint64 removeAtMost = data[4] % 16;
  const size_t insertedBytes = std::min<size_t>(data[5] % 32, size - 6);
  const QString inserted = QString::fromUtf8(FuzzBytes(data + 6, insertedBytes));
  QString document = QString::fromUtf8(FuzzBytes(data + 6 + insertedBytes, size - 6 - insertedBytes));
  // Long lines take another way through the highlighter: the document gets
  // one more line, its own text over and over with blanks for line ends.
  // Such an input costs a hundred short ones, so only about one in eight of
  // those that ask for it gets it: as many long lines a second, and many
  // more short inputs.
  if ((choices & 1) && !document.isEmpty() && FuzzRarely(data, size, 8)) {
    QString unit = document;
    unit.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    QString line;
    while (line.size() < 2100) line += unit;
    document += QLatin1Char('\n') + line;
  }

  Bench& bench = BenchFor(language);
  bench.SetText(document);
  const qint64 length = bench.Editor().buffer->Length();
  const qint64 at = static_cast<qint64>(place) % (length + 1);
  const qint64 removed = std::min(removeAtMost, length - at);
  if (choices & 4) {
    // Typing on at the same place: the line's kept steps were mended once
    // already. Only the text typing ends in is compared (a fresh
    // tokenization costs as much as the edits): the same input without
    // this choice compares the first edit.
    bench.Type(at, removed, inserted, (choices & 2) != 0);
    CheckNoDifference(bench.Edit(at + inserted.toUcs4().size(), 0, inserted, (choices & 8) != 0));
  } else {
    CheckNoDifference(bench.Edit(at, removed, inserted, (choices & 2) != 0));
  }
  CheckLines(bench);
  // What the input allocated is freed before it ends: libFuzzer runs an
  // input again, looking for a leak, whenever it allocated more than it freed.
  bench.Clear();
  Bench::DeliverNotices();
  return 0;
}
