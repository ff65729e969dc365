#pragma once

#include "app/ToolView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class RoundedCard;
class SegmentedButton;

namespace DerizeVizo {
class Editor;
}

// The JSON and CSV view: JSON or CSV above, the converted text below. The
// mode is the selected segment of ModeMenu (0 JSON to CSV, 1 CSV to JSON).
// New input and option changes convert at once; every change of the input
// converts again 300 ms after the last one.
class JsonCsvUI : public ToolView {
  Q_OBJECT
 public:
  JsonCsvUI();

  RoundedCard* Card1;
  QPushButton* SelectFileButton;
  QPushButton* ClipboardButton;
  QPushButton* SampleButton;
  QPushButton* ClearButton;
  SegmentedButton* ModeMenu;
  QComboBox* DelimMenu;
  QCheckBox* FlattenCheck;
  QCheckBox* HeaderCheck;
  QCheckBox* TypedCheck;
  QLabel* InputLabel;
  DerizeVizo::Editor* InputArea;
  QLabel* OutputLabel;
  DerizeVizo::Editor* OutputArea;
  QPushButton* CopyButton;
  QPushButton* SaveButton;
  QPushButton* SwapButton;
  QLabel* StatusLabel;
  // Made on the first change of the input, then kept.
  QTimer* mTimer = nullptr;

  void SelectFileButton_Pressed();
  void ClipboardButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void ModeMenu_Pressed(int segment);
  void DelimMenu_SelectionChanged();
  void FlattenCheck_ValueChanged();
  void HeaderCheck_ValueChanged();
  void TypedCheck_ValueChanged();
  void InputArea_TextChanged();
  void CopyButton_Pressed();
  void SaveButton_Pressed();
  void SwapButton_Pressed();

 protected:
  void Opening() override;
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void Convert();
  QString Delimiter(const QString& text) const;
  void ReconvertTimerFired();
  void SetStatus(const QString& text, bool isError);
  void UpdateControls();
};
