/*
 * Shows a grid of cells that the user draws on, fills at random or loads from a pattern, and
 * advances it by button or timer. EnsureGrid fits the grid to the canvas and cell size before each
 * step, fill, pattern load and paint, so the sliders and resizes only ask for a repaint. The timer
 * fires once per arming: a tick computes a generation and then arms the next. Loading, clearing
 * and random filling stop a run first.
 */
#include "tools/fun/GameOfLifeUI.h"

#include "platform/Guarded.h"
#include "platform/Appearance.h"
#include "app/widgets/MessageLine.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Canvas.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "tools/fun/FunForm.h"
#include "tools/fun/LifeFrame.h"
#include "tools/fun/LifePatterns.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <random>

using namespace Anchors;
using namespace FormControls;

namespace {

constexpr double kBackgroundLimit = 300000000;  // five minutes, in microseconds

// The static clock starts at the first call and then runs on for the whole process.
// LifeTimer_Action compares two readings, so the starting point does not matter.
double ProcessMicroseconds() {
  static QElapsedTimer clock = [] {
    QElapsedTimer c;
    c.start();
    return c;
  }();
  return static_cast<double>(clock.nsecsElapsed()) / 1000.0;
}

}  // namespace

// A caller may pass its own clock, which must return microseconds; an empty function selects the
// process clock.
GameOfLifeUI::GameOfLifeUI(std::function<double()> microseconds, QWidget* parent)
    : ToolView(parent), mMicroseconds(microseconds ? std::move(microseconds) : ProcessMicroseconds) {
  BuildForm();
}

void GameOfLifeUI::BuildForm() {
  const FunForm::Frame frame = FunForm::BuildFrame(this, QStringLiteral("GameOfLifeUI"));
  AnchorLayout* layout = frame.Layout;
  mCard1 = frame.Card;
  auto onCard = [&frame](QWidget* control, QRect viewRect) { frame.OnCard(control, viewRect); };

  mStartButton = Button("StartButton", QStringLiteral("Start"), this, &GameOfLifeUI::StartButton_Pressed);
  mStepButton = Button("StepButton", QStringLiteral("Step"), this, &GameOfLifeUI::StepButton_Pressed);
  mClearButton = Button("ClearButton", QStringLiteral("Clear"), this, &GameOfLifeUI::ClearButton_Pressed);
  mRandomButton = Button("RandomButton", QStringLiteral("Random"), this, &GameOfLifeUI::RandomButton_Pressed);
  frame.ButtonStrip({12, 12}, 8, {{mStartButton, 70}, {mStepButton, 60}, {mClearButton, 60}, {mRandomButton, 70}});
  mPatternLabel = Label("PatternLabel", QStringLiteral("Pattern:"), LabelColors::Panel);
  onCard(mPatternLabel, QRect(316, 13, 56, 20));
  mPatternMenu = FunForm::Menu(QStringLiteral("PatternMenu"), nullptr);
  onCard(mPatternMenu, QRect(374, 11, 200, 22));
  // Only a row the user picks: choosing the shown pattern again reloads it.
  Guarded::Connect(mPatternMenu, &QComboBox::activated, this, &GameOfLifeUI::PatternMenu_SelectionChanged);
  mSpeedLabel = Label("SpeedLabel", QStringLiteral("Speed"), LabelColors::Panel);
  onCard(mSpeedLabel, QRect(12, 46, 44, 20));
  mSpeedSlider = FunForm::Slider(QStringLiteral("SpeedSlider"), 1, 100, 60, 1, 10, nullptr);
  onCard(mSpeedSlider, QRect(58, 45, 150, 23));
  // Connected after the slider has its value, because the handler reaches UpdatePeriod, which uses
  // the timer created further down.
  Guarded::Connect(mSpeedSlider, &QSlider::valueChanged, this, &GameOfLifeUI::SpeedSlider_ValueChanged);
  mSizeLabel = Label("SizeLabel", QStringLiteral("Cell size"), LabelColors::Panel);
  onCard(mSizeLabel, QRect(228, 46, 56, 20));
  // The minimum of 4 also keeps EnsureGrid and CellAt, which divide by this value, from dividing
  // by zero.
  mSizeSlider = FunForm::Slider(QStringLiteral("SizeSlider"), 4, 40, 12, 1, 4, nullptr);
  onCard(mSizeSlider, QRect(286, 45, 150, 23));
  Guarded::Connect(mSizeSlider, &QSlider::valueChanged, this, &GameOfLifeUI::SizeSlider_ValueChanged);
  mGenerationLabel = Label("GenerationLabel", QStringLiteral("Generation 0"), LabelColors::Panel);
  MessageLine::Use(mGenerationLabel);
  mGenerationLabel->setAlignment(Qt::AlignCenter);
  // Centred in what the row leaves, which narrows with the window.
  frame.CardLayout->Place(mGenerationLabel, QRect(452, 42, 276, 20), Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

  mLifeCanvas = FunForm::PlaceCanvas(frame, QStringLiteral("LifeCanvas"));
  mLifeCanvas->PaintHandler = [this](QPainter& g) { LifeCanvas_Paint(g); };
  mLifeCanvas->MouseDownHandler = [this](QPoint at) { return LifeCanvas_MouseDown(at); };
  mLifeCanvas->MouseDragHandler = [this](QPoint at) { LifeCanvas_MouseDrag(at); };

  mStatusLabel = Label("StatusLabel", QString(), LabelColors::Panel);
  MessageLine::Use(mStatusLabel);
  layout->Place(mStatusLabel, QRect(12, 714, 720, 20), kLeftRightBottom);

  mLifeTimer = new QTimer(this);
  mLifeTimer->setObjectName(QStringLiteral("LifeTimer"));
  mLifeTimer->setInterval(100);
  mLifeTimer->setSingleShot(true);
  Guarded::Connect(mLifeTimer, &QTimer::timeout, this, &GameOfLifeUI::LifeTimer_Action);

  TabOrder({mStartButton, mStepButton, mClearButton, mRandomButton, mPatternMenu, mSpeedSlider, mSizeSlider});
}

void GameOfLifeUI::Opening() {
  mPatternMenu->clear();
  mPatternMenu->addItems(LifePatterns::Names());
  mPatternMenu->setCurrentIndex(0);
  // A row selected from code counts as a selection: load it now, on the
  // canvas as it is, and again at the first paint, once the canvas has its
  // real size.
  PatternMenu_SelectionChanged(0);
  // The first paint clears this flag and loads the chosen pattern again, replacing whatever is on
  // the grid by then.
  mPending = true;
  mStatusLabel->setText(QString());
  UpdatePeriod();
}

void GameOfLifeUI::ClearRequested() { ClearGrid(); }

QString GameOfLifeUI::SampleRequested() {
  mPatternMenu->setCurrentIndex(0);
  // Setting the index from code does not emit `activated`, so the pattern has to be loaded
  // explicitly.
  LoadPattern(mPatternMenu->currentText());
  return {};
}

// The grid is left alone here; the repaint resizes it through EnsureGrid.
void GameOfLifeUI::resizeEvent(QResizeEvent* event) {
  ToolView::resizeEvent(event);
  mLifeCanvas->update();
}

void GameOfLifeUI::StartButton_Pressed() {
  if (mRunning)
    StopRunning();
  else
    StartRunning();
}

void GameOfLifeUI::StepButton_Pressed() { StepOnce(); }

void GameOfLifeUI::ClearButton_Pressed() {
  mStatusLabel->setText(QStringLiteral("Click or drag on the grid to draw cells."));
  ClearGrid();
}

void GameOfLifeUI::RandomButton_Pressed() { RandomFill(); }

void GameOfLifeUI::PatternMenu_SelectionChanged(int index) {
  if (index < 0) return;
  LoadPattern(mPatternMenu->itemText(index));
}

void GameOfLifeUI::SpeedSlider_ValueChanged() { UpdatePeriod(); }

// The paint that follows reads the new cell size and refits the grid to it.
void GameOfLifeUI::SizeSlider_ValueChanged() { mLifeCanvas->update(); }

// Only whole cells count: a canvas of 736 x 618 with cells of 12 holds 61 columns and 51 rows,
// leaving 4 pixels at the right and 6 at the bottom. The lower bound of 1 keeps a grid even when
// the canvas is smaller than a cell.
void GameOfLifeUI::EnsureGrid() {
  const int s = mSizeSlider->value();
  mCells.Resize(std::max(1, mLifeCanvas->width() / s), std::max(1, mLifeCanvas->height() / s));
}

void GameOfLifeUI::ClearGrid() {
  // Stopping first keeps a pending tick from advancing the emptied grid.
  StopRunning();
  mGeneration = 0;
  // Before the first EnsureGrid there may be no columns, and then there is nothing to clear.
  if (mCells.Cols() >= 1) mCells.Clear();
  UpdateLabels();
  mLifeCanvas->update();
}

void GameOfLifeUI::StepOnce() {
  // The canvas or cell size may have changed since the last paint, so the grid is fitted before it
  // advances.
  EnsureGrid();
  mCells.Step();
  ++mGeneration;
  UpdateLabels();
  mLifeCanvas->update();
}

void GameOfLifeUI::RandomFill() {
  StopRunning();
  EnsureGrid();
  mGeneration = 0;
  // Seeded anew on each press, so that one fill does not simply repeat the last.
  std::mt19937_64 random(std::random_device{}());
  mCells.RandomFill(random);
  mStatusLabel->setText(QStringLiteral("Random start."));
  UpdateLabels();
  mLifeCanvas->update();
}

// The first generation comes one period after the start, not at once. The hidden time is reset so
// that an earlier run does not count towards the background limit, and Step stays disabled until
// the run stops.
void GameOfLifeUI::StartRunning() {
  mHiddenSince = 0;
  mRunning = true;
  mLifeTimer->start(mPeriod);
  mStartButton->setText(QStringLiteral("Stop"));
  mStepButton->setEnabled(false);
}

void GameOfLifeUI::StopRunning() {
  mRunning = false;
  mLifeTimer->stop();
  mStartButton->setText(QStringLiteral("Start"));
  mStepButton->setEnabled(true);
}

// Qt restarts an armed timer whose interval changes, so a drag of the
// slider, which changes the speed many times a second, would hold the run
// back for as long as it lasts. The new period applies from the next time
// the timer is armed.
void GameOfLifeUI::UpdatePeriod() {
  mPeriod = LifePatterns::PeriodFor(mSpeedSlider->value());
  if (!mLifeTimer->isActive()) mLifeTimer->setInterval(mPeriod);
}

void GameOfLifeUI::LifeTimer_Action() {
  // A mHiddenSince of 0 means the view was visible at the last tick. The first hidden tick notes
  // the time and still steps; later ones step until more than 300,000,000 microseconds have
  // passed. A tick that finds the view shown again starts the count afresh.
  if (!isHidden()) {
    mHiddenSince = 0;
  } else if (mHiddenSince == 0) {
    mHiddenSince = mMicroseconds();
  } else if (mMicroseconds() - mHiddenSince > kBackgroundLimit) {
    StopRunning();
    mStatusLabel->setText(QStringLiteral("Stopped after running for 5 minutes in the background."));
    return;
  }
  StepOnce();
  // Armed only after the step has finished, so a slow generation stretches the interval instead of
  // piling up ticks. A period changed by the speed slider takes effect here.
  if (mRunning) mLifeTimer->start(mPeriod);
}

void GameOfLifeUI::UpdateLabels() {
  mGenerationLabel->setText(QStringLiteral("Generation ") + QString::number(mGeneration) + QStringLiteral("   Alive ") +
                            QString::number(mCells.LiveCount()));
}

void GameOfLifeUI::LoadPattern(const QString& name) {
  // The grid needs its real size before Place can tell whether the pattern fits.
  EnsureGrid();
  ClearGrid();
  // When the pattern does not fit, only the message is left to set: ClearGrid has already stopped
  // the run, reset the generation and asked for a repaint.
  if (!LifePatterns::Place(mCells, LifePatterns::Text(name))) {
    mStatusLabel->setText(name +
                          QStringLiteral(" is too big for this window. Make the cells smaller or the window larger."));
    return;
  }
  mStatusLabel->setText(LifePatterns::Note(name));
  UpdateLabels();
  mLifeCanvas->update();
}

void GameOfLifeUI::LifeCanvas_Paint(QPainter& g) {
  EnsureGrid();
  if (mPending) {
    // Cleared before loading, because LoadPattern asks for another repaint, which would otherwise
    // load the pattern again and again.
    mPending = false;
    LoadPattern(mPatternMenu->currentText());
  }
  LifeFrame::Render(mFrame, mLifeCanvas->size(), mCells, mSizeSlider->value(),
                    LifeFrame::ForAppearance(Appearance::IsDark()));
  g.drawImage(0, 0, mFrame);
}

// With cells of 12, the point (30, 25) lies in column 2, row 1. Truncation puts x from -11 to -1
// in column 0 as well, while -12 gives column -1 and is refused. The outputs are written even when
// the result is false.
bool GameOfLifeUI::CellAt(QPoint at, qint64& column, qint64& row) const {
  const int s = mSizeSlider->value();
  // Integer division truncates toward zero, as the drawing grid is read.
  column = at.x() / s;
  row = at.y() / s;
  return column >= 0 && column < mCells.Cols() && row >= 0 && row < mCells.Rows();
}

bool GameOfLifeUI::LifeCanvas_MouseDown(QPoint at) {
  qint64 column = 0;
  qint64 row = 0;
  if (!CellAt(at, column, row)) return true;
  // The first cell decides the whole stroke: starting on a dead cell draws, starting on a live one
  // erases.
  mDrawValue = !mCells.Alive(column, row);
  mCells.Set(column, row, mDrawValue);
  UpdateLabels();
  mLifeCanvas->update();
  return true;
}

void GameOfLifeUI::LifeCanvas_MouseDrag(QPoint at) {
  qint64 column = 0;
  qint64 row = 0;
  if (!CellAt(at, column, row)) return;
  // Sets the stroke's value rather than toggling, so passing over the same cell twice does not
  // undo it. Positions off the grid are skipped, and the stroke goes on when the pointer returns.
  mCells.Set(column, row, mDrawValue);
  UpdateLabels();
  mLifeCanvas->update();
}
