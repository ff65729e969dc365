#pragma once

#include "app/views/InputCardView.h"
#include "tools/text/LineSorting.h"

#include <functional>

class LatestWork;
class PlainEditorLoad;
class QCheckBox;
class QLabel;
class QPushButton;
class RoundedCard;
class SegmentedButton;

namespace DerizeVizo {
class Editor;
class PreparedText;
}  // namespace DerizeVizo

// Line Sort and Dedupe: the input list, processed again on every change of
// the input or an option into the output, with counts in the status line.
// Both lists live in plain editors, which lay out only the rows in sight, so
// a million lines show at once. An input of BackgroundFrom UTF-16 units or
// more is processed on a worker thread: the window keeps answering while a
// million lines are sorted, and the output and status show when the run is
// done, unless a newer input or option has superseded it. Such an input is
// made ready for the input area on a worker thread too, while it is sorted.
class LineSortUI : public InputCardView {
  Q_OBJECT

 public:
  // Makes the generator that "Shuffle" draws from, once per run.
  using DrawMaker = std::function<LineSorting::Draw()>;

  // Tests pass a scripted generator; the tool seeds a new one every run.
  explicit LineSortUI(DrawMaker makeDraw = LineSorting::FreshDraw, QWidget* parent = nullptr);

  // The card and its buttons are InputCardView's.
  RoundedCard* Card1() const { return InputCardView::Card1; }
  QPushButton* ClipboardButton() const { return InputCardView::ClipboardButton; }
  QPushButton* SampleButton() const { return InputCardView::SampleButton; }
  QPushButton* ClearButton() const { return InputCardView::ClearButton; }
  QCheckBox* DedupeCheck() const { return mDedupeCheck; }
  QCheckBox* IgnoreCaseCheck() const { return mIgnoreCaseCheck; }
  QCheckBox* TrimCheck() const { return mTrimCheck; }
  QCheckBox* BlankCheck() const { return mBlankCheck; }
  SegmentedButton* SortMenu() const { return mSortMenu; }
  QLabel* InputLabel() const { return mInputLabel; }
  DerizeVizo::Editor* InputArea() const { return mInputArea; }
  QLabel* OutputLabel() const { return mOutputLabel; }
  DerizeVizo::Editor* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  // Inputs from this size on are processed away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;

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
  // Process with the input's text, when the caller has it at hand.
  void ProcessText(const QString& input);
  // Shows the output and status; `ready`, when given, is the output made
  // ready for the output area.
  void ShowResult(const LineSorting::Result& result, DerizeVizo::PreparedText* ready = nullptr);
  void SetStatus(const QString& text, bool isError);
  // Replaces the input and processes it once.
  void SetInput(const QString& text);

  DrawMaker mMakeDraw;
  // Every run supersedes the one still working here.
  LatestWork* mWork;
  // A big input on its way into the input area.
  PlainEditorLoad* mInputLoad;
  // While SetInput replaces the input: its change is processed once, after.
  bool mSettingInput = false;
  // The input's text as last set or read, while mInputKnown: an option
  // changed on a million lines does not read them back out of the editor.
  QString mInputText;
  bool mInputKnown = false;

  QCheckBox* mDedupeCheck;
  QCheckBox* mIgnoreCaseCheck;
  QCheckBox* mTrimCheck;
  QCheckBox* mBlankCheck;
  SegmentedButton* mSortMenu;
  QLabel* mInputLabel;
  DerizeVizo::Editor* mInputArea;
  QLabel* mOutputLabel;
  DerizeVizo::Editor* mOutputArea;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
};
