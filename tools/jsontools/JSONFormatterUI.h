#pragma once

#include "app/views/ToolView.h"

#include <QTimer>

class QCheckBox;
class QLabel;
class QPushButton;
class RoundedCard;
class SegmentedButton;

namespace DerizeVizo {
class Editor;
}

// The JSON Formatter view: the input editor above, the written JSON (or the
// parse error's report) below. Loading text and changing an option reformat
// at once; typing reformats 300 ms after the last change.
class JSONFormatterUI : public ToolView {
  Q_OBJECT
 public:
  JSONFormatterUI();

  // Replaces the input, scrolls it to its start and reformats at once,
  // moving the caret to a parse error.
  virtual void LoadText(const QString& text);

  RoundedCard* Card1;
  QPushButton* SelectFileButton;
  QPushButton* PasteButton;
  QPushButton* SampleButton;
  QPushButton* ClearButton;
  SegmentedButton* ModeMenu;
  QCheckBox* SortKeysCheck;
  QCheckBox* LenientCheck;
  QLabel* InputLabel;
  DerizeVizo::Editor* InputArea;
  QLabel* OutputLabel;
  DerizeVizo::Editor* OutputArea;
  QPushButton* CopyButton;
  QPushButton* SaveButton;
  QPushButton* OpenInViewerButton;
  QPushButton* GoToErrorButton;
  QLabel* StatusLabel;
  // The delayed reformat after typing (single shot, 300 ms).
  QTimer mReformatTimer;
  // The input changed after the last reformat read it.
  bool mInputChangedSinceReformat = false;

  void SelectFileButton_Pressed();
  void PasteButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void ModeMenu_Pressed(int segment);
  void SortKeysCheck_ValueChanged();
  void LenientCheck_ValueChanged();
  void InputArea_TextChanged();
  void CopyButton_Pressed();
  void SaveButton_Pressed();
  void OpenInViewerButton_Pressed();
  void GoToErrorButton_Pressed();

 protected:
  void Opening() override;
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void Reformat(bool jump);
  void ReformatTimerFired();
  void GoToError();
  void SetStatus(const QString& text, bool isError);

  bool mShowingError = false;
  qint64 mErrorChar = 0;
};
