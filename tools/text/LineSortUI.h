#pragma once

#include "app/views/ToolView.h"
#include "tools/text/LineSorting.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;
class SegmentedButton;

// Line Sort and Dedupe: the input list, processed again on every change of
// the input or an option into the output, with counts in the status line.
class LineSortUI : public ToolView {
  Q_OBJECT

 public:
  // Makes the generator that "Shuffle" draws from, once per run.
  using DrawMaker = std::function<LineSorting::Draw()>;

  // Tests pass a scripted generator; the tool seeds a new one every run.
  explicit LineSortUI(DrawMaker makeDraw = LineSorting::FreshDraw, QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QPushButton* ClipboardButton() const { return mClipboardButton; }
  QPushButton* SampleButton() const { return mSampleButton; }
  QPushButton* ClearButton() const { return mClearButton; }
  QCheckBox* DedupeCheck() const { return mDedupeCheck; }
  QCheckBox* IgnoreCaseCheck() const { return mIgnoreCaseCheck; }
  QCheckBox* TrimCheck() const { return mTrimCheck; }
  QCheckBox* BlankCheck() const { return mBlankCheck; }
  SegmentedButton* SortMenu() const { return mSortMenu; }
  QLabel* InputLabel() const { return mInputLabel; }
  QPlainTextEdit* InputArea() const { return mInputArea; }
  QLabel* OutputLabel() const { return mOutputLabel; }
  QPlainTextEdit* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  void ClipboardButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void DedupeCheck_ValueChanged();
  void IgnoreCaseCheck_ValueChanged();
  void TrimCheck_ValueChanged();
  void BlankCheck_ValueChanged();
  void SortMenu_Pressed(int index);
  void InputArea_TextChanged();
  void CopyButton_Pressed();

 protected:
  void ClearRequested() override;
  void Opening() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void Process();
  void SetStatus(const QString& text, bool isError);

  DrawMaker mMakeDraw;

  RoundedCard* mCard1;
  QPushButton* mClipboardButton;
  QPushButton* mSampleButton;
  QPushButton* mClearButton;
  QCheckBox* mDedupeCheck;
  QCheckBox* mIgnoreCaseCheck;
  QCheckBox* mTrimCheck;
  QCheckBox* mBlankCheck;
  SegmentedButton* mSortMenu;
  QLabel* mInputLabel;
  QPlainTextEdit* mInputArea;
  QLabel* mOutputLabel;
  QPlainTextEdit* mOutputArea;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
};
