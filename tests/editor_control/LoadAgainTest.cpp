// A big text loaded over another big text: a plain editor lets the old line
// records go on another thread, so the window does not wait for a million of
// them to be dropped. What the editor shows and does next must not depend on
// whether they are gone yet; a highlighted editor keeps dropping its own.

#include "tests/editor_control/EditorHarness.h"

#include "editor/control/CodeEditors.h"
#include "editor/model/PreparedText.h"
#include "editor/model/RecordDisposal.h"

using EditorTesting::EditorHarness;

namespace {

// `count` numbered lines ending in CR LF, the last without a line end.
QString Numbered(int count, const QString& word) {
  QString text;
  text.reserve(count * 16);
  for (int i = 0; i < count; ++i) text += QStringLiteral("%1 %2\r\n").arg(word).arg(i, 7, 10, QLatin1Char('0'));
  text.chop(2);
  return text;
}

class LoadAgain : public EditorHarness {
 protected:
  void TearDown() override {
    DerizeVizo::RecordDisposal::Wait();
    EditorHarness::TearDown();
  }
  void Load(const QString& text, bool prepared) {
    if (prepared) {
      DerizeVizo::PreparedText ready(text, editor->TabWidth());
      editor->SetText(std::move(ready));
    } else {
      editor->SetText(text);
    }
  }
};

TEST_F(LoadAgain, ALoadAtOnceAfterABigLoadShowsExactlyTheNewTextAndTakesTyping) {
  const QString first = Numbered(70000, QStringLiteral("first"));
  const QString second = Numbered(50000, QStringLiteral("second"));
  struct Case {
    const char* name;
    const char* language;  // nullptr: a plain editor
    bool prepared;
    bool dropsAway;
  };
  const Case cases[] = {
      {"plain, loaded in place", nullptr, false, true},
      {"plain, prepared", nullptr, true, true},
      {"highlighted, loaded in place", "json", false, false},
      {"highlighted, prepared", "json", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.language != nullptr)
      CodeEditors::Setup(editor, QString::fromLatin1(c.language), QStringLiteral("Menlo"), 13, true, true);
    WithUndo();
    Load(first, c.prepared);
    Paint();  // the old lines have words, as shown lines do
    // A record someone still holds outlives the table that let it go.
    const DerizeVizo::TextLinePtr held = editor->PrivateLines()->GetLine(3);
    const qint64 heldOffset = held->Offset();
    const auto handed = DerizeVizo::RecordDisposal::ListsHanded();
    Load(second, c.prepared);
    EXPECT_EQ(DerizeVizo::RecordDisposal::ListsHanded() - handed, c.dropsAway ? 1u : 0u);
    Load(first, c.prepared);  // at once again, while the first records may still go
    Paint();
    EXPECT_EQ(editor->LineCount(), 70000);
    EXPECT_EQ(Text(), first);
    editor->SetCaretPos(5);
    Type(QStringLiteral("X"));
    EXPECT_EQ(editor->PrivateLines()->GetLine(0)->Length(), 15 + 1);  // CR LF included
    EXPECT_EQ(Text(), QString(first).insert(5, QLatin1Char('X')));
    DerizeVizo::RecordDisposal::Wait();
    EXPECT_EQ(held->Offset(), heldOffset);
    EXPECT_EQ(held->Length(), 15);
    Load(QString(), false);
  }
}

TEST_F(LoadAgain, ClosingTheEditorWhileItsOldLinesAreDroppedLosesNothingElse) {
  Load(Numbered(70000, QStringLiteral("first")), true);
  Paint();
  Load(Numbered(70000, QStringLiteral("second")), true);
  window.reset();  // the editor and its table go while the old records may still be dropped
  DerizeVizo::RecordDisposal::Wait();
  // A new editor works as before.
  EditorHarness::SetUp();
  editor->SetText(QStringLiteral("a\rb"));
  EXPECT_EQ(editor->LineCount(), 2);
}

// An editor that holds many plain lines has the next big text made ready on
// another thread (making as many records here would hold the window); one
// that holds few lines, or highlighted ones, takes it in place, reusing its
// memory.
TEST_F(LoadAgain, ManyPlainLinesAreReplacedByAPreparedTextFewOrHighlightedInPlace) {
  const QString many = Numbered(80000, QStringLiteral("many"));  // over a million characters
  const QString oneLine(1200000, QLatin1Char('a'));
  editor->SetText(many);
  EXPECT_EQ(editor->PreparationTabWidth(), std::optional<qint64>(editor->TabWidth()));
  editor->SetText(oneLine);
  EXPECT_EQ(editor->PreparationTabWidth(), std::nullopt);
  editor->SetText(QStringLiteral("small"));
  EXPECT_EQ(editor->PreparationTabWidth(), std::optional<qint64>(editor->TabWidth()));
  CodeEditors::Setup(editor, QStringLiteral("json"), QStringLiteral("Menlo"), 13, true, true);
  editor->SetText(many);
  EXPECT_EQ(editor->PreparationTabWidth(), std::nullopt);
}

}  // namespace
