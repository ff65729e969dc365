#pragma once

#include "app/ToolView.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class RoundedCard;
class SegmentedButton;

namespace DerizeVizo {
class Editor;
}

// The SQL Formatter view: SQL above, the formatted or minified SQL below,
// one status line. New input and choice changes reformat at once; every
// change of the input also reformats 300 ms after the last one.
class SqlFormatterUI : public ToolView {
  Q_OBJECT
 public:
  SqlFormatterUI();

  RoundedCard* Card1;
  QPushButton* SelectFileButton;
  QPushButton* ClipboardButton;
  QPushButton* SampleButton;
  QPushButton* ClearButton;
  SegmentedButton* ModeMenu;
  SegmentedButton* IndentMenu;
  QComboBox* CaseMenu;
  QLabel* InputLabel;
  DerizeVizo::Editor* InputArea;
  QLabel* OutputLabel;
  DerizeVizo::Editor* OutputArea;
  QPushButton* CopyButton;
  QPushButton* SaveButton;
  QLabel* StatusLabel;
  // Made on the first change of the input, then kept.
  QTimer* mReformatTimer = nullptr;

  void SelectFileButton_Pressed();
  void ClipboardButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void ModeMenu_Pressed(int segment);
  void IndentMenu_Pressed(int segment);
  void CaseMenu_SelectionChanged();
  void InputArea_TextChanged();
  void CopyButton_Pressed();
  void SaveButton_Pressed();

 protected:
  void Opening() override;
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  QString IndentUnit() const;
  void Reformat();
  void ReformatTimerFired();
  void SetStatus(const QString& text, bool isError);
};
