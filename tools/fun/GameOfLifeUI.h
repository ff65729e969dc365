#pragma once

#include "app/views/ToolView.h"
#include "tools/fun/LifeGrid.h"

#include <QImage>

#include <functional>

class Canvas;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QSlider;
class QTimer;
class RoundedCard;

// The Game of Life view: a card of commands (start, step, clear, random,
// pattern, speed, cell size), the grid drawn on a canvas where the mouse
// draws cells, and a status line. The grid follows the canvas: every paint
// fits it to the canvas and the cell size, keeping the cells that still fit.
//
// A run advances one generation per timer firing; the timer is single-shot
// and re-armed after each step, so steps never pile up. A run left hidden
// for more than five minutes stops by itself.
class GameOfLifeUI : public ToolView {
  Q_OBJECT
 public:
  // `microseconds` is the monotonic clock of the background stop; tests
  // pass their own.
  explicit GameOfLifeUI(std::function<double()> microseconds = {}, QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QPushButton* StartButton() const { return mStartButton; }
  QPushButton* StepButton() const { return mStepButton; }
  QPushButton* ClearButton() const { return mClearButton; }
  QPushButton* RandomButton() const { return mRandomButton; }
  QLabel* PatternLabel() const { return mPatternLabel; }
  QComboBox* PatternMenu() const { return mPatternMenu; }
  QLabel* SpeedLabel() const { return mSpeedLabel; }
  QSlider* SpeedSlider() const { return mSpeedSlider; }
  QLabel* SizeLabel() const { return mSizeLabel; }
  QSlider* SizeSlider() const { return mSizeSlider; }
  QLabel* GenerationLabel() const { return mGenerationLabel; }
  Canvas* LifeCanvas() const { return mLifeCanvas; }
  QLabel* StatusLabel() const { return mStatusLabel; }
  QTimer* LifeTimer() const { return mLifeTimer; }

  const LifeGrid& Grid() const { return mCells; }
  qint64 Generation() const { return mGeneration; }
  bool Running() const { return mRunning; }

  void LifeTimer_Action();

 protected:
  void Opening() override;
  void ClearRequested() override;
  QString SampleRequested() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildForm();

  void StartButton_Pressed();
  void StepButton_Pressed();
  void ClearButton_Pressed();
  void RandomButton_Pressed();
  void PatternMenu_SelectionChanged(int index);
  void SpeedSlider_ValueChanged();
  void SizeSlider_ValueChanged();
  void LifeCanvas_Paint(QPainter& g);
  bool LifeCanvas_MouseDown(QPoint at);
  void LifeCanvas_MouseDrag(QPoint at);

  void EnsureGrid();
  void ClearGrid();
  void StepOnce();
  void RandomFill();
  void StartRunning();
  void StopRunning();
  void UpdatePeriod();
  void UpdateLabels();
  void LoadPattern(const QString& name);
  // The cell under a canvas point, false outside the grid.
  bool CellAt(QPoint at, qint64& column, qint64& row) const;

  std::function<double()> mMicroseconds;

  LifeGrid mCells;
  qint64 mGeneration = 0;
  bool mRunning = false;
  double mHiddenSince = 0;
  bool mDrawValue = false;
  bool mPending = false;
  QImage mFrame;  // the canvas picture, reused from paint to paint

  RoundedCard* mCard1 = nullptr;
  QPushButton* mStartButton = nullptr;
  QPushButton* mStepButton = nullptr;
  QPushButton* mClearButton = nullptr;
  QPushButton* mRandomButton = nullptr;
  QLabel* mPatternLabel = nullptr;
  QComboBox* mPatternMenu = nullptr;
  QLabel* mSpeedLabel = nullptr;
  QSlider* mSpeedSlider = nullptr;
  QLabel* mSizeLabel = nullptr;
  QSlider* mSizeSlider = nullptr;
  QLabel* mGenerationLabel = nullptr;
  Canvas* mLifeCanvas = nullptr;
  QLabel* mStatusLabel = nullptr;
  QTimer* mLifeTimer = nullptr;
  // The period the speed slider asks for, in milliseconds.
  int mPeriod = 100;
};
