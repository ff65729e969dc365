#pragma once

#include "app/views/InputCardView.h"

class ListBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RoundedCard;

// The IP / Subnet Calculator view: a network field, a prefix length to split
// into and an address to test, over a details table, a subnet table and a
// containment answer. Every change of a field recalculates at once.
class SubnetCalculatorUI : public InputCardView {
  Q_OBJECT
 public:
  explicit SubnetCalculatorUI(QWidget* parent = nullptr);

  QLabel* AddressLabel() const { return mAddressLabel; }
  QLineEdit* InputField() const { return mInputField; }
  QLabel* SplitLabel() const { return mSplitLabel; }
  QLineEdit* SplitField() const { return mSplitField; }
  QLabel* CheckLabel() const { return mCheckLabel; }
  QLineEdit* CheckField() const { return mCheckField; }
  QLabel* ContainsLabel() const { return mContainsLabel; }
  ListBox* DetailsList() const { return mDetailsList; }
  QLabel* SubnetsLabel() const { return mSubnetsLabel; }
  ListBox* SubnetsList() const { return mSubnetsList; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  // The report that Copy puts on the clipboard.
  QString CopyText() const { return mCopyText; }

  void Recalculate();
  void SetStatus(const QString& text, bool isError);

 protected:
  void Opening() override;
  void Arrange() override;
  void ClearRequested() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void BuildForm();

  void InputField_TextChanged();
  void SplitField_TextChanged();
  void CheckField_TextChanged();
  void CopyButton_Pressed();

  QString mCopyText;

  QLabel* mAddressLabel = nullptr;
  QLineEdit* mInputField = nullptr;
  QLabel* mSplitLabel = nullptr;
  QLineEdit* mSplitField = nullptr;
  QLabel* mCheckLabel = nullptr;
  QLineEdit* mCheckField = nullptr;
  QLabel* mContainsLabel = nullptr;
  ListBox* mDetailsList = nullptr;
  QLabel* mSubnetsLabel = nullptr;
  ListBox* mSubnetsList = nullptr;
  QPushButton* mCopyButton = nullptr;
  QLabel* mStatusLabel = nullptr;
};
