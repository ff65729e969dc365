#pragma once

#include "app/ToolView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;

// Backslash Escape: escapes or unescapes the input in one of six styles on
// every change; the style is kept in the settings, and received text that
// looks escaped opens in Unescape.
class BackslashEscapeUI : public ToolView {
  Q_OBJECT

 public:
  explicit BackslashEscapeUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QPushButton* SelectFileButton() const { return mSelectFileButton; }
  QPushButton* ClipboardButton() const { return mClipboardButton; }
  QPushButton* SampleButton() const { return mSampleButton; }
  QPushButton* ClearButton() const { return mClearButton; }
  SegmentedButton* ModeMenu() const { return mModeMenu; }
  QComboBox* StyleMenu() const { return mStyleMenu; }
  QCheckBox* NonAsciiCheck() const { return mNonAsciiCheck; }
  QCheckBox* WrapCheck() const { return mWrapCheck; }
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
  void NonAsciiCheck_ValueChanged();
  void WrapCheck_ValueChanged();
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
  QCheckBox* mNonAsciiCheck;
  QCheckBox* mWrapCheck;
  QLabel* mInputLabel;
  QPlainTextEdit* mInputArea;
  QLabel* mOutputLabel;
  QPlainTextEdit* mOutputArea;
  QPushButton* mCopyButton;
  QPushButton* mSwapButton;
  QLabel* mStatusLabel;
};
