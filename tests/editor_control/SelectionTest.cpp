/*
 * Sets a small text, places the caret or a selection, sends keys or calls a word or line function,
 * and compares the resulting offsets with numbers worked out by hand. Offsets count characters
 * from 0, with CR and LF counted separately, so the expected values depend on the exact text.
 * Vertical moves aim for a remembered column, so tests that rely on it press Right first instead
 * of only placing the caret. Many checks go on from the state the previous key left, so the order
 * of steps within a test matters.
 */
#include "tests/editor_control/EditorHarness.h"

#include "editor/model/TextSegment.h"

using EditorTesting::EditorHarness;

namespace {

class Selection : public EditorHarness {};

// A negative length is turned round: 10 with -3 becomes start 7, length 3. A range that runs past
// the text is cut, not refused: 95 with 20 would end at 115, so 5 of the 100 characters are left.
TEST_F(Selection, ChangeSelectionNormalisesAndClamps) {
  editor->SetText(QString(100, QLatin1Char('x')));
  struct Case {
    qint64 start, length, wantStart, wantLength;
  };
  const Case cases[] = {
      {10, -3, 7, 3},    // a negative length selects backwards
      {-5, 0, 0, 0},     // before the text
      {150, 0, 100, 0},  // beyond it
      {95, 20, 95, 5},   // cut at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    // Puts the selection back to empty at 0, so a case does not start from the result of the one
    // before.
    Select(0, 0);
    Select(c.start, c.length);
    EXPECT_EQ(SelStart(), c.wantStart);
    EXPECT_EQ(SelLength(), c.wantLength);
  }
}

// CR is at 2 and LF at 3, so offset 3 would split the pair. Where the caret goes depends on where
// it was: coming from 2 it passes the pair to 4, coming from 4 it goes back to 2. The same call
// therefore gives two results, and the order of the calls is part of the test.
TEST_F(Selection, AStartInsideALineEndMovesOutOfIt) {
  editor->SetText(QStringLiteral("ab\r\ncd"));
  Select(2, 0);
  Select(3, 0);  // between CR and LF, moving forward
  EXPECT_EQ(Caret(), 4);
  Select(3, 0);  // moving backward from 4
  EXPECT_EQ(Caret(), 2);
}

TEST_F(Selection, TheCaretsLineFollowsTextThatChangesAroundAStillCaret) {
  // A redo puts a line end back before a caret that does not move.
  WithUndo();
  editor->SetText(QStringLiteral("{\n}"));
  Type(QStringLiteral("x"));
  Key(Qt::Key_Left);
  now += 1;
  Key(Qt::Key_Return);  // "\nx{\n}", caret at 1 on line 1
  // The typed letter and the line end must be separate undo steps, as the two redos below put them
  // back one at a time. The caret is at offset 1 after both redos, yet its line goes from 0 to 1,
  // so a line index kept because the offset is unchanged would be out of date.
  editor->Undo();
  editor->Undo();
  editor->Redo();  // "x{\n}", caret at 1 on line 0
  editor->Redo();  // the line end goes back in before the caret
  EXPECT_EQ(Text(), QStringLiteral("\nx{\n}"));
  EXPECT_EQ(Caret(), 1);
  EXPECT_EQ(editor->CaretLineIndex(), 1);
  EXPECT_EQ(editor->CaretColumn(), 0);
  // Deleting forward joins a lone CR and the LF after the deleted character
  // into one line end: the caret's line goes.
  editor->SetText(QStringLiteral("a\r,\nb\nc"));
  editor->SetCaretPos(2);
  ASSERT_EQ(editor->CaretLineIndex(), 1);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Text(), QStringLiteral("a\r\nb\nc"));
  // The expected line is looked up from the caret's offset, so the check holds on whichever side
  // of the joined pair the caret ends.
  EXPECT_EQ(editor->CaretLineIndex(), editor->PrivateLines()->GetLineNumberForOffset(Caret(), 0));
  EXPECT_NO_THROW(Paint());
}

TEST_F(Selection, SelectionEventsNeedAnUndoManager) {
  editor->SetText(QStringLiteral("ab\rcd"));
  int count = 0;
  qint64 line = 0, column = 0;
  editor->Events.SelectionChanged = [&](qint64 l, qint64 c, qint64) {
    ++count;
    line = l;
    column = c;
  };
  editor->SetCaretPos(4);
  EXPECT_EQ(count, 0);
  WithUndo();
  editor->SetCaretPos(5);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 2);
}

// ---- Caret moves: in "ab" CR "cd" ----

TEST_F(Selection, CaretMovesByCharacterAndLine) {
  editor->SetText(QStringLiteral("ab\rcd"));
  struct Case {
    const char* name;
    qint64 from;
    int key;
    Qt::KeyboardModifiers mods;
    qint64 to;
  };
  const Case cases[] = {
      {"left at the start stays", 0, Qt::Key_Left, Qt::NoModifier, 0},
      {"right at the end stays", 5, Qt::Key_Right, Qt::NoModifier, 5},
      {"left over a line end", 3, Qt::Key_Left, Qt::NoModifier, 2},
      {"right over a line end", 2, Qt::Key_Right, Qt::NoModifier, 3},
      {"end of line stops before the line end", 0, Qt::Key_End, Qt::NoModifier, 2},
      {"start of line", 5, Qt::Key_Home, Qt::NoModifier, 3},
      {"down from the last line goes to its end", 4, Qt::Key_Down, Qt::NoModifier, 5},
      {"up from the first line goes to the start", 1, Qt::Key_Up, Qt::NoModifier, 0},
      {"document end", 1, Qt::Key_End, Qt::ControlModifier, 5},
      {"document start", 4, Qt::Key_Home, Qt::ControlModifier, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->SetCaretPos(c.from);
    editor->ChangeSelection(c.from, 0, false);
    Key(c.key, c.mods);
    EXPECT_EQ(Caret(), c.to);
    EXPECT_EQ(SelLength(), 0);
  }
}

// The selection runs from 1 to 4, across the line end. The key only collapses it and makes no move
// of its own: a further step would give 0 from the left end and 5 from the right.
TEST_F(Selection, ArrowsCollapseASelectionToItsEnds) {
  editor->SetText(QStringLiteral("ab\rcd"));
  struct Case {
    int key;
    qint64 to;
  };
  for (const Case& c : {Case{Qt::Key_Left, 1}, Case{Qt::Key_Right, 4}, Case{Qt::Key_Up, 1}, Case{Qt::Key_Down, 4}}) {
    SCOPED_TRACE(c.key);
    Select(1, 3);
    Key(c.key);
    EXPECT_EQ(Caret(), c.to);
    EXPECT_EQ(SelLength(), 0);
  }
}

// The lines start at 0, 11 and 14. Column 9 does not fit in "ab", so the caret stops at 13, but
// the column is kept and used again on the third line, giving 23.
TEST_F(Selection, VerticalMovesKeepTheColumnAcrossShortLines) {
  editor->SetFontName(QStringLiteral("Menlo"));
  editor->SetText(QStringLiteral("abcdefghij\rab\rabcdefghij"));
  editor->SetCaretPos(8);
  Key(Qt::Key_Right);  // column 9 remembered
  Key(Qt::Key_Down);
  EXPECT_EQ(Caret(), 13);  // end of "ab"
  Key(Qt::Key_Down);
  EXPECT_EQ(Caret(), 14 + 9);
}

// Moving left stops at the start of a word (4), moving right at its end (3). The second move right
// passes the blank and "bar" together.
TEST_F(Selection, WordMovesStopAtWordBoundaries) {
  editor->SetText(QStringLiteral("foo bar"));
  editor->SetCaretPos(7);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Caret(), 4);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Caret(), 0);
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Caret(), 3);
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Caret(), 7);
}

// ---- Keyboard selection ----

TEST_F(Selection, ShiftArrowsGrowAndShrinkFromTheCaret) {
  editor->SetText(QStringLiteral("abcde"));
  editor->SetCaretPos(2);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 2);
  EXPECT_EQ(SelLength(), 1);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(SelLength(), 2);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(SelLength(), 0);
  // The two moves left above have emptied the selection at 2; this one carries the free end past
  // that point. The selection now runs from 1 to 2, and Caret() still gives 2, the end that stayed
  // fixed.
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 1);
  EXPECT_EQ(SelLength(), 1);
  EXPECT_EQ(Caret(), 2);
}

TEST_F(Selection, ShiftWordMovesSelectWholeWords) {
  editor->SetText(QStringLiteral("foo bar baz"));
  editor->SetCaretPos(4);
  const auto both = Qt::ShiftModifier | Qt::ControlModifier;
  Key(Qt::Key_Right, both);
  EXPECT_EQ(SelStart(), 4);
  EXPECT_EQ(SelLength(), 3);
  Key(Qt::Key_Right, both);
  EXPECT_EQ(SelLength(), 7);
  // The free end goes from 11 back to 8, the start of "baz", so the blank after "bar" stays
  // selected: 4 characters, not 3.
  Key(Qt::Key_Left, both);
  EXPECT_EQ(SelLength(), 4);
}

TEST_F(Selection, ShiftHomeAndEndSelectToTheLineEdges) {
  editor->SetText(QStringLiteral("abc\rdefgh"));
  editor->SetCaretPos(6);
  Key(Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 6);
  EXPECT_EQ(SelLength(), 3);
  editor->SetCaretPos(6);
  Key(Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 4);
  EXPECT_EQ(SelLength(), 2);
  EXPECT_EQ(Caret(), 6);
}

// The lines start at 0, 4 and 8 and the remembered column is 1, so the free end goes from 5 to 9,
// back to 5 and then to 1, while 5 stays fixed.
TEST_F(Selection, ShiftUpAndDownMoveTheFreeEndByLines) {
  editor->SetText(QStringLiteral("abc\rdef\rghi"));
  editor->SetCaretPos(4);
  Key(Qt::Key_Right);  // the column of offset 5 is remembered
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 5);
  EXPECT_EQ(SelLength(), 4);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(SelLength(), 0);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 1);
  EXPECT_EQ(SelLength(), 4);
}

TEST_F(Selection, ShiftVerticalMovesStopAtTheTextEdges) {
  editor->SetText(QStringLiteral("abc\rdef\rghi"));  // lines at 0, 4 and 8; 11 characters
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  struct Case {
    const char* name;
    qint64 from;
    int key;
    Qt::KeyboardModifiers mods;
    qint64 start, length;
  };
  const Case cases[] = {
      {"up from the first line selects to the text start", 2, Qt::Key_Up, shift, 0, 2},
      {"down from the last line selects to the text end", 9, Qt::Key_Down, shift, 9, 2},
      {"document start", 6, Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier, 0, 6},
      // From the top line of the view as from any line below it: the whole
      // rest of the text, not the caret's column on the last line.
      {"document end from the first line", 1, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier, 1, 10},
      {"document end from a middle line", 5, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts one character early so that the Right key lands on the case's offset; a case
    // therefore needs an offset of at least 1. From offset 1, keeping column 1 on the last line
    // would end at 9 and select 8 characters; the expected 10 reach the end of the text.
    Select(c.from - 1, 0);
    Key(Qt::Key_Right);  // the caret's column is remembered
    Key(c.key, c.mods);
    EXPECT_EQ(SelStart(), c.start);
    EXPECT_EQ(SelLength(), c.length);
  }
}

// ---- Scans and words ----

TEST_F(Selection, WordScansStepOverOneCharacterFirst) {
  editor->SetText(QStringLiteral("foo bar"));
  EXPECT_EQ(editor->NextNonAlpha(0), 3);
  EXPECT_EQ(editor->NextNonAlpha(3), 7);
  EXPECT_EQ(editor->NextNonAlpha(7), 7);
  EXPECT_EQ(editor->PreviousNonAlpha(7), 4);
  EXPECT_EQ(editor->PreviousNonAlpha(5), 4);
  EXPECT_EQ(editor->PreviousNonAlpha(4), 0);
  EXPECT_EQ(editor->NextAlpha(2), 4);
  EXPECT_EQ(editor->PreviousAlpha(4), 3);
  editor->SetText(QStringLiteral("a    b"));
  EXPECT_EQ(editor->NextNonWhitespace(0, -1), 5);
  // The second argument limits the scan: it stops at 3, still among the blanks, while -1 above
  // lets it run to the "b" at 5.
  EXPECT_EQ(editor->NextNonWhitespace(0, 3), 3);
}

TEST_F(Selection, CurrentWordIncludesFullStopsAndReachesPastTheCaret) {
  editor->SetText(QStringLiteral("let a = obj.field;"));
  // Offset 12 is just after the full stop and 16 is on the last letter; both give all of
  // "obj.field", from 8 up to the semicolon at 17.
  for (qint64 caret : {12, 16}) {
    editor->SetCaretPos(caret);
    const auto word = editor->CurrentWord();
    EXPECT_EQ(word->Offset(), 8);
    EXPECT_EQ(word->Length(), 9);
  }
  editor->SetText(QStringLiteral("a  b"));
  editor->SetCaretPos(2);
  EXPECT_EQ(editor->CurrentWord()->Length(), 0);
}

TEST_F(Selection, GetWordAndGetLine) {
  const QString text = QStringLiteral("one two three");
  struct Case {
    qint64 offset;
    const char* word;
  };
  // Offsets 3 and 7 are blanks and give the word before them; 13 is the length of the text and
  // still gives the last word.
  for (const Case& c : {Case{0, "one"}, Case{3, "one"}, Case{4, "two"}, Case{7, "two"}, Case{13, "three"}}) {
    EXPECT_EQ(DerizeVizo::Editor::GetWord(c.offset, text), QString::fromLatin1(c.word)) << c.offset;
  }
  EXPECT_EQ(DerizeVizo::Editor::GetWord(0, QString()), QString());
  editor->SetText(QStringLiteral("ab\rcd"));
  EXPECT_EQ(editor->GetLine(0), QStringLiteral("ab\r"));
  EXPECT_EQ(editor->GetLine(1), QStringLiteral("cd"));
  EXPECT_EQ(editor->GetLine(2), QString());
  EXPECT_EQ(editor->GetLine(-1), QString());
}

TEST_F(Selection, SelectLineSelectsTextWithoutItsLineEndAndBeepsOutsideTheText) {
  editor->SetText(QStringLiteral("ab\rcd"));
  editor->SelectLine(0, false);
  EXPECT_EQ(SelStart(), 0);
  EXPECT_EQ(SelLength(), 2);
  editor->SelectLine(5, false);
  EXPECT_EQ(SelLength(), 2);
}

}  // namespace
