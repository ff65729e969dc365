/*
 * Drives the Game of Life view through its buttons, menu, sliders and mouse events, then reads
 * back the grid, the labels and the timer. The fixture gives the view a clock that reads mNow, and
 * ticks are made by calling LifeTimer_Action() directly, so no test waits for real time. The grid
 * takes its shape from the canvas and the cell size when the canvas is painted, so a test that
 * changes the cell size must call Paint() before it reads the grid.
 */
#include "tools/fun/GameOfLifeTool.h"
#include "tools/fun/GameOfLifeUI.h"

#include "platform/Appearance.h"
#include "app/widgets/Canvas.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/tools/fun/FunTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

using namespace FunTesting;
using ViewTesting::Click;

class GameOfLifeUITest : public ::testing::Test {
 protected:
  // The lambda reads mNow at each call, so a test moves the view's clock just by adding to mNow.
  // The first Paint() gives the grid its shape before a test looks at it.
  void SetUp() override {
    mUI = std::make_unique<GameOfLifeUI>([this] { return mNow; });
    mUI->show();
    Paint();
  }
  // The forced appearance is static and would outlive the test that set it. TearDown also runs
  // when an ASSERT has ended a test early.
  void TearDown() override { Appearance::SetDarkForTesting(std::nullopt); }

  // Paints the canvas now, as the event loop would.
  QImage Paint() { return mUI->LifeCanvas()->grab().toImage(); }

  // Pairs are (column, row). Comparing whole sets catches a stray live cell as well as a missing
  // one.
  std::set<std::pair<qint64, qint64>> Live() const {
    std::set<std::pair<qint64, qint64>> cells;
    const LifeGrid& g = mUI->Grid();
    for (qint64 r = 0; r < g.Rows(); ++r)
      for (qint64 c = 0; c < g.Cols(); ++c)
        if (g.Alive(c, r)) cells.insert({c, r});
    return cells;
  }

  // In microseconds: five minutes are 300,000,000. Declared before mUI, so it outlives the view
  // whose clock refers to it.
  double mNow = 1000;
  std::unique_ptr<GameOfLifeUI> mUI;
};

TEST_F(GameOfLifeUITest, OpensWithTheRPentominoCentredOnTheCanvasGrid) {
  QStringList rows;
  for (int i = 0; i < mUI->PatternMenu()->count(); ++i) rows << mUI->PatternMenu()->itemText(i);
  EXPECT_EQ(rows.size(), 13);
  EXPECT_EQ(rows.first(), "R-pentomino");
  EXPECT_EQ(rows.last(), "Gosper glider gun");
  EXPECT_EQ(mUI->PatternMenu()->currentIndex(), 0);
  // At 12 pixels a cell, 736 / 12 gives 61 whole columns and 618 / 12 gives 51 whole rows; the
  // remainder stays unused at the right and bottom. The 3 by 3 pattern then starts at (61 - 3) / 2
  // = 29 and (51 - 3) / 2 = 24.
  EXPECT_EQ(mUI->LifeCanvas()->size(), QSize(736, 618));
  EXPECT_EQ(mUI->Grid().Cols(), 61);
  EXPECT_EQ(mUI->Grid().Rows(), 51);
  // ".OO/OO./.O." at left 29, top 24.
  EXPECT_EQ(Live(), (std::set<std::pair<qint64, qint64>>{{30, 24}, {31, 24}, {29, 25}, {30, 25}, {30, 26}}));
  EXPECT_EQ(mUI->GenerationLabel()->text(), "Generation 0   Alive 5");
  EXPECT_EQ(mUI->StatusLabel()->text(), "R-pentomino: five cells that take 1,103 generations to settle down.");
  EXPECT_EQ(mUI->LifeTimer()->interval(), 410);
  EXPECT_EQ(mUI->StartButton()->text(), "Start");
  EXPECT_TRUE(mUI->StepButton()->isEnabled());
}

TEST_F(GameOfLifeUITest, StepsFollowTheRuleAndCountGenerations) {
  Choose(mUI->PatternMenu(), 2);  // Blinker
  EXPECT_EQ(mUI->StatusLabel()->text(), "Blinker: the smallest oscillator, period 2.");
  const auto start = Live();
  Click(mUI->StepButton());
  EXPECT_NE(Live(), start);
  Click(mUI->StepButton());
  EXPECT_EQ(Live(), start);
  EXPECT_EQ(mUI->GenerationLabel()->text(), "Generation 2   Alive 3");
  // Choosing the shown pattern again loads it afresh.
  mUI->PatternMenu()->activated(2);
  // Choose() could not make this pick: with row 2 already current it sends no key. Hence the
  // activated signal is raised directly.
  EXPECT_EQ(mUI->Generation(), 0);
}

TEST_F(GameOfLifeUITest, StartStopAndClear) {
  Click(mUI->StartButton());
  EXPECT_TRUE(mUI->Running());
  EXPECT_EQ(mUI->StartButton()->text(), "Stop");
  EXPECT_FALSE(mUI->StepButton()->isEnabled());
  EXPECT_TRUE(mUI->LifeTimer()->isActive());
  EXPECT_TRUE(mUI->LifeTimer()->isSingleShot());
  // The timer is single shot, so the action itself has to arm it again for the next generation;
  // without that the run would end after one tick.
  mUI->LifeTimer_Action();
  EXPECT_EQ(mUI->Generation(), 1);
  EXPECT_TRUE(mUI->LifeTimer()->isActive());

  Click(mUI->ClearButton());
  EXPECT_FALSE(mUI->Running());
  EXPECT_EQ(mUI->StartButton()->text(), "Start");
  EXPECT_TRUE(mUI->StepButton()->isEnabled());
  EXPECT_EQ(mUI->GenerationLabel()->text(), "Generation 0   Alive 0");
  EXPECT_EQ(mUI->StatusLabel()->text(), "Click or drag on the grid to draw cells.");

  // The shell's clear empties the grid but keeps the status line.
  Click(mUI->RandomButton());
  EXPECT_EQ(mUI->StatusLabel()->text(), "Random start.");
  // The grid has 3,111 cells, so the margin admits about 623 to 933 live ones. For independent
  // cells the standard deviation is near 0.008, which makes a chance failure very unlikely.
  EXPECT_NEAR(static_cast<double>(mUI->Grid().LiveCount()) / (61 * 51), 0.25, 0.05);
  // The Clear button writes its own hint into the status line; this path must not, so the "Random
  // start." note has to survive.
  Shell::Clear(mUI.get());
  EXPECT_EQ(mUI->Grid().LiveCount(), 0);
  EXPECT_EQ(mUI->StatusLabel()->text(), "Random start.");
}

TEST_F(GameOfLifeUITest, SpeedSetsThePeriod) {
  // The period is 1000 - 10 * (speed - 1) milliseconds, but not below 20: speed 98 gives 30, and
  // speed 100 would give 10 and is held at 20.
  const std::pair<int, int> cases[] = {{1, 1000}, {98, 30}, {100, 20}};
  for (const auto& [speed, period] : cases) {
    mUI->SpeedSlider()->setValue(speed);
    EXPECT_EQ(mUI->LifeTimer()->interval(), period);
  }
}

// Qt restarts an armed timer whose interval changes: dragging the slider
// during a run must not hold the run back. The armed period stays; the
// new one applies from the next generation.
TEST_F(GameOfLifeUITest, MovingTheSpeedDuringARunAppliesFromTheNextGeneration) {
  Click(mUI->StartButton());
  ASSERT_TRUE(mUI->LifeTimer()->isActive());
  for (const int speed : {70, 80, 90, 100}) {
    mUI->SpeedSlider()->setValue(speed);
    EXPECT_EQ(mUI->LifeTimer()->interval(), 410) << speed;
    EXPECT_TRUE(mUI->LifeTimer()->isActive());
  }
  // The tick takes up only the slider's last position, 100, and so arms the timer with 20.
  mUI->LifeTimer_Action();
  EXPECT_EQ(mUI->Generation(), 1);
  EXPECT_EQ(mUI->LifeTimer()->interval(), 20);
  EXPECT_TRUE(mUI->LifeTimer()->isActive());
  Click(mUI->StartButton());  // stop
  // With no timer armed there is nothing to hold back, so the new period shows at once.
  mUI->SpeedSlider()->setValue(1);
  EXPECT_EQ(mUI->LifeTimer()->interval(), 1000);
}

TEST_F(GameOfLifeUITest, ARunHiddenForFiveMinutesStops) {
  Click(mUI->StartButton());
  mUI->hide();
  mUI->LifeTimer_Action();  // first hidden tick: the clock starts
  mNow += 300000000;
  // The limit is passed only when more than 300,000,000 have gone by, so this tick still steps and
  // makes generation 2. One microsecond later the tick stops the run before stepping, and the
  // count stays at 2.
  mUI->LifeTimer_Action();  // exactly five minutes: still running
  EXPECT_EQ(mUI->Generation(), 2);
  mNow += 1;
  mUI->LifeTimer_Action();
  EXPECT_FALSE(mUI->Running());
  EXPECT_EQ(mUI->Generation(), 2);
  EXPECT_EQ(mUI->StatusLabel()->text(), "Stopped after running for 5 minutes in the background.");

  // A visible tick in between starts the measure again.
  Click(mUI->StartButton());
  mUI->LifeTimer_Action();
  mUI->show();
  mUI->LifeTimer_Action();
  mUI->hide();
  // This is far beyond the limit, yet the run goes on: the visible tick dropped the earlier start
  // time, so the next hidden tick only begins a new measure.
  mNow += 1e9;
  mUI->LifeTimer_Action();
  EXPECT_TRUE(mUI->Running());
}

TEST_F(GameOfLifeUITest, TheMouseDrawsAndErasesCells) {
  Click(mUI->ClearButton());
  Canvas* canvas = mUI->LifeCanvas();
  // A cell is the position divided by 12, rounded down: (25, 13) is column 2, row 1, and the drags
  // to x = 37 and x = 49 reach columns 3 and 4.
  Press(canvas, {25, 13});
  EXPECT_TRUE(mUI->Grid().Alive(2, 1));
  Drag(canvas, {37, 13});
  Drag(canvas, {49, 13});
  Drag(canvas, {900, 13});  // beyond the canvas: nothing
  Release(canvas, {49, 13});
  EXPECT_EQ(mUI->GenerationLabel()->text(), "Generation 0   Alive 3");

  // A press in the strip right of the last column changes nothing; the next
  // drag paints with the value of the press before.
  Press(canvas, {733, 13});
  Drag(canvas, {25, 25});
  Release(canvas, {25, 25});
  EXPECT_TRUE(mUI->Grid().Alive(2, 2));

  // A press on a live cell erases along the drag.
  Press(canvas, {25, 13});
  Drag(canvas, {37, 13});
  Drag(canvas, {25, 25});
  Release(canvas, {25, 25});
  EXPECT_EQ(mUI->Grid().LiveCount(), 1);
  EXPECT_TRUE(mUI->Grid().Alive(4, 1));
}

TEST_F(GameOfLifeUITest, CellSizeReshapesTheGridAtTheNextPaint) {
  // Stepping first makes the pattern differ from a fresh one, so a reshape that reloaded it would
  // show in both the cells and the generation.
  Click(mUI->StepButton());
  const auto stepped = Live();
  mUI->SizeSlider()->setValue(4);
  Paint();
  EXPECT_EQ(mUI->Grid().Cols(), 184);
  EXPECT_EQ(mUI->Grid().Rows(), 154);
  EXPECT_EQ(Live(), stepped);
  EXPECT_EQ(mUI->Generation(), 1);
  mUI->SizeSlider()->setValue(40);
  Paint();
  EXPECT_EQ(mUI->Grid().Cols(), 18);
  EXPECT_EQ(mUI->Grid().Rows(), 15);
  EXPECT_EQ(mUI->Grid().LiveCount(), 0);  // the pattern lay beyond column 17
  // Choose() walks down row by row, so smaller patterns that fit the 18 by 15 grid are picked on
  // the way. The gun needs 36 columns; its refusal must leave none of their cells behind.
  Choose(mUI->PatternMenu(), 12);
  EXPECT_EQ(mUI->StatusLabel()->text(),
            "Gosper glider gun is too big for this window. Make the cells smaller or the window larger.");
  EXPECT_EQ(mUI->Grid().LiveCount(), 0);
}

TEST_F(GameOfLifeUITest, SampleReloadsTheFirstPattern) {
  Choose(mUI->PatternMenu(), 1);
  Click(mUI->StepButton());
  Shell::Sample(mUI.get());
  EXPECT_EQ(mUI->PatternMenu()->currentIndex(), 0);
  EXPECT_EQ(mUI->Generation(), 0);
  EXPECT_EQ(mUI->Grid().LiveCount(), 5);
  // A glider after one step also has five live cells, so the count alone proves little; in that
  // glider this cell is dead.
  EXPECT_TRUE(mUI->Grid().Alive(30, 24));
}

TEST_F(GameOfLifeUITest, PaintsCellsAndGridLinesInTheAppearancesColours) {
  Appearance::SetDarkForTesting(false);
  QImage frame = Paint();
  // The offset of 5 lands inside cell (30, 24), clear of the lines on its left and top edges.
  // pixel() counts image pixels, so these points suit a device pixel ratio of 1.
  EXPECT_EQ(frame.pixel(30 * 12 + 5, 24 * 12 + 5), qRgb(0, 90, 200));
  EXPECT_EQ(frame.pixel(5, 5), qRgb(255, 255, 255));
  EXPECT_EQ(frame.pixel(12, 5), qRgb(225, 225, 228));   // a vertical line
  EXPECT_EQ(frame.pixel(735, 5), qRgb(255, 255, 255));  // beyond the last line
  EXPECT_EQ(frame.pixel(5, 612), qRgb(225, 225, 228));  // the last horizontal line
  Appearance::SetDarkForTesting(true);
  frame = Paint();
  EXPECT_EQ(frame.pixel(30 * 12 + 5, 24 * 12 + 5), qRgb(10, 132, 255));
  EXPECT_EQ(frame.pixel(5, 5), qRgb(28, 28, 30));
  EXPECT_EQ(frame.pixel(12, 5), qRgb(58, 58, 60));
  // Below cell size 8 there are no lines.
  mUI->SizeSlider()->setValue(7);
  frame = Paint();
  // At size 7 this is the left edge of column 1, where a line would run if there were any.
  EXPECT_EQ(frame.pixel(7, 3), qRgb(28, 28, 30));
  EXPECT_EQ(frame.pixel(0, 0), qRgb(28, 28, 30));
}

TEST_F(GameOfLifeUITest, LabelsOnThePanelStayReadableWhenDark) {
  Appearance::SetDarkForTesting(true);
  // Lightness runs from 0 to 255, so the text must be in the lighter half.
  for (QLabel* label : {mUI->PatternLabel(), mUI->SpeedLabel(), mUI->GenerationLabel(), mUI->StatusLabel()})
    EXPECT_GT(ViewTesting::TextColour(label).lightness(), 128) << label->objectName().toStdString();
}

}  // namespace
