// An editor theme and a syntax definition, each loaded from arbitrary TOML.
// Only the editor's own errors (and the TOML reader's, for a definition) may
// come out. A theme that loads writes itself out and reads back the same. A
// definition that loads tokenizes a few lines: the runs cover each line
// without gap or overlap, the walk that makes no runs leaves the same
// context open, so does the walk that keeps its steps, and once the
// definition is gone every one of its contexts is gone too.

#include "editor/model/EditorTheme.h"
#include "editor/model/Exceptions.h"
#include "fuzz/FuzzCheck.h"
#include "tests/editor/model/EachContext.h"
#include "tests/editor/model/FakeEditor.h"
#include "toml/TOMLDeck.h"

#include <QCoreApplication>

#include <memory>

using namespace DerizeVizo;
using DerizeVizo::Testing::FakeEditor;

namespace {

// Every line ends as the highlighter gives it: its own line end, if any, and one extra CR.
const QString kLines[] = {
    QStringLiteral("a /* b */ c // d\n\r"),
    QStringLiteral("\"st\\\"r\" 'c' 123 0x1F -1.5e3 true null\r"),
    QStringLiteral("<a href=\"x\">&amp;</a> <!-- c --> <?php ?>\r\n\r"),
    QStringLiteral("\t  if (x) { return y; } else [z]\r"),
    QStringLiteral("\r"),
    QStringLiteral("\u00e9\U0001F600 ~`!@#$%^&*()_+-=|;:,.?/ \\ end\r"),
    QStringLiteral("*/ --> \" ' ``` # - > ]]>\r"),
};

void CheckTheme(const QString& toml) {
  std::shared_ptr<EditorTheme> theme;
  try {
    theme = EditorTheme::FromTOML(toml);
  } catch (const EditorException& e) {
    FUZZ_CHECK(!e.Message().isEmpty());
    return;
  }
  FUZZ_CHECK(theme != nullptr);
  const QString written = theme->ToTOML();
  std::shared_ptr<EditorTheme> again;
  try {
    again = EditorTheme::FromTOML(written);
  } catch (const EditorException& e) {
    std::fprintf(stderr, "%s\n%s\n", FuzzShow(written).constData(), FuzzShow(e.Message()).constData());
    FUZZ_CHECK(!"a theme's own TOML reads back");
  }
  FUZZ_CHECK_EQUAL(again->ToTOML(), written);
}

struct Walked {
  std::vector<TextSegmentPtr> runs;
  std::vector<TextPlaceholderPtr> placeholders;
  HighlightContextPtr open;
  bool failed = false;
};

Walked Walk(HighlightDefinition& definition, const QString& line, const HighlightContextPtr& incoming,
            TokenRecord* record = nullptr) {
  Walked w;
  try {
    w.open = definition.Highlight(line, w.runs, w.placeholders, incoming, record);
  } catch (const EditorException& e) {
    // A definition whose contexts nest without end is refused line by line.
    FUZZ_CHECK(!e.Message().isEmpty());
    w.failed = true;
  }
  return w;
}

void CheckDefinition(FakeEditor& editor, const QString& toml) {
  auto definition = HighlightDefinition::Create(&editor);
  try {
    definition->LoadFromTOML(toml);
  } catch (const EditorException& e) {
    FUZZ_CHECK(!e.Message().isEmpty());
    return;
  } catch (const TOMLDeck::TKException& e) {
    FUZZ_CHECK(!e.Message().isEmpty());
    return;
  }
  HighlightContextPtr incoming;
  for (const QString& line : kLines) {
    const Walked whole = Walk(*definition, line, incoming);
    const HighlightContextPtr closing = definition->ClosingContext(line, incoming);
    if (!whole.failed) {
      qint64 at = 0;
      for (const TextSegmentPtr& run : whole.runs) {
        FUZZ_CHECK(run->Offset() == at);
        FUZZ_CHECK(run->Length() >= 0);
        at += run->Length();
      }
      FUZZ_CHECK(at == static_cast<qint64>(line.toUcs4().size()));
      FUZZ_CHECK(closing == whole.open);
      TokenRecord record;
      const Walked kept = Walk(*definition, line, incoming, &record);
      FUZZ_CHECK(!kept.failed);
      FUZZ_CHECK(kept.open == whole.open);
      FUZZ_CHECK(kept.runs.size() == whole.runs.size());
      for (size_t i = 0; i < kept.runs.size(); ++i) {
        FUZZ_CHECK(kept.runs[i]->Offset() == whole.runs[i]->Offset());
        FUZZ_CHECK(kept.runs[i]->Length() == whole.runs[i]->Length());
        FUZZ_CHECK(kept.runs[i]->TextColor == whole.runs[i]->TextColor);
      }
    }
    incoming = closing;
  }
  definition->ScanSymbols(kLines[0]);
  incoming.reset();

  std::vector<std::weak_ptr<HighlightContext>> contexts;
  Testing::ForEachContext(*definition, [&](HighlightContext& c) { contexts.push_back(c.weak_from_this()); });
  definition.reset();
  for (const auto& c : contexts) FUZZ_CHECK(c.expired());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString toml = QString::fromUtf8(FuzzBytes(data, size));
  CheckTheme(toml);
  static FakeEditor editor;
  // Any other language asked for is a small one with a context of its own.
  editor.requestExtension = [](const QString&) {
    auto other = HighlightDefinition::Create(&editor);
    other->LoadFromTOML(
        QStringLiteral("name = \"Other\"\nengineVersion = \"2.0.0\"\n[contexts.word]\nregex = '[a-z]+'\n"));
    return other;
  };
  CheckDefinition(editor, toml);
  return 0;
}
