#pragma once

#include "app/views/InputCardView.h"
#include "tools/converters/UnixTimeConversion.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;

// The Unix Time view: one input line with a unit selector, nine read-only
// result rows with their own Copy buttons, and a status line. It converts on
// every change of the input or the unit and opens on the present second.
class UnixTimeUI : public InputCardView {
  Q_OBJECT
 public:
  // The conversion brings the clock and the local zone; tests pass fixed ones.
  explicit UnixTimeUI(UnixTimeConversion conversion = UnixTimeConversion(), QWidget* parent = nullptr);

  QPushButton* NowButton() const { return mNowButton; }
  QLineEdit* InputField() const { return mInputField; }
  SegmentedButton* UnitMenu() const { return mUnitMenu; }
  QLabel* HintLabel() const { return mHintLabel; }
  RoundedCard* Card2() const { return mCard2; }
  QLabel* LocalLabel() const { return mRows[0].label; }
  QLineEdit* LocalField() const { return mRows[0].field; }
  QPushButton* CopyLocalButton() const { return mRows[0].button; }
  QLabel* UtcLabel() const { return mRows[1].label; }
  QLineEdit* UtcField() const { return mRows[1].field; }
  QPushButton* CopyUtcButton() const { return mRows[1].button; }
  QLabel* RelativeLabel() const { return mRows[2].label; }
  QLineEdit* RelativeField() const { return mRows[2].field; }
  QPushButton* CopyRelativeButton() const { return mRows[2].button; }
  QLabel* SecondsLabel() const { return mRows[3].label; }
  QLineEdit* SecondsField() const { return mRows[3].field; }
  QPushButton* CopySecondsButton() const { return mRows[3].button; }
  QLabel* MillisLabel() const { return mRows[4].label; }
  QLineEdit* MillisField() const { return mRows[4].field; }
  QPushButton* CopyMillisButton() const { return mRows[4].button; }
  QLabel* DayOfYearLabel() const { return mRows[5].label; }
  QLineEdit* DayOfYearField() const { return mRows[5].field; }
  QPushButton* CopyDayOfYearButton() const { return mRows[5].button; }
  QLabel* WeekLabel() const { return mRows[6].label; }
  QLineEdit* WeekField() const { return mRows[6].field; }
  QPushButton* CopyWeekButton() const { return mRows[6].button; }
  QLabel* WeekdayLabel() const { return mRows[7].label; }
  QLineEdit* WeekdayField() const { return mRows[7].field; }
  QPushButton* CopyWeekdayButton() const { return mRows[7].button; }
  QLabel* LeapLabel() const { return mRows[8].label; }
  QLineEdit* LeapField() const { return mRows[8].field; }
  QPushButton* CopyLeapButton() const { return mRows[8].button; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  // The nine result fields, in the order they are filled.
  QList<QLineEdit*> OutputFields() const;

  // Reads the input and the unit, then fills all nine fields or empties them
  // and says why in the status line.
  void Convert();
  void SetStatus(const QString& text, bool isError);

 protected:
  void ClearRequested() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  struct Row {
    QLabel* label = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
  };

  void BuildForm();
  void Opening() override;

  void NowButton_Pressed();
  void InputField_TextChanged();
  void UnitMenu_Pressed(int index);
  void CopyButton_Pressed(int row);

  void ShowUnreadable();

  UnixTimeConversion mConversion;

  QPushButton* mNowButton = nullptr;
  QLineEdit* mInputField = nullptr;
  SegmentedButton* mUnitMenu = nullptr;
  QLabel* mHintLabel = nullptr;
  RoundedCard* mCard2 = nullptr;
  Row mRows[UnixTimeConversion::kFieldCount];
  QLabel* mStatusLabel = nullptr;
};
