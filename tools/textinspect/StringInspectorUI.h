#pragma once

#include "app/views/InputCardView.h"

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class RoundedCard;
class SegmentedButton;

namespace DerizeVizo {
class Editor;
}

// String Inspector: statistics of the input and a table of its characters,
// refreshed 200 ms after the last change of the input and at once when the
// input is replaced. The input is a plain editor, which lays out only the
// rows in sight, so an opened 50 MB file shows at once.
class StringInspectorUI : public InputCardView {
  Q_OBJECT

 public:
  explicit StringInspectorUI(QWidget* parent = nullptr);

  QLabel* InputLabel() const { return mInputLabel; }
  DerizeVizo::Editor* InputArea() const { return mInputArea; }
  SegmentedButton* ViewMenu() const { return mViewMenu; }
  QLabel* HintLabel() const { return mHintLabel; }
  QTreeWidget* SummaryList() const { return mSummaryList; }
  QTreeWidget* CharsList() const { return mCharsList; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }
  // Null until the input first changes.
  QTimer* AnalyzeTimer() const { return mAnalyzeTimer; }

  void InputArea_TextChanged();
  void ViewMenu_Pressed(int segmentIndex);
  void CopyButton_Pressed();

  // The list as text: the headers, then one line per row, cells joined by
  // tabs, lines by LF, no line end after the last.
  static QString ListAsText(const QTreeWidget* list);

 protected:
  void Opening() override;
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void AddStat(const QString& statistic, const QString& value);
  void Analyze();
  void AnalyzeTimerFired();
  void SizeCharacterColumns();
  void SetStatus(const QString& text, bool isError);
  // Replaces the input and analyses it at once; the replacement starts no
  // delayed second analysis of the same text.
  void ReplaceInput(const QString& text);

  QTimer* mAnalyzeTimer = nullptr;
  bool mReplacingInput = false;

  QLabel* mInputLabel;
  DerizeVizo::Editor* mInputArea;
  SegmentedButton* mViewMenu;
  QLabel* mHintLabel;
  QTreeWidget* mSummaryList;
  QTreeWidget* mCharsList;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
};
