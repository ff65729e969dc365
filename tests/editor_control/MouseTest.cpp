#include "tests/editor_control/EditorHarness.h"

using EditorTesting::EditorHarness;

namespace {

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
  Click(At(0));
  now += 100;
  DoubleClick(At(6));
  EXPECT_EQ(SelStart(), 2);
  EXPECT_EQ(SelLength(), 4);
}

TEST_F(Mouse, TripleClickSelectsTheLine) {
  editor->SetText(QStringLiteral("first line\rsecond"));
  DoubleClick(At(3));
  now += 1;
  Click(At(3));  // the third release only tests and records
  now += 1;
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
      {"https://example.com", true},   {"go to ftp://host.org.", true}, {"<https://a.b/c>", true},
      {"ab://example.com", false},     {"example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(editor->IsURL(QString::fromLatin1(c.text)), c.url) << c.text;
}

}  // namespace

namespace {

class Positions : public EditorHarness {};

TEST_F(Positions, APointGivesTheNearestCharacterBoundary) {
  editor->SetText(QStringLiteral("abcdefgh\rxy"));
  Paint();
  double x2 = 0, x3 = 0, y = 0;
  editor->XYAtCharPos(2, x2, y);
  editor->XYAtCharPos(3, x3, y);
  const qint64 row = static_cast<qint64>(y - editor->TextHeight() / 2);
  const double w = x3 - x2;
  ASSERT_GT(w, 3);
  EXPECT_EQ(editor->CharPosAtXY(static_cast<qint64>(x2 + w * 0.25), row), 2);
  EXPECT_EQ(editor->CharPosAtXY(static_cast<qint64>(x2 + w * 0.75), row), 3);
  EXPECT_EQ(editor->CharPosAtXY(5000, row), 8);   // right of the line: before its line end
  EXPECT_EQ(editor->CharPosAtXY(-40, row), 0);    // left of the text: the line's start
  EXPECT_EQ(editor->CharPosAtXY(-40, -50), 0);    // above the first row: line 0
  EXPECT_EQ(editor->CharPosAtXY(5000, 5000), 11); // below the last row: the last line
}

}  // namespace
