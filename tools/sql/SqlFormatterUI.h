#pragma once

#include "app/views/EditorPairView.h"

class QComboBox;
class SegmentedButton;

// The SQL Formatter view: SQL above, the formatted or minified SQL below,
// one status line. New input and choice changes reformat at once; every
// change of the input also reformats 300 ms after the last one.
class SqlFormatterUI : public EditorPairView {
  Q_OBJECT
 public:
  SqlFormatterUI();

  SegmentedButton* ModeMenu;
  SegmentedButton* IndentMenu;
  QComboBox* CaseMenu;

  void ModeMenu_Pressed(int segment);
  void IndentMenu_Pressed(int segment);
  void CaseMenu_SelectionChanged();

 protected:
  void Opening() override;
  QString SampleRequested() override;
  void Recompute() override;
  QString SaveFileName() const override;

 private:
  QString IndentUnit() const;
};
