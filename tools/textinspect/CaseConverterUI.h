#pragma once

#include "app/views/InputCardView.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// String Case Converter: converts every line of the input to the chosen
// case style as the user types; the style is kept in the settings.
class CaseConverterUI : public InputCardView {
  Q_OBJECT

 public:
  explicit CaseConverterUI(QWidget* parent = nullptr);

  QLabel* InputLabel() const { return mInputLabel; }
  QPlainTextEdit* InputArea() const { return mInputArea; }
  QLabel* StyleLabel() const { return mStyleLabel; }
  QComboBox* StyleMenu() const { return mStyleMenu; }
  QPlainTextEdit* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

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

  QLabel* mInputLabel;
  QPlainTextEdit* mInputArea;
  QLabel* mStyleLabel;
  QComboBox* mStyleMenu;
  QPlainTextEdit* mOutputArea;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
};
