#pragma once

#include "app/views/InputCardView.h"
#include "editor/model/Colors.h"
#include "tools/text/LineDiff.h"

#include <memory>
#include <optional>
#include <vector>

class AnchorLayout;
class LatestWork;
class PlainEditorLoad;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class RoundedCard;

namespace DerizeVizo {
class Editor;
class PreparedText;
}  // namespace DerizeVizo

// Text Diff: an original and a changed text side by side, compared line by
// line on every change into a coloured difference list with a summary.
// Texts come in typed, pasted, from a file (opened or dropped on a box),
// swapped, as the sample, or from the application (into the original box).
//
// The three areas are plain editors, which lay out only the rows in sight,
// so a 50 MB file or a megabyte on one line goes in at once. Texts of
// BackgroundFrom UTF-16 units or more (the two boxes together) are compared
// on a worker thread, and a box takes such a text from a worker too: the
// list and the summary of the older texts go at once, the status says how
// far the comparison has got, and the result shows when it is done, unless
// a newer change has superseded it. A file of BackgroundFrom bytes or more
// is read on a worker, the status saying so. Smaller texts compare at once,
// as they always did.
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
  DerizeVizo::Editor* LeftArea() const { return mLeft.area; }
  QLabel* ChangedLabel() const { return mChangedLabel; }
  DerizeVizo::Editor* RightArea() const { return mRight.area; }
  QLabel* DiffLabel() const { return mDiffLabel; }
  DerizeVizo::Editor* DiffArea() const { return mDiffArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  // Texts and files from this size on are handled away from the
  // user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;
  // How often the status tells how far a comparison on the worker has got.
  int ProgressEveryMs = 100;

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

 private:
  // An input box and the exact text it holds (or is taking in from a
  // worker), kept beside it so that a big text is never read back out.
  struct Box {
    DerizeVizo::Editor* area = nullptr;
    PlainEditorLoad* load = nullptr;
    // Reads a big file for the box; a newer text for the box supersedes it.
    LatestWork* read = nullptr;
    QString text;
    // False once the user has edited the box: its text is then read from it.
    bool known = true;
    // True while the view itself sets the box's text.
    bool setting = false;
  };

  // Puts the text into the box and compares, as a change of its text does.
  void SetBoxText(Box& box, const QString& text);
  const QString& BoxText(Box& box);
  void BoxChanged(Box& box);
  void Compare();
  void StartComparison();
  // The list and summary of older texts go, and the status says that the
  // texts are being compared.
  void ShowComparing();
  void ShowProgress();
  void ShowResult(const LineDiff::Result& result, DerizeVizo::PreparedText* ready);
  void OpenInto(Box& box, const QString& prompt);
  void ReadFileInto(Box& box, const QString& path);
  // A file's text has been read: into the box it goes, and the load is said.
  void Loaded(Box& box, const QString& text, const QString& name);
  void SetStatus(const QString& text, bool isError);

  AnchorLayout* mLayout = nullptr;
  Box mLeft;
  Box mRight;
  LatestWork* mCompareWork = nullptr;
  // The kinds of the lines the difference list shows, while it is coloured.
  std::vector<LineDiff::Kind> mColouredKinds;
  // The added and removed lines' colours, as made readable on the list's
  // background, for the background they were made for.
  struct LineColours {
    std::optional<DerizeVizo::Color> background;
    DerizeVizo::Color added = 0;
    DerizeVizo::Color removed = 0;
  };
  LineColours mLineColours;
  // The load message of a file whose comparison is still on its way: it
  // takes the status when that comparison is shown.
  std::optional<QString> mLoadMessage;
  // How far the comparison on the worker has got, while one runs.
  std::shared_ptr<LineDiff::Progress> mProgress;
  QTimer* mProgressTimer = nullptr;

  QPushButton* mPasteRightButton;
  QPushButton* mOpenLeftButton;
  QPushButton* mOpenRightButton;
  QPushButton* mSwapButton;
  QCheckBox* mIgnoreCaseCheck;
  QCheckBox* mIgnoreSpaceCheck;
  QLabel* mSummaryLabel;
  QLabel* mOriginalLabel;
  QLabel* mChangedLabel;
  QLabel* mDiffLabel;
  DerizeVizo::Editor* mDiffArea;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
};
