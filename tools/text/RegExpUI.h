#pragma once

#include "app/views/InputCardView.h"
#include "tools/text/PatternRun.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;

namespace DerizeVizo {
class Editor;
}

// RegExp Tester: runs the pattern over the test text on every change,
// lists and highlights the matches and their groups, and shows the text with
// every match replaced.
class RegExpUI : public InputCardView {
  Q_OBJECT

 public:
  explicit RegExpUI(QWidget* parent = nullptr);

  QLabel* PatternLabel() const { return mPatternLabel; }
  QLineEdit* PatternField() const { return mPatternField; }
  QLabel* ReplaceLabel() const { return mReplaceLabel; }
  QLineEdit* ReplaceField() const { return mReplaceField; }
  QCheckBox* IgnoreCaseCheck() const { return mIgnoreCaseCheck; }
  QCheckBox* MultilineCheck() const { return mMultilineCheck; }
  QCheckBox* DotAllCheck() const { return mDotAllCheck; }
  QLabel* TestLabel() const { return mTestLabel; }
  QPlainTextEdit* TestArea() const { return mTestArea; }
  QLabel* MatchesLabel() const { return mMatchesLabel; }
  DerizeVizo::Editor* MatchesArea() const { return mMatchesArea; }
  QLabel* ResultLabel() const { return mResultLabel; }
  DerizeVizo::Editor* ResultArea() const { return mResultArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  void PatternField_TextChanged();
  void ReplaceField_TextChanged();
  void IgnoreCaseCheck_ValueChanged();
  void MultilineCheck_ValueChanged();
  void DotAllCheck_ValueChanged();
  void TestArea_TextChanged();
  void CopyButton_Pressed();

 protected:
  void ClearRequested() override;
  void Opening() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void Run();
  void SetStatus(const QString& text, bool isError);
  static void Show(DerizeVizo::Editor* area, const QString& text);

  bool mBusy = false;
  PatternRun::Limits mLimits;

  QLabel* mPatternLabel;
  QLineEdit* mPatternField;
  QLabel* mReplaceLabel;
  QLineEdit* mReplaceField;
  QCheckBox* mIgnoreCaseCheck;
  QCheckBox* mMultilineCheck;
  QCheckBox* mDotAllCheck;
  QLabel* mTestLabel;
  QPlainTextEdit* mTestArea;
  QLabel* mMatchesLabel;
  // Plain editors: a result can be as big as the test text, and they lay
  // out only the rows in sight.
  DerizeVizo::Editor* mMatchesArea;
  QLabel* mResultLabel;
  DerizeVizo::Editor* mResultArea;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
};
