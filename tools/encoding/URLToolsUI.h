#pragma once

#include "app/views/ToolView.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;

// URL Tools: percent-encodes or decodes the input, or takes a URL apart,
// recomputing the output on every change of the input or of a control.
class URLToolsUI : public ToolView {
  Q_OBJECT

 public:
  explicit URLToolsUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QPushButton* ClipboardButton() const { return mClipboardButton; }
  QPushButton* SampleButton() const { return mSampleButton; }
  QPushButton* ClearButton() const { return mClearButton; }
  SegmentedButton* ModeMenu() const { return mModeMenu; }
  SegmentedButton* ScopeMenu() const { return mScopeMenu; }
  QCheckBox* PlusCheck() const { return mPlusCheck; }
  QLabel* InputLabel() const { return mInputLabel; }
  QPlainTextEdit* InputArea() const { return mInputArea; }
  QLabel* OutputLabel() const { return mOutputLabel; }
  QPlainTextEdit* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  void ClipboardButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void ModeMenu_Pressed(int index);
  void ScopeMenu_Pressed(int index);
  void PlusCheck_ValueChanged();
  void InputArea_TextChanged();
  void CopyButton_Pressed();

 protected:
  void ClearRequested() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void Opening() override;
  void Convert();
  void SetStatus(const QString& text, bool isError);

  RoundedCard* mCard1;
  QPushButton* mClipboardButton;
  QPushButton* mSampleButton;
  QPushButton* mClearButton;
  SegmentedButton* mModeMenu;
  SegmentedButton* mScopeMenu;
  QCheckBox* mPlusCheck;
  QLabel* mInputLabel;
  QPlainTextEdit* mInputArea;
  QLabel* mOutputLabel;
  QPlainTextEdit* mOutputArea;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
};
