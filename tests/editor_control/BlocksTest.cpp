/*
 * Checks bracket matching, bookmarks, line icons and highlighted ranges, each test on a text of
 * its own. The bracket searches return a character index, or -1 when there is no partner, and name
 * the partner through an out parameter. Moving over or typing a bracket runs the same matching and
 * reports the pair through an event. Bookmarks and icons are looked up by zero-based line index.
 */
#include "tests/editor_control/EditorHarness.h"

#include "editor/model/CharSelection.h"
#include "editor/model/Exceptions.h"

using EditorTesting::EditorHarness;

namespace {

class Blocks : public EditorHarness {};

TEST_F(Blocks, BracketPartnersCountOnlyTheirOwnKind) {
  editor->SetText(QStringLiteral("f(a[b)c]"));
  QString other;
  // The "[" at 3 is still open when ")" comes at 5, yet the two match, because other kinds of
  // bracket are not counted.
  EXPECT_EQ(editor->NextBlockCharacter(QStringLiteral("("), 1, other), 5);
  EXPECT_EQ(other, QStringLiteral(")"));
  EXPECT_EQ(editor->PreviousBlockCharacter(QStringLiteral(")"), 5, other), 1);
  editor->SetText(QStringLiteral("((x)"));
  // The only ")" closes the inner "(" at 1, so the outer one at 0 has no partner.
  EXPECT_EQ(editor->NextBlockCharacter(QStringLiteral("("), 0, other), -1);
  editor->SetText(QStringLiteral(")a"));
  EXPECT_EQ(editor->PreviousBlockCharacter(QStringLiteral(")"), 0, other), -1);
  EXPECT_EQ(editor->NextBlockCharacter(QStringLiteral("x"), 0, other), -1);
  EXPECT_EQ(other, QString());
}

TEST_F(Blocks, PassingABracketMatchesItsPartnerAndTellsTheHost) {
  editor->SetText(QStringLiteral("f(x)"));
  QString open, close;
  qint64 openAt = -1, closeAt = -1;
  editor->Events.BlockCharsMatched = [&](const QString& o, qint64 oa, const QString& c, qint64 ca) {
    open = o;
    openAt = oa;
    close = c;
    closeAt = ca;
  };
  editor->SetCaretPos(1);
  // Right from 1 passes the "(" at 1, and Left from 4 passes the ")" at 3. Both report the opening
  // bracket first, whichever one was passed.
  Key(Qt::Key_Right);
  EXPECT_EQ(openAt, 1);
  EXPECT_EQ(closeAt, 3);
  editor->SetCaretPos(4);
  // Cleared so that the first match cannot satisfy the checks on the second.
  openAt = closeAt = -1;
  Key(Qt::Key_Left);
  EXPECT_EQ(open, QStringLiteral("("));
  EXPECT_EQ(openAt, 1);
  EXPECT_EQ(closeAt, 3);
}

TEST_F(Blocks, TypingABracketMatchesItsPartner) {
  WithUndo();
  editor->SetText(QStringLiteral("(ab"));
  editor->SetCaretPos(3);
  qint64 openAt = -1;
  editor->Events.BlockCharsMatched = [&](const QString&, qint64 oa, const QString&, qint64) { openAt = oa; };
  Type(QStringLiteral(")"));
  EXPECT_EQ(openAt, 0);
}

TEST_F(Blocks, AnUnknownHighlightModeIsRefusedAtTheMatch) {
  editor->SetText(QStringLiteral("(x)"));
  // Storing the value raises nothing; it is refused only when a match has to be highlighted.
  editor->HighlightMatchingBracketsMode = static_cast<DerizeVizo::BracketsHighlightModes>(2);
  EXPECT_THROW(editor->HighlightClosingBlock(QStringLiteral("("), 0), DerizeVizo::UnsupportedOperationException);
}

TEST_F(Blocks, BookmarksAreKeptByLineIndex) {
  editor->SetText(QStringLiteral("0\r1\r2\r3\r4\r5\r6\r7\r8\r9"));
  editor->ToggleBookmark(3);
  EXPECT_TRUE(editor->LineHasBookmark(3));
  editor->ToggleBookmark(3);
  EXPECT_FALSE(editor->LineHasBookmark(3));
  editor->ToggleBookmark(25);  // no such line: ignored
  EXPECT_FALSE(editor->LineHasBookmark(25));
  editor->AddBookmark(25);  // stored all the same
  EXPECT_TRUE(editor->LineHasBookmark(25));
  editor->ClearBookmarks();
  EXPECT_FALSE(editor->LineHasBookmark(25));
}

TEST_F(Blocks, LineIconsBelongToTheirLines) {
  editor->SetText(QStringLiteral("a\rb"));
  QImage icon(6, 6, QImage::Format_ARGB32);
  icon.fill(Qt::green);
  editor->SetLineIcon(1, icon);
  EXPECT_FALSE(editor->LineIcon(1).isNull());
  EXPECT_TRUE(editor->LineIcon(0).isNull());
  EXPECT_TRUE(editor->LineIcon(7).isNull());
}

TEST_F(Blocks, HighlightedRangesGoOnTheNextTextChange) {
  WithUndo();
  editor->SetText(QStringLiteral("abc"));
  editor->HighlightedRanges().AddSelection(
      std::make_shared<DerizeVizo::CharSelection>(0, 2, 0, 0, DerizeVizo::RGB(255, 0, 0)));
  EXPECT_EQ(editor->HighlightedRanges().SelectionCount(), 1);
  // A single typed character drops the range altogether; it is not moved along with the text.
  Type(QStringLiteral("x"));
  EXPECT_EQ(editor->HighlightedRanges().SelectionCount(), 0);
}

}  // namespace
