#pragma once

#include "app/views/EditorPairView.h"

#include <optional>

class QComboBox;
class SegmentedButton;

// The SQL Formatter view: SQL above, the formatted or minified SQL below,
// one status line. New input and choice changes reformat at once; every
// change of the input also reformats 300 ms after the last one. An input of
// BackgroundFrom UTF-16 units or more is formatted on a worker thread: the
// status says so until the result shows, unless a newer input or choice has
// superseded it.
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

  // Inputs from this size on are formatted away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;

 protected:
  void Opening() override;
  QString SampleRequested() override;
  void Recompute() override;
  void TextReceived(const QString& text) override;
  QString SaveFileName() const override;

 private:
  QString IndentUnit() const;
  // Formats `text`, the input editor's document.
  void RecomputeText(QString text);

  struct Options {
    bool minify = false;
    QString indentUnit;
    qint64 caseChoice = 0;
  };
  // Runs on any thread; with `tabWidth`, also makes the output ready for an
  // editor of that tab width.
  static Formatted Format(QString text, const Options& options, std::optional<qint64> tabWidth);
};
