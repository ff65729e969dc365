#pragma once

#include "app/views/EditorPairView.h"

class QComboBox;

// The cURL to Code view: a command above, the same request as code below in
// the chosen language. Choices rewrite at once; typing rewrites 300 ms after
// the last change. A command of BackgroundFrom UTF-16 units or more (a few
// hundred thousand headers) is read and written on a worker thread: its code
// and status show when it is done, unless a newer command or language has
// superseded it.
class CurlToCodeUI : public EditorPairView {
  Q_OBJECT
 public:
  CurlToCodeUI();

  QPushButton* RestButton;
  QLabel* LanguageLabel;
  QComboBox* LanguageMenu;

  // Commands from this size on are converted away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;

  static QString FileNameFor(qint64 index);

  void RestButton_Pressed();
  void LanguageMenu_SelectionChanged();

 protected:
  void Opening() override;
  QString SampleRequested() override;
  void Recompute() override;
  QString SaveFileName() const override;
  void TextReceived(const QString& text) override;

 private:
  // What a conversion shows: the formatted result, and whether its status
  // names what the code does not carry (in the warning colour).
  struct Converted {
    Formatted formatted;
    bool warning = false;
  };
  void RecomputeText(const QString& text);
  // Runs on any thread. With `tabWidth` the code is made ready for the
  // output area there too.
  static Converted Convert(const QString& text, qint64 language, std::optional<qint64> tabWidth);
  void Show(Converted& converted);
};
