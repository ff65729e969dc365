#pragma once

#include "app/views/EditorPairView.h"
#include "editor/model/PreparedText.h"

#include <optional>

class QCheckBox;
class QComboBox;
class SegmentedButton;

// The JSON and CSV view: JSON or CSV above, the converted text below. The
// mode is the selected segment of ModeMenu (0 JSON to CSV, 1 CSV to JSON).
// New input and option changes convert at once; every change of the input
// converts again 300 ms after the last one. An input of BackgroundFrom UTF-16
// units or more converts on a worker thread: its output and status show when
// it is done, unless a newer input or option has superseded it.
class JsonCsvUI : public EditorPairView {
  Q_OBJECT
 public:
  JsonCsvUI();

  SegmentedButton* ModeMenu;
  QComboBox* DelimMenu;
  QCheckBox* FlattenCheck;
  QCheckBox* HeaderCheck;
  QCheckBox* TypedCheck;
  QPushButton* SwapButton;

  void ModeMenu_Pressed(int segment);
  void DelimMenu_SelectionChanged();
  void FlattenCheck_ValueChanged();
  void HeaderCheck_ValueChanged();
  void TypedCheck_ValueChanged();
  void SwapButton_Pressed();

  // Inputs from this size on convert away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;

 protected:
  void Opening() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;
  void Recompute() override;
  QString SaveFileName() const override;

 private:
  // What a conversion shows: the output and the status.
  struct Outcome {
    QString output;
    QString status;
    bool error = false;
    // The output made ready for the editor, when converted in the background
    // (`output` is then empty: the prepared text took it).
    std::optional<DerizeVizo::PreparedText> ready;
  };
  // Converts `input`, the input editor's document.
  void RecomputeText(const QString& input);
  void Show(Outcome& outcome);
  QString Delimiter(const QString& text) const;
  void UpdateControls();
};
