#pragma once

#include "app/views/ToolView.h"
#include "tools/text/LineDiff.h"

class AnchorLayout;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;

// Text Diff: an original and a changed text side by side, compared line by
// line on every change into a coloured difference list with a summary.
// Texts come in typed, pasted, from a file (opened or dropped on a box),
// swapped, as the sample, or from the application (into the original box).
class TextDiffUI : public ToolView {
  Q_OBJECT

 public:
  explicit TextDiffUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QPushButton* PasteLeftButton() const { return mPasteLeftButton; }
  QPushButton* PasteRightButton() const { return mPasteRightButton; }
  QPushButton* OpenLeftButton() const { return mOpenLeftButton; }
  QPushButton* OpenRightButton() const { return mOpenRightButton; }
  QPushButton* SwapButton() const { return mSwapButton; }
  QPushButton* SampleButton() const { return mSampleButton; }
  QPushButton* ClearButton() const { return mClearButton; }
  QCheckBox* IgnoreCaseCheck() const { return mIgnoreCaseCheck; }
  QCheckBox* IgnoreSpaceCheck() const { return mIgnoreSpaceCheck; }
  QLabel* SummaryLabel() const { return mSummaryLabel; }
  QLabel* OriginalLabel() const { return mOriginalLabel; }
  QPlainTextEdit* LeftArea() const { return mLeftArea; }
  QLabel* ChangedLabel() const { return mChangedLabel; }
  QPlainTextEdit* RightArea() const { return mRightArea; }
  QLabel* DiffLabel() const { return mDiffLabel; }
  QPlainTextEdit* DiffArea() const { return mDiffArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  void PasteLeftButton_Pressed();
  void PasteRightButton_Pressed();
  void OpenLeftButton_Pressed();
  void OpenRightButton_Pressed();
  void SwapButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void IgnoreCaseCheck_ValueChanged();
  void IgnoreSpaceCheck_ValueChanged();
  void LeftArea_TextChanged();
  void RightArea_TextChanged();
  void CopyButton_Pressed();

 protected:
  void Arrange() override;
  void ClearRequested() override;
  void Opening() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Compare();
  void OpenInto(QPlainTextEdit* area, const QString& prompt);
  void ReadFileInto(QPlainTextEdit* area, const QString& path);
  void SetStatus(const QString& text, bool isError);

  AnchorLayout* mLayout = nullptr;
  // The last comparison's outcome: a refusal stays visible after a file loads.
  LineDiff::Outcome mLastOutcome = LineDiff::Outcome::BothEmpty;

  RoundedCard* mCard1;
  QPushButton* mPasteLeftButton;
  QPushButton* mPasteRightButton;
  QPushButton* mOpenLeftButton;
  QPushButton* mOpenRightButton;
  QPushButton* mSwapButton;
  QPushButton* mSampleButton;
  QPushButton* mClearButton;
  QCheckBox* mIgnoreCaseCheck;
  QCheckBox* mIgnoreSpaceCheck;
  QLabel* mSummaryLabel;
  QLabel* mOriginalLabel;
  QPlainTextEdit* mLeftArea;
  QLabel* mChangedLabel;
  QPlainTextEdit* mRightArea;
  QLabel* mDiffLabel;
  QPlainTextEdit* mDiffArea;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
};
