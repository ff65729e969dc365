#pragma once

#include "app/views/ToolView.h"
#include "tools/generators/RandomSource.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;

// The Dice Roller view: a notation field with Roll and seven quick-die
// buttons, the total and detail of the last roll, and a history of
// successful rolls, newest first. Each roll makes its own generator.
class DiceRollerUI : public ToolView {
  Q_OBJECT
 public:
  // The history keeps at most this many characters.
  static constexpr qsizetype kHistoryLimit = 20000;
  static inline const QColor kTotalColor{10, 132, 255};

  // Tests pass a factory of scripted generators.
  explicit DiceRollerUI(RandomSource::RangeFactory newRange = RandomSource::NewRange, QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QLineEdit* NotationField() const { return mNotationField; }
  QPushButton* RollButton() const { return mRollButton; }
  QPushButton* QuickD4Button() const { return mQuickButtons[0]; }
  QPushButton* QuickD6Button() const { return mQuickButtons[1]; }
  QPushButton* QuickD8Button() const { return mQuickButtons[2]; }
  QPushButton* QuickD10Button() const { return mQuickButtons[3]; }
  QPushButton* QuickD12Button() const { return mQuickButtons[4]; }
  QPushButton* QuickD20Button() const { return mQuickButtons[5]; }
  QPushButton* QuickD100Button() const { return mQuickButtons[6]; }
  RoundedCard* Card2() const { return mCard2; }
  QLabel* TotalLabel() const { return mTotalLabel; }
  QLabel* DetailLabel() const { return mDetailLabel; }
  QPlainTextEdit* HistoryArea() const { return mHistoryArea; }
  QPushButton* ClearButton() const { return mClearButton; }

  // Rolls the notation in the field and shows the outcome.
  void RollNow();

 private:
  void BuildForm();
  void Opening() override;
  void RollButton_Pressed();
  void QuickButton_Pressed(int sides);
  void ClearButton_Pressed();

  RandomSource::RangeFactory mNewRange;

  RoundedCard* mCard1 = nullptr;
  QLineEdit* mNotationField = nullptr;
  QPushButton* mRollButton = nullptr;
  QPushButton* mQuickButtons[7] = {};
  RoundedCard* mCard2 = nullptr;
  QLabel* mTotalLabel = nullptr;
  QLabel* mDetailLabel = nullptr;
  QPlainTextEdit* mHistoryArea = nullptr;
  QPushButton* mClearButton = nullptr;
};
