/*
 * Declares a view that keeps its inputs in the widgets themselves and holds only a time source and
 * a readiness flag besides. The accessors expose the controls, whose change handlers lead to
 * Calculate, directly or through ShowMode. The constructor creates the controls, but results
 * appear only after Opening has run.
 */
#pragma once

#include "app/views/ToolView.h"
#include "tools/time/TimeSource.h"

// Pointers need no full types, so whoever includes this header is spared the widget headers.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;

// The Date Calculator view: days between two dates, a date moved by an
// amount of days, weeks, months, years or business days, or facts about one
// date, recalculated on every change.
class DateCalculatorUI : public ToolView {
  Q_OBJECT
 public:
  // The default time source reads the system clock and zone; passing another one fixes what
  // "today" means.
  explicit DateCalculatorUI(TimeSource time = {}, QWidget* parent = nullptr);

  // The accessors return the view's own controls, so changing one through them raises the same
  // handlers as typing does.
  RoundedCard* Card1() const { return mCard1; }
  QLabel* ModeLabel() const { return mModeLabel; }
  QComboBox* ModeMenu() const { return mModeMenu; }
  QLabel* Label1() const { return mLabel1; }
  QLineEdit* Field1() const { return mField1; }
  QPushButton* Today1Button() const { return mToday1Button; }
  QLabel* Label2() const { return mLabel2; }
  QLineEdit* Field2() const { return mField2; }
  QPushButton* Today2Button() const { return mToday2Button; }
  QCheckBox* IncludeCheck() const { return mIncludeCheck; }
  QLabel* AmountLabel() const { return mAmountLabel; }
  QLineEdit* AmountField() const { return mAmountField; }
  QComboBox* UnitMenu() const { return mUnitMenu; }
  QComboBox* DirMenu() const { return mDirMenu; }
  QPlainTextEdit* ResultArea() const { return mResultArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  // Rebuilds the result for the selected mode.
  void Calculate();

 protected:
  void Opening() override;
  void TextReceived(const QString& text) override;

 private:
  void CreateControls();
  // Fits the visible controls to the selected mode, then recalculates.
  void ShowMode();
  // Sets a date field and makes sure a calculation follows even if the text was already there.
  void PutDate(QLineEdit* field, const QString& text);
  // The date on the local wall clock, not the UTC one, as yyyy-MM-dd.
  QString TodayText() const;

  void ModeMenu_SelectionChanged();
  void Field1_TextChanged();
  void Today1Button_Pressed();
  void Field2_TextChanged();
  void Today2Button_Pressed();
  void IncludeCheck_ValueChanged();
  void AmountField_TextChanged();
  void UnitMenu_SelectionChanged();
  void DirMenu_SelectionChanged();
  void TodayButton_Pressed(QLineEdit* field);
  void CopyButton_Pressed();

  // Asked anew at each use, so a view left open past midnight takes the new day at its next
  // calculation.
  TimeSource mTime;
  // False until Opening has filled the menus and dates; Calculate and the mode handler return
  // early until then.
  bool mReady = false;

  // Null only until CreateControls, called by the constructor, has assigned them; the handlers use
  // them without checking.
  RoundedCard* mCard1 = nullptr;
  QLabel* mModeLabel = nullptr;
  QComboBox* mModeMenu = nullptr;
  QLabel* mLabel1 = nullptr;
  QLineEdit* mField1 = nullptr;
  QPushButton* mToday1Button = nullptr;
  QLabel* mLabel2 = nullptr;
  QLineEdit* mField2 = nullptr;
  QPushButton* mToday2Button = nullptr;
  QCheckBox* mIncludeCheck = nullptr;
  QLabel* mAmountLabel = nullptr;
  QLineEdit* mAmountField = nullptr;
  QComboBox* mUnitMenu = nullptr;
  QComboBox* mDirMenu = nullptr;
  QPlainTextEdit* mResultArea = nullptr;
  QPushButton* mCopyButton = nullptr;
  QLabel* mStatusLabel = nullptr;
};
