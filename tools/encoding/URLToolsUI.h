#pragma once

#include "app/views/InputCardView.h"

class QCheckBox;
class QLabel;
class QPushButton;
class RoundedCard;
class SegmentedButton;

namespace DerizeVizo {
class Editor;
}

// URL Tools: percent-encodes or decodes the input, or takes a URL apart,
// recomputing the output on every change of the input or of a control.
// Both texts live in plain editors, which lay out only what is in sight: an
// encoding is up to nine times as long as its input, often on one line.
class URLToolsUI : public InputCardView {
  Q_OBJECT

 public:
  explicit URLToolsUI(QWidget* parent = nullptr);

  SegmentedButton* ModeMenu() const { return mModeMenu; }
  SegmentedButton* ScopeMenu() const { return mScopeMenu; }
  QCheckBox* PlusCheck() const { return mPlusCheck; }
  QLabel* InputLabel() const { return mInputLabel; }
  DerizeVizo::Editor* InputArea() const { return mInputArea; }
  QLabel* OutputLabel() const { return mOutputLabel; }
  DerizeVizo::Editor* OutputArea() const { return mOutputArea; }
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
  // Replaces the input without converting; the caller converts.
  void SetInput(const QString& text);

  SegmentedButton* mModeMenu;
  SegmentedButton* mScopeMenu;
  QCheckBox* mPlusCheck;
  QLabel* mInputLabel;
  DerizeVizo::Editor* mInputArea;
  QLabel* mOutputLabel;
  DerizeVizo::Editor* mOutputArea;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
  // While SetInput replaces the input: its change event converts nothing.
  bool mSettingInput = false;
};
