/*
 * Drives the dice roller's view with scripted faces and reads back the total, the detail line and
 * the history. The fixture and the view's generator factory share one RangeScript, so a test can
 * refill the faces between rolls. Opening the view already rolls 2d6+3, so the script has to hold
 * two faces before the view is made. The last test covers the tool's own record and the view it
 * creates.
 */
#include "tools/generators/DiceRollerTool.h"
#include "tools/generators/DiceRollerUI.h"

#include "base/CodePoints.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/tools/generators/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace {

using namespace ViewTesting;

const QColor kBlue(10, 132, 255);

class DiceRollerUITest : public ::testing::Test {
 protected:
  // The default faces give the opening total used throughout: 4 + 1 + 3 = 8.
  void Open(std::deque<qint64> openingFaces = {4, 1}) {
    mScript->values = std::move(openingFaces);
    mView = std::make_unique<DiceRollerUI>(ScriptedFactory(mScript));
    Show(*mView);
  }

  // The faces replace whatever the script still held, so each roll starts from exactly what its
  // test names. Left empty, they suit notations that fail or have no dice.
  void Roll(const QString& notation, std::deque<qint64> faces = {}) {
    mScript->values = std::move(faces);
    Type(mView->NotationField(), notation);
    mView->RollButton()->click();
  }

  QString Total() const { return mView->TotalLabel()->text(); }
  QString Detail() const { return mView->DetailLabel()->text(); }
  QString History() const { return mView->HistoryArea()->toPlainText(); }

  std::shared_ptr<RangeScript> mScript = std::make_shared<RangeScript>();
  std::unique_ptr<DiceRollerUI> mView;
};

TEST_F(DiceRollerUITest, OpensHavingRolledTwoDiceAndThree) {
  Open();
  EXPECT_EQ(mView->NotationField()->text(), "2d6+3");
  EXPECT_EQ(Total(), "8");
  EXPECT_EQ(TextColour(mView->TotalLabel()), kBlue);
  EXPECT_EQ(Detail(), "[4, 1] + 3");
  EXPECT_EQ(History(), "2d6+3 = 8    [4, 1] + 3\n");
  EXPECT_EQ(QApplication::focusWidget(), mView->NotationField());
  EXPECT_TRUE(mView->TotalLabel()->font().bold());
}

TEST_F(DiceRollerUITest, RealOpeningTotalIsInRange) {
  DiceRollerUI view;
  // No script here, so the dice are real: the total lies between 1 + 1 + 3 = 5 and 6 + 6 + 3 = 15.
  view.Open();
  const int total = view.TotalLabel()->text().toInt();
  EXPECT_GE(total, 5);
  EXPECT_LE(total, 15);
  EXPECT_EQ(view.HistoryArea()->toPlainText().count('\n'), 1);
}

TEST_F(DiceRollerUITest, FailureShowsTheMessageAndKeepsTheHistory) {
  Open();
  // Taken after a good roll, to check further down that the error colour goes away again.
  const QColor black = TextColour(mView->DetailLabel());
  for (const char* bad : {"", "   ", "2d6+", "0d6"}) {
    Roll(bad);
    EXPECT_EQ(Total(), "");
    EXPECT_EQ(TextColour(mView->DetailLabel()), kErrorColor);
    EXPECT_EQ(History(), "2d6+3 = 8    [4, 1] + 3\n");
    EXPECT_EQ(mView->NotationField()->text(), bad);
    EXPECT_EQ(QApplication::focusWidget(), mView->NotationField());
  }
  // Still the message for "0d6", the last of the loop's notations.
  EXPECT_EQ(Detail(), "Roll between 1 and 100 dice at a time.");
  Roll("  ", {});
  EXPECT_EQ(Detail(), "Enter dice notation such as 2d6+3.");

  Roll(" -1 D 4 ", {2});
  EXPECT_EQ(Total(), "-2");
  EXPECT_EQ(Detail(), "-[2]");
  EXPECT_EQ(TextColour(mView->TotalLabel()), kBlue);
  EXPECT_EQ(TextColour(mView->DetailLabel()), black);
  // The newest roll comes first. The history drops the outer spaces but keeps the inner ones and
  // the capital D as typed.
  EXPECT_TRUE(History().startsWith("-1 D 4 = -2    -[2]\n2d6+3 = 8"));
}

TEST_F(DiceRollerUITest, QuickDiceReplaceTheNotationAndRoll) {
  Open();
  const struct {
    QPushButton* button;
    const char* notation;
    qint64 sides;
  } quick[] = {
      {mView->QuickD4Button(), "1d4", 4},       {mView->QuickD6Button(), "1d6", 6},
      {mView->QuickD8Button(), "1d8", 8},       {mView->QuickD10Button(), "1d10", 10},
      {mView->QuickD12Button(), "1d12", 12},    {mView->QuickD20Button(), "1d20", 20},
      {mView->QuickD100Button(), "1d100", 100},
  };
  for (const auto& q : quick) {
    // Text that can't be rolled shows that the button replaces the field and doesn't add to it.
    Type(mView->NotationField(), "nonsense");
    mScript->calls.clear();
    // The highest face makes the total equal the number of sides, so one number serves for the
    // total and the history line.
    mScript->values = {q.sides};
    q.button->click();
    // The caption is the notation without its leading 1: "1d4" is shown as "d4".
    EXPECT_EQ(q.button->text(), QString(q.notation).mid(1));
    EXPECT_EQ(mView->NotationField()->text(), q.notation);
    EXPECT_EQ(mScript->calls, (std::vector<RangeCall>{{1, q.sides}}));
    EXPECT_EQ(Total(), QString::number(q.sides));
    EXPECT_TRUE(History().startsWith(QString("%1 = %2    [%2]\n").arg(q.notation).arg(q.sides)));
  }
}

TEST_F(DiceRollerUITest, ReturnRollsTypingDoesNot) {
  Open();
  // "7" has no dice, so it needs no faces; the total stays at the opening 8 until Return is
  // pressed.
  Type(mView->NotationField(), "7");
  EXPECT_EQ(Total(), "8");
  QTest::keyClick(mView->NotationField(), Qt::Key_Return);
  EXPECT_EQ(Total(), "7");
  EXPECT_EQ(Detail(), "7");
}

TEST_F(DiceRollerUITest, ClearHistoryLeavesTheLastOutcome) {
  Open();
  mView->ClearButton()->click();
  EXPECT_EQ(History(), "");
  EXPECT_EQ(Total(), "8");
  // The same check after a failure: clearing must leave the message standing and the total empty.
  Roll("x");
  mView->ClearButton()->click();
  EXPECT_EQ(Detail(), "Can't understand 'x'.");
  EXPECT_EQ(Total(), "");
}

TEST_F(DiceRollerUITest, HistoryStopsAtTwentyThousandCharacters) {
  Open();
  // Inner spaces are kept in the history line: 214 characters a roll.
  const QString notation = "9" + QString(200, ' ') + "9";
  const QString line = notation + " = 99    99\n";
  ASSERT_EQ(line.size(), 214);
  // A hundred lines of 214 are 21,400 characters, more than the limit. In 20,000 there is room for
  // 93 whole lines (19,902) and the first 98 characters of another, whose line break is cut off,
  // so 93 breaks remain.
  for (int i = 0; i < 100; ++i) {
    mView->NotationField()->setText(notation);
    mView->RollButton()->click();
  }
  EXPECT_EQ(History().size(), DiceRollerUI::kHistoryLimit);
  EXPECT_TRUE(History().startsWith(line + line));
  // The oldest line that still fits is cut short.
  EXPECT_EQ(History().count('\n'), DiceRollerUI::kHistoryLimit / 214);

  // One line longer than the limit is cut itself.
  mView->NotationField()->setText("1" + QString(25000, ' ') + "d6");
  mScript->values = {6};
  mView->RollButton()->click();
  EXPECT_EQ(Total(), "6");
  EXPECT_EQ(History().size(), DiceRollerUI::kHistoryLimit);
  EXPECT_TRUE(History().startsWith("1 "));
  // The line's own break lies beyond the limit, and so do all older lines.
  EXPECT_FALSE(History().contains('\n'));
}

TEST(DiceRollerTool, Record) {
  DiceRollerTool tool;
  EXPECT_EQ(tool.ToolName(), "Dice Roller");
  EXPECT_EQ(tool.Category(), "Generators");
  EXPECT_EQ(tool.Description(), "Roll dice using standard notation like 2d6+3");
  EXPECT_EQ(tool.Keywords(), "dice roll d20 d6 dnd rpg game");
  EXPECT_EQ(tool.IconText(), "d6");
  // The tool claims no text as its own, not even valid notation.
  EXPECT_EQ(tool.Detect("2d6+3"), 0);
  std::unique_ptr<ToolView> created(tool.CreateView());
  // The cast gives null if CreateView() made another kind of view; the ASSERT then ends the test
  // before the pointer is used. The unique_ptr above owns the view.
  auto* view = dynamic_cast<DiceRollerUI*>(created.get());
  ASSERT_NE(view, nullptr);
  // Kept for comparison because the dice are real here and the text can't be known beforehand.
  const QString history = view->HistoryArea()->toPlainText();
  // Text sent to the tool must change neither the field nor the history, so nothing is rolled.
  tool.ReceiveText(view, "1d20");
  EXPECT_EQ(view->NotationField()->text(), "2d6+3");
  EXPECT_EQ(view->HistoryArea()->toPlainText(), history);
}

}  // namespace
