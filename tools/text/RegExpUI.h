#pragma once

#include "app/views/InputCardView.h"
#include "editor/model/PreparedText.h"
#include "tools/text/PatternRun.h"

#include <functional>
#include <optional>

class LatestWork;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RoundedCard;

namespace DerizeVizo {
class Editor;
}
namespace PlainAreaDocument {
struct Pasted;
}

// RegExp Tester: runs the pattern over the test text on every change,
// lists and highlights the matches and their groups, and shows the text with
// every match replaced. A test text of BackgroundFrom UTF-16 units or more
// is made ready for its area on a worker thread (the area takes no typing
// meanwhile) and searched on another: the highlights, the listing, the
// result and the status show when the run is done, unless a newer change
// has superseded it. So is the text a paste of as much makes (Ctrl+V,
// Shift+Insert): the paste stays one step of the area's undo history and
// leaves the caret after the pasted text.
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

  // Test texts from this size on are searched away from the user-interface
  // thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;

 protected:
  void ClearRequested() override;
  void Opening() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  // Replaces the test text and runs the pattern over it, once.
  void SetTestText(const QString& text);
  // Puts `text` into the area from the document `make` makes on a worker
  // (the area takes no typing meanwhile), then runs the pattern once.
  void LoadTestText(const QString& text, std::function<PlainAreaDocument::Pasted()> make);
  void EndTextLoad();
  void Run();
  // An output of a run: its text, and when made on the worker, whether it
  // is what its area shows already or else the text made ready for the area.
  struct Output {
    QString text;
    bool unchanged = false;
    std::optional<DerizeVizo::PreparedText> ready;
  };
  void ShowRun(const QString& text, const PatternRun::Result& result, Output& listing, Output& replaced);
  void SetStatus(const QString& text, bool isError);
  static void Show(DerizeVizo::Editor* area, QString& shown, Output& output);

  bool mBusy = false;
  PatternRun::Limits mLimits;
  // Every run supersedes the one still working here.
  LatestWork* mWork;
  // A big test text's document being made; a newer text supersedes it.
  LatestWork* mTextLoad;
  bool mTextLoading = false;
  bool mTestWasReadOnly = false;
  // What the two outputs show, as the worker compares a new run with them.
  QString mListingShown;
  QString mReplacedShown;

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
