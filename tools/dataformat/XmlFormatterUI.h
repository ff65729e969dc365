#pragma once

#include "app/views/EditorPairView.h"

#include <optional>

class QCheckBox;
class SegmentedButton;

// The XML Formatter view: XML above, the checked and rewritten XML below,
// one status line. New input and option changes reformat at once; every
// change of the input also reformats 300 ms after the last one. An input of
// BackgroundFrom UTF-16 units or more is formatted on a worker thread: its
// output and status show when it is done, unless a newer input or option
// has superseded it.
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

  // Inputs from this size on are formatted away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;

 protected:
  void Opening() override;
  QString SampleRequested() override;
  void Recompute() override;
  QString SaveFileName() const override;
  void TextReceived(const QString& text) override;

 private:
  QString IndentUnit() const;

  struct Options {
    QString indentUnit;
    bool minify = false;
    bool oneAttributePerLine = false;
    bool removeComments = false;
  };
  // Runs on any thread; with `tabWidth`, also makes the output ready for an
  // editor of that tab width.
  static Formatted Format(QString text, const Options& options, std::optional<qint64> tabWidth);

  // The text being handed to the input, while it is; the pass that follows
  // at once formats it instead of reading the same text back out of the
  // editor, which costs more than formatting on a large document.
  std::optional<QString> mHanded;
};
