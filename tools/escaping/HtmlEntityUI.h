#pragma once

#include "app/ToolView.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;

// HTML Entities: encodes the input in one of four styles or decodes its
// character references, on every change; received text that holds a
// reference opens in Decode.
class HtmlEntityUI : public ToolView {
  Q_OBJECT

 public:
  explicit HtmlEntityUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QPushButton* SelectFileButton() const { return mSelectFileButton; }
  QPushButton* ClipboardButton() const { return mClipboardButton; }
  QPushButton* SampleButton() const { return mSampleButton; }
  QPushButton* ClearButton() const { return mClearButton; }
  SegmentedButton* ModeMenu() const { return mModeMenu; }
  QComboBox* StyleMenu() const { return mStyleMenu; }
  QLabel* InputLabel() const { return mInputLabel; }
  QPlainTextEdit* InputArea() const { return mInputArea; }
  QLabel* OutputLabel() const { return mOutputLabel; }
  QPlainTextEdit* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QPushButton* SwapButton() const { return mSwapButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  void SelectFileButton_Pressed();
  void ClipboardButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void ModeMenu_Pressed();
  void StyleMenu_SelectionChanged();
  void InputArea_TextChanged();
  void CopyButton_Pressed();
  void SwapButton_Pressed();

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
  void UpdateControls();

  RoundedCard* mCard1;
  QPushButton* mSelectFileButton;
  QPushButton* mClipboardButton;
  QPushButton* mSampleButton;
  QPushButton* mClearButton;
  SegmentedButton* mModeMenu;
  QComboBox* mStyleMenu;
  QLabel* mInputLabel;
  QPlainTextEdit* mInputArea;
  QLabel* mOutputLabel;
  QPlainTextEdit* mOutputArea;
  QPushButton* mCopyButton;
  QPushButton* mSwapButton;
  QLabel* mStatusLabel;
};
