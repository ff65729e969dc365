#pragma once

#include "app/views/ToolView.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;

// String Case Converter: converts every line of the input to the chosen
// case style as the user types; the style is kept in the settings.
class CaseConverterUI : public ToolView {
  Q_OBJECT

 public:
  explicit CaseConverterUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QPushButton* ClipboardButton() const { return mClipboardButton; }
  QPushButton* SampleButton() const { return mSampleButton; }
  QPushButton* ClearButton() const { return mClearButton; }
  QLabel* InputLabel() const { return mInputLabel; }
  QPlainTextEdit* InputArea() const { return mInputArea; }
  QLabel* StyleLabel() const { return mStyleLabel; }
  QComboBox* StyleMenu() const { return mStyleMenu; }
  QPlainTextEdit* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  void ClipboardButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void InputArea_TextChanged();
  void StyleMenu_SelectionChanged();
  void CopyButton_Pressed();

 protected:
  void Opening() override;
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void Convert();
  void SetStatus(const QString& text, bool isError);

  RoundedCard* mCard1;
  QPushButton* mClipboardButton;
  QPushButton* mSampleButton;
  QPushButton* mClearButton;
  QLabel* mInputLabel;
  QPlainTextEdit* mInputArea;
  QLabel* mStyleLabel;
  QComboBox* mStyleMenu;
  QPlainTextEdit* mOutputArea;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
};
