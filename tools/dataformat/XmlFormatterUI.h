#pragma once

#include "app/views/EditorPairView.h"

class QCheckBox;
class SegmentedButton;

// The XML Formatter view: XML above, the checked and rewritten XML below,
// one status line. New input and option changes reformat at once; every
// change of the input also reformats 300 ms after the last one.
class XmlFormatterUI : public EditorPairView {
  Q_OBJECT
 public:
  XmlFormatterUI();

  QCheckBox* WrapCheck;
  QCheckBox* CommentsCheck;
  SegmentedButton* ModeMenu;
  SegmentedButton* IndentMenu;

  void WrapCheck_ValueChanged();
  void CommentsCheck_ValueChanged();
  void ModeMenu_Pressed(int segment);
  void IndentMenu_Pressed(int segment);

 protected:
  void Opening() override;
  QString SampleRequested() override;
  void Recompute() override;
  QString SaveFileName() const override;

 private:
  QString IndentUnit() const;
};
