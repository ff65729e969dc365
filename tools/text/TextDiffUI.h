#pragma once

#include "app/views/InputCardView.h"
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
class TextDiffUI : public InputCardView {
  Q_OBJECT

 public:
  explicit TextDiffUI(QWidget* parent = nullptr);

  // The card, with "Paste Original" as its clipboard button, and Sample
  // and Clear are InputCardView's.
  RoundedCard* Card1() const { return InputCardView::Card1; }
  QPushButton* PasteLeftButton() const { return InputCardView::ClipboardButton; }
  QPushButton* PasteRightButton() const { return mPasteRightButton; }
  QPushButton* OpenLeftButton() const { return mOpenLeftButton; }
  QPushButton* OpenRightButton() const { return mOpenRightButton; }
  QPushButton* SwapButton() const { return mSwapButton; }
  QPushButton* SampleButton() const { return InputCardView::SampleButton; }
  QPushButton* ClearButton() const { return InputCardView::ClearButton; }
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
  void IgnoreCaseCheck_ValueChanged();
  void IgnoreSpaceCheck_ValueChanged();
  void LeftArea_TextChanged();
  void RightArea_TextChanged();
  void CopyButton_Pressed();
  // The clipboard button pastes into the original box only.
  void ClipboardButton_Pressed() override { PasteLeftButton_Pressed(); }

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

  QPushButton* mPasteRightButton;
  QPushButton* mOpenLeftButton;
  QPushButton* mOpenRightButton;
  QPushButton* mSwapButton;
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
