#pragma once

#include "app/views/InputCardView.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;

// URL Tools: percent-encodes or decodes the input, or takes a URL apart,
// recomputing the output on every change of the input or of a control.
class URLToolsUI : public InputCardView {
  Q_OBJECT

 public:
  explicit URLToolsUI(QWidget* parent = nullptr);

  SegmentedButton* ModeMenu() const { return mModeMenu; }
  SegmentedButton* ScopeMenu() const { return mScopeMenu; }
  QCheckBox* PlusCheck() const { return mPlusCheck; }
  QLabel* InputLabel() const { return mInputLabel; }
  QPlainTextEdit* InputArea() const { return mInputArea; }
  QLabel* OutputLabel() const { return mOutputLabel; }
  QPlainTextEdit* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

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
