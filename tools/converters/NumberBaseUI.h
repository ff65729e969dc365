#pragma once

#include "app/views/ToolView.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RoundedCard;

// Number Base: one signed 64-bit value shown at once in decimal,
// hexadecimal, binary, octal and a chosen base from 2 to 36. Typing into any
// field reads it in that field's base and rewrites the other four.
class NumberBaseUI : public ToolView {
  Q_OBJECT

 public:
  explicit NumberBaseUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QLabel* DecimalLabel() const { return mDecimalLabel; }
  QLineEdit* DecimalField() const { return mDecimalField; }
  QPushButton* CopyDecimalButton() const { return mCopyDecimalButton; }
  QLabel* HexLabel() const { return mHexLabel; }
  QLineEdit* HexField() const { return mHexField; }
  QPushButton* CopyHexButton() const { return mCopyHexButton; }
  QLabel* BinaryLabel() const { return mBinaryLabel; }
  QLineEdit* BinaryField() const { return mBinaryField; }
  QPushButton* CopyBinaryButton() const { return mCopyBinaryButton; }
  QLabel* OctalLabel() const { return mOctalLabel; }
  QLineEdit* OctalField() const { return mOctalField; }
  QPushButton* CopyOctalButton() const { return mCopyOctalButton; }
  QComboBox* CustomBaseMenu() const { return mCustomBaseMenu; }
  QLineEdit* CustomField() const { return mCustomField; }
  QPushButton* CopyCustomButton() const { return mCopyCustomButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }
  QPushButton* ClearButton() const { return mClearButton; }

  void DecimalField_TextChanged();
  void CopyDecimalButton_Pressed();
  void HexField_TextChanged();
  void CopyHexButton_Pressed();
  void BinaryField_TextChanged();
  void CopyBinaryButton_Pressed();
  void OctalField_TextChanged();
  void CopyOctalButton_Pressed();
  void CustomBaseMenu_SelectionChanged();
  void CustomField_TextChanged();
  void CopyCustomButton_Pressed();
  void ClearButton_Pressed();

 protected:
  void TextReceived(const QString& text) override;

 private:
  void Opening() override;
  QList<QLineEdit*> AllFields() const;
  void Changed(QLineEdit* source, qint64 base);
  qint64 CustomBase() const;
  qint64 BaseOf(const QLineEdit* field) const;
  // Sets a field's text and reads it, also when it already held that text
  // (a line edit signals only a real change).
  void SetFieldText(QLineEdit* field, const QString& text);
  void SetStatus(const QString& text, bool isError);

  RoundedCard* mCard1;
  QLabel* mDecimalLabel;
  QLineEdit* mDecimalField;
  QPushButton* mCopyDecimalButton;
  QLabel* mHexLabel;
  QLineEdit* mHexField;
  QPushButton* mCopyHexButton;
  QLabel* mBinaryLabel;
  QLineEdit* mBinaryField;
  QPushButton* mCopyBinaryButton;
  QLabel* mOctalLabel;
  QLineEdit* mOctalField;
  QPushButton* mCopyOctalButton;
  QComboBox* mCustomBaseMenu;
  QLineEdit* mCustomField;
  QPushButton* mCopyCustomButton;
  QLabel* mStatusLabel;
  QPushButton* mClearButton;

  qint64 mValue = 0;
  bool mHasValue = false;
  bool mUpdating = false;
};
