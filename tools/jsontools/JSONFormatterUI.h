#pragma once

#include "app/views/InputCardView.h"
#include "tools/jsontools/JSONFormatting.h"

namespace DerizeVizo {
class PreparedText;
}

#include <QTimer>

class LatestWork;
class QCheckBox;
class QLabel;
class QPushButton;
class SegmentedButton;

namespace DerizeVizo {
class Editor;
}

// The JSON Formatter view: the input editor above, the written JSON (or the
// parse error's report) below. Loading text and changing an option reformat
// at once; typing reformats 300 ms after the last change. An input of
// BackgroundFrom UTF-16 units or more is reformatted on a worker thread: its
// output and status show when it is done, unless a newer input or option has
// superseded it.
class JSONFormatterUI : public InputCardView {
  Q_OBJECT
 public:
  JSONFormatterUI();

  // Replaces the input, scrolls it to its start and reformats at once,
  // moving the caret to a parse error.
  virtual void LoadText(const QString& text);

  // Card1, SelectFileButton, SampleButton and ClearButton come from
  // InputCardView; the card's clipboard button is this view's PasteButton.
  QPushButton* PasteButton;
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
  // Inputs from this size on are reformatted away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;

  void PasteButton_Pressed();
  // The card's Clipboard and Clear load their text as any loaded text is:
  // at once, with the input scrolled to its start.
  void ClipboardButton_Pressed() override;
  void ClearButton_Pressed() override;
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
  // Reformat with the input's document text (CodeEditors::DocumentText),
  // when the caller has it at hand.
  void ReformatText(bool jump, const QString& input);
  // Shows a reformat's output and status; with `jump`, moves the caret to its error.
  // (`ready`: the output made ready for the editor, when reformatted in the
  // background; the result's own output is then empty.)
  void ShowResult(const JSONFormatting::Result& result, bool jump, DerizeVizo::PreparedText* ready = nullptr);
  void ReformatTimerFired();
  void GoToError();
  void SetStatus(const QString& text, bool isError);
  // Shows or hides "Go to Error", the status line taking its place.
  void ShowGoToError(bool shown);

  // Any change of the input or the options supersedes what runs here.
  LatestWork* mWork;
  bool mShowingError = false;
  qint64 mErrorChar = 0;
};
