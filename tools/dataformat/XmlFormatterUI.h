#pragma once

#include "app/views/EditorPairView.h"

#include <optional>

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
  void TextReceived(const QString& text) override;

 private:
  QString IndentUnit() const;

  // The text being handed to the input, while it is; the pass that follows
  // at once formats it instead of reading the same text back out of the
  // editor, which costs more than formatting on a large document.
  std::optional<QString> mHanded;
};
