/*
 * Drives the editor with simulated presses, moves and releases, then checks the caret, selection,
 * scroll position and host events that result. Tests turn character offsets into pixels with At(),
 * so the text has to be set before a point is asked for. The `now` counter is stepped by hand
 * between gestures: one tick keeps two clicks together, a hundred separates them. A second fixture
 * skips the mouse and asks directly which character a point belongs to.
 */
#include "tests/editor_control/EditorHarness.h"

using EditorTesting::EditorHarness;

namespace {

// Shows the gutter and paints once before each test, so Gutter() has a strip to hit at the left of
// the text.
class Mouse : public EditorHarness {
 protected:
  void SetUp() override {
    EditorHarness::SetUp();
    editor->SetDisplayGutter(true);
    editor->SetLeftMarginOffset(5);
    Paint();
  }
  // Two releases at one place within the double-click interval.
  void DoubleClick(QPoint p) {
    Click(p);
    now += 1;
    Click(p);
  }
  // Borrows the row's height from the line's first character and puts x at 3, inside the gutter.
  // The line must exist in the current text.
  QPoint Gutter(qint64 line) {
    const QPoint p = At(editor->PrivateLines()->GetLine(line)->Offset());
    return QPoint(3, p.y());
  }
};

TEST_F(Mouse, AClickPlacesTheCaretAndShiftClickExtendsFromIt) {
  editor->SetText(QStringLiteral("0123456789012345678"));
  Click(At(10));
  EXPECT_EQ(Caret(), 10);
  now += 100;
  Click(At(3), Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 3);
  EXPECT_EQ(SelLength(), 7);
  // Offset 10 stays the fixed end: the next shift-click, at 15, selects 10 to 15 and not 3 to 15.
  EXPECT_EQ(Caret(), 10);
  now += 100;
  Click(At(15), Qt::ShiftModifier);
  EXPECT_EQ(SelStart(), 10);
  EXPECT_EQ(SelLength(), 5);
}

TEST_F(Mouse, AClickRightOfALineEndsBeforeItsLineEnd) {
  editor->SetText(QStringLiteral("ab\rcdef"));
  Click(QPoint(editor->viewport()->width() - 5, At(0).y()));
  EXPECT_EQ(Caret(), 2);
  now += 100;
  Click(QPoint(At(0).x(), editor->viewport()->height() - 2));  // below the last line
  EXPECT_EQ(editor->CaretLineIndex(), 1);
}

TEST_F(Mouse, DoubleClickSelectsAWordOrTheRunAroundTheCaret) {
  editor->SetText(QStringLiteral("say hello_42 now"));
  // Offset 7 lies in hello_42, which starts at 4 and is 8 long: the underscore and digits belong
  // to the word.
  DoubleClick(At(7));
  EXPECT_EQ(SelStart(), 4);
  EXPECT_EQ(SelLength(), 8);
}

TEST_F(Mouse, DoubleClickOnABracketSelectsWhatThePairEncloses) {
  editor->SetText(QStringLiteral("f(abcd)"));
  DoubleClick(At(1));
  EXPECT_EQ(SelStart(), 2);
  EXPECT_EQ(SelLength(), 4);
  now += 100;
  // Collapses the first selection, so the same result for the closing bracket cannot be a
  // leftover.
  Click(At(0));
  now += 100;
  DoubleClick(At(6));
  EXPECT_EQ(SelStart(), 2);
  EXPECT_EQ(SelLength(), 4);
}

TEST_F(Mouse, DoubleClickOnBlanksOrAnUnmatchedBracket) {
  editor->SetText(QStringLiteral("ab    cd (x"));
  DoubleClick(At(4));  // between two blanks: the run of blanks
  EXPECT_EQ(SelStart(), 2);
  EXPECT_EQ(SelLength(), 4);
  now += 100;
  Click(At(10));
  now += 100;
  DoubleClick(At(9));  // an opening bracket without a partner selects nothing
  EXPECT_EQ(SelLength(), 0);
  EXPECT_EQ(Caret(), 9);
}

TEST_F(Mouse, DraggingOutsideTheViewScrollsIt) {
  QString text;
  for (int i = 0; i < 200; ++i)
    text += QStringLiteral("line %1 ").arg(i) + QString(200, QLatin1Char('x')) + QLatin1Char('\r');
  editor->SetText(text);
  Paint();
  const double row = editor->TextHeight();
  const int below = editor->viewport()->height() + static_cast<int>(3.2 * row);
  Press(At(5));
  Move(QPoint(At(5).x(), below));  // three rows and a bit below: three lines a step
  EXPECT_EQ(editor->ScrollPosition(), 3);
  now += 5;
  Move(QPoint(At(5).x(), below));  // not more than 5 ticks later: no step
  EXPECT_EQ(editor->ScrollPosition(), 3);
  now += 1;
  Move(QPoint(At(5).x(), below));
  EXPECT_EQ(editor->ScrollPosition(), 6);
  // Six ticks are enough for a step, so only the short distance can hold the scroll back here.
  now += 6;
  Move(QPoint(At(5).x(), editor->viewport()->height() + static_cast<int>(row / 2)));  // less than a row: none
  EXPECT_EQ(editor->ScrollPosition(), 6);
  Release(QPoint(At(5).x(), 10));
  EXPECT_GT(SelLength(), 0);

  // Sideways, every drag event scrolls by the pointer's distance past the edge.
  editor->SetCaretPos(0);
  editor->SetScrollPositionX(100);
  ASSERT_EQ(editor->ScrollPositionX(), 100);
  now += 100;
  Press(At(editor->PrivateLines()->GetLine(8)->Offset() + 30));
  // The pointer is 30 pixels left of the text's edge, so the scroll goes from 100 to 70.
  Move(QPoint(editor->LineNumberOffset() - 30, At(editor->PrivateLines()->GetLine(8)->Offset()).y()));
  EXPECT_EQ(editor->ScrollPositionX(), 70);
  Release(QPoint(editor->LineNumberOffset() + 5, 10));
}

TEST_F(Mouse, TripleClickSelectsTheLine) {
  editor->SetText(QStringLiteral("first line\rsecond"));
  DoubleClick(At(3));
  now += 1;
  Click(At(3));  // the third release only tests and records
  now += 1;
  // The fourth release selects the line: offsets 0 to 10, without the line end.
  Click(At(3));
  EXPECT_EQ(SelStart(), 0);
  EXPECT_EQ(SelLength(), 10);
}

TEST_F(Mouse, SlowClicksAreNoDoubleClick) {
  editor->SetText(QStringLiteral("say hello now"));
  Click(At(6));
  now += 100;
  Click(At(6));
  EXPECT_EQ(SelLength(), 0);
}

TEST_F(Mouse, DraggingSelectsFromThePressAndSmallMovesAreNoDrag) {
  editor->SetText(QStringLiteral("0123456789"));
  const QPoint from = At(2);
  Press(from);
  // Too short a move to start a drag; once one starts, the selection still runs from the press at
  // 2.
  Move(from + QPoint(3, 3));
  EXPECT_EQ(SelLength(), 0);
  Move(At(7));
  Release(At(7));
  EXPECT_EQ(SelStart(), 2);
  EXPECT_EQ(SelLength(), 5);
}

TEST_F(Mouse, AGutterClickSelectsTheLineAndAGutterDragSelectsWholeLines) {
  editor->SetText(QStringLiteral("l0\rl1\rl2\rl3\rl4\rl5"));
  qint64 clicked = -1;
  editor->Events.GutterClicked = [&](qint64 line, qint64, qint64) { clicked = line; };
  Click(Gutter(1));
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(SelStart(), 3);
  EXPECT_EQ(SelLength(), 2);
  now += 100;
  Press(Gutter(5));
  Move(Gutter(2));
  Release(Gutter(2));
  EXPECT_EQ(SelStart(), 6);
  EXPECT_EQ(SelLength(), 17 - 6);
}

TEST_F(Mouse, AHostThatTakesTheMouseDownStopsTheEditor) {
  editor->SetText(QStringLiteral("abcdef"));
  editor->Events.MouseDown = [](qint64, qint64) { return true; };
  Click(At(4));
  EXPECT_EQ(Caret(), 0);
}

TEST_F(Mouse, HoverReportsTheWordUnderThePointerWithPunctuationAsBlanks) {
  editor->SetText(QStringLiteral("call(value)=x"));
  QString word;
  editor->Events.WordUnderMouse = [&](const QString& w) { word = w; };
  Move(At(7));
  EXPECT_EQ(word, QStringLiteral("value"));
}

TEST_F(Mouse, IsURLRecognisesSchemesOfThreeLettersOrMore) {
  struct Case {
    const char* text;
    bool url;
  };
  const Case cases[] = {
      {"https://example.com", true}, {"go to ftp://host.org.", true}, {"<https://a.b/c>", true},
      {"ab://example.com", false},   {"example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(editor->IsURL(QString::fromLatin1(c.text)), c.url) << c.text;
}

}  // namespace

namespace {

// Uses the harness as it is, without the gutter and margin that Mouse sets.
class Positions : public EditorHarness {};

TEST_F(Positions, APointGivesTheNearestCharacterBoundary) {
  editor->SetText(QStringLiteral("abcdefgh\rxy"));
  Paint();
  double x2 = 0, x3 = 0, y = 0;
  editor->XYAtCharPos(2, x2, y);
  editor->XYAtCharPos(3, x3, y);
  // XYAtCharPos gives the foot of the row; half a row up is its middle.
  const qint64 row = static_cast<qint64>(y - editor->TextHeight() / 2);
  const double w = x3 - x2;
  // The two points tested are half a width apart, over 1.5 pixels here, so they remain different
  // after truncation to whole pixels.
  ASSERT_GT(w, 3);
  EXPECT_EQ(editor->CharPosAtXY(static_cast<qint64>(x2 + w * 0.25), row), 2);
  EXPECT_EQ(editor->CharPosAtXY(static_cast<qint64>(x2 + w * 0.75), row), 3);
  EXPECT_EQ(editor->CharPosAtXY(5000, row), 8);    // right of the line: before its line end
  EXPECT_EQ(editor->CharPosAtXY(-40, row), 0);     // left of the text: the line's start
  EXPECT_EQ(editor->CharPosAtXY(-40, -50), 0);     // above the first row: line 0
  EXPECT_EQ(editor->CharPosAtXY(5000, 5000), 11);  // below the last row: the last line
}

}  // namespace
