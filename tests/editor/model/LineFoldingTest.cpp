#include "editor/model/Exceptions.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/MessageCentre.h"
#include "tests/editor/model/FakeEditor.h"

#include <gtest/gtest.h>

using namespace DerizeVizo;
using DerizeVizo::Testing::FakeEditor;

namespace {

// A text whose block marks come from a small definition: "{" / "}" blocks and
// "begin" / "end" blocks of another rule.
class Folds : public MessageReceiver {
 public:
  explicit Folds(const QStringList& lines) {
    definition = HighlightDefinition::Create(&editor);
    definition->LoadFromTOML(
        u"name = \"Folds\"\nengineVersion = \"2.0.0\"\n"
        "[blocks.braces]\nstart = '\\{$'\nend = '^\\}'\nindent = 1\n"
        "[blocks.words]\nstart = 'begin$'\nend = '^end'\nindent = 1\n"_qs);
    editor.SetText(lines.join(QLatin1Char('\n')));
    Mark();
    RegisterForMessage(this, editor.lines->SelfType());
  }
  ~Folds() override { UnregisterReceiver(this); }

  void Mark() {
    for (qint64 i = 0; i < editor.lines->Count(); ++i) {
      auto line = editor.lines->GetLine(i);
      const QString text = editor.buffer->GetText(line->Offset(), line->Length() - line->DelimiterLength).trimmed();
      line->UpdateIndentationState(definition.get(), QString(), text);
    }
  }
  void ReceiveMessage(const MessagePtr& m) override {
    if (LineManager::NoticeOf(*m) == LineManager::Notice::LineCountChanged) ++countNotices;
  }
  std::vector<bool> Visible() const {
    std::vector<bool> v;
    for (qint64 i = 0; i < lines().Count(); ++i) v.push_back(lines().GetLine(i)->Visible);
    return v;
  }
  LineManager& lines() const { return *editor.lines; }
  bool Folded(qint64 i) const { return lines().GetLine(i)->Folded; }

  FakeEditor editor;
  std::shared_ptr<HighlightDefinition> definition;
  int countNotices = 0;
};

// 0 a {   1 b {   2 c   3 d   4 e   5 }   6 f   7 g   8 h   9 }
const QStringList kNested{u"a {"_qs, u"b {"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"}"_qs, u"f"_qs, u"g"_qs, u"h"_qs, u"}"_qs};

}  // namespace

TEST(LineFolding, ToggleWithoutABlockChangesNothing) {
  Folds f({u"a"_qs, u"b {"_qs, u"c"_qs});
  EXPECT_EQ(f.lines().ToggleLineFolding(0), -1);
  EXPECT_EQ(f.lines().ToggleLineFolding(1), -1);  // no end line
  EXPECT_EQ(f.lines().ToggleLineFolding(9), -1);
  EXPECT_EQ(f.countNotices, 0);
}

TEST(LineFolding, FoldingABlockHidesItsLinesUpToTheEnd) {
  Folds f(kNested);
  EXPECT_EQ(f.lines().ToggleLineFolding(1), 1);
  EXPECT_TRUE(f.Folded(1));
  EXPECT_EQ(f.Visible(), (std::vector<bool>{true, true, false, false, false, false, true, true, true, true}));
  EXPECT_EQ(f.lines().InvisibleLines(), 4);
  EXPECT_EQ(f.countNotices, 1);
  // Toggling the end line toggles the block it closes.
  EXPECT_EQ(f.lines().ToggleLineFolding(5), 1);
  EXPECT_FALSE(f.Folded(1));
  EXPECT_EQ(f.lines().InvisibleLines(), 0);
}

TEST(LineFolding, NestedFoldsKeepTheirState) {
  Folds f(kNested);
  f.lines().ToggleLineFolding(1);  // inner
  f.lines().ToggleLineFolding(0);  // outer
  f.lines().ToggleLineFolding(0);  // outer open again
  EXPECT_EQ(f.Visible(), (std::vector<bool>{true, true, false, false, false, false, true, true, true, true}));
  EXPECT_TRUE(f.Folded(1));

  // An inner block of another rule is not tracked: its lines show again.
  Folds g({u"a {"_qs, u"x"_qs, u"begin"_qs, u"c"_qs, u"d"_qs, u"end"_qs, u"}"_qs});
  g.lines().ToggleLineFolding(2);
  g.lines().ToggleLineFolding(0);
  g.lines().ToggleLineFolding(0);
  EXPECT_EQ(g.Visible(), std::vector<bool>(7, true));
  EXPECT_TRUE(g.Folded(2));
}

TEST(LineFolding, FoldAllUnfoldAllAndReveal) {
  Folds f(kNested);
  f.lines().FoldAll();
  EXPECT_TRUE(f.Folded(0));
  EXPECT_TRUE(f.Folded(1));
  EXPECT_EQ(f.lines().InvisibleLines(), 9);
  f.countNotices = 0;
  f.lines().UnfoldAll();
  EXPECT_EQ(f.countNotices, 1);
  EXPECT_FALSE(f.Folded(0) || f.Folded(1));
  EXPECT_EQ(f.lines().InvisibleLines(), 0);
  f.lines().UnfoldAll();
  EXPECT_EQ(f.countNotices, 1);

  f.lines().FoldAll();
  f.lines().RevealLine(3);  // hidden in the inner fold, itself hidden in the outer one
  EXPECT_FALSE(f.Folded(0));
  EXPECT_FALSE(f.Folded(1));
  EXPECT_TRUE(f.lines().GetLine(3)->Visible);
  f.countNotices = 0;
  f.lines().RevealLine(7);  // visible and unfolded: nothing
  EXPECT_EQ(f.countNotices, 0);
  f.lines().FoldAll();
  EXPECT_THROW(f.lines().NextVisibleLine(99), OutOfBoundsException);
}

TEST(LineFolding, RowsAndLines) {
  Folds f(kNested);
  for (qint64 n : {0, 5, 42}) {
    EXPECT_EQ(f.lines().GetNumberOfLinesNeededToView(n), n);
    EXPECT_EQ(f.lines().GetNumberOfVisibleLinesUpToLine(n), n);
  }
  f.lines().ToggleLineFolding(1);  // lines 2 to 5 hidden
  EXPECT_EQ(f.lines().GetNumberOfLinesNeededToView(2), 6);
  EXPECT_EQ(f.lines().GetNumberOfLinesNeededToView(20), 9);
  EXPECT_EQ(f.lines().GetNumberOfVisibleLinesUpToLine(7), 3);
  EXPECT_EQ(f.lines().GetNumberOfVisibleLinesUpToLine(4), 1);
  EXPECT_EQ(f.lines().NextVisibleLine(3), 6);
  EXPECT_EQ(f.lines().PreviousVisibleLine(3), 1);
  // After the fold changes, answers come from the new state, not the caches.
  f.lines().ToggleLineFolding(1);
  EXPECT_EQ(f.lines().GetNumberOfLinesNeededToView(2), 2);
  f.lines().ToggleLineFolding(0);
  EXPECT_EQ(f.lines().GetNumberOfLinesNeededToView(2), 9);
  EXPECT_EQ(f.lines().GetNumberOfVisibleLinesUpToLine(7), 0);
  // A hidden region that runs to the last line: the nearest visible line before it.
  EXPECT_EQ(f.lines().NextVisibleLine(5), 0);
}

TEST(LineFolding, EditsAndFolds) {
  Folds f({u"a {"_qs, u"b"_qs, u"}"_qs, u"c"_qs});
  f.lines().ToggleLineFolding(0);
  // A line end typed right before the folded line's own line end opens it.
  f.editor.PrivateReplace(3, 0, u"\n"_qs, true, -1, false, false, true);
  EXPECT_FALSE(f.lines().GetLine(0)->Folded);
  Folds g({u"a {"_qs, u"b"_qs, u"}"_qs, u"c"_qs});
  g.lines().ToggleLineFolding(0);
  g.editor.PrivateReplace(1, 0, u"\n"_qs, true, -1, false, false, true);  // elsewhere: the block stays hidden
  EXPECT_EQ(g.lines().InvisibleLines(), 2);
  EXPECT_FALSE(g.lines().GetLine(2)->Visible);
  Folds h({u"a {"_qs, u"b"_qs, u"}"_qs, u"c"_qs});
  h.lines().ToggleLineFolding(0);
  h.editor.PrivateReplace(3, 0, u"x"_qs, true, -1, false, false, true);  // one character: stays folded
  EXPECT_TRUE(h.lines().GetLine(0)->Folded);
  // Joining lines while lines are hidden makes the table count them again.
  Folds j(kNested);
  j.lines().ToggleLineFolding(1);
  EXPECT_EQ(j.lines().InvisibleLines(), 4);
  const qint64 start = j.lines().GetLine(6)->Offset();
  j.editor.PrivateRemove(start, j.lines().GetLine(8)->EndOffset() - start, false);
  EXPECT_EQ(j.lines().InvisibleLines(), 4);
  EXPECT_EQ(j.lines().GetNumberOfLinesNeededToView(2), 6);
}

TEST(LineFolding, LinesOfAFoldWhoseOpeningLineWasEditedAwayShowAgain) {
  // 0 a {  1 b  2 x {  3 c  4 }  5 }  6 d: the outer block folded over an
  // inner one that is folded too; then line 0 stops opening a block.
  Folds f({u"a {"_qs, u"b"_qs, u"x {"_qs, u"c"_qs, u"}"_qs, u"}"_qs, u"d"_qs});
  f.lines().ToggleLineFolding(2);
  f.lines().ToggleLineFolding(0);
  f.editor.PrivateRemove(2, 1, false);  // "a {" -> "a "
  f.Mark();
  EXPECT_EQ(f.lines().ToggleLineFolding(0), -1);  // no block left to toggle
  const int before = f.countNotices;
  EXPECT_TRUE(f.lines().ShowLinesOfALostFold(0));
  EXPECT_FALSE(f.Folded(0));
  EXPECT_EQ(f.Visible(), (std::vector<bool>{true, true, true, false, false, true, true}));
  EXPECT_TRUE(f.Folded(2));  // the inner fold stays as it was
  EXPECT_EQ(f.lines().InvisibleLines(), 2);
  EXPECT_EQ(f.countNotices, before + 1);
  // A consistent fold, and a line with nothing hidden after it, are left alone.
  EXPECT_FALSE(f.lines().ShowLinesOfALostFold(2));
  EXPECT_FALSE(f.lines().ShowLinesOfALostFold(6));
  EXPECT_FALSE(f.lines().ShowLinesOfALostFold(3));  // a hidden line itself
  EXPECT_EQ(f.countNotices, before + 1);
}
