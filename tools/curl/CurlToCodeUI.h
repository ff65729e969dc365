#pragma once

#include "app/views/EditorPairView.h"

class QComboBox;

// The cURL to Code view: a command above, the same request as code below in
// the chosen language. Choices rewrite at once; typing rewrites 300 ms after
// the last change.
class CurlToCodeUI : public EditorPairView {
  Q_OBJECT
 public:
  CurlToCodeUI();

  QPushButton* RestButton;
  QLabel* LanguageLabel;
  QComboBox* LanguageMenu;

  static QString FileNameFor(qint64 index);

  void RestButton_Pressed();
  void LanguageMenu_SelectionChanged();

 protected:
  void Opening() override;
  QString SampleRequested() override;
  void Recompute() override;
  QString SaveFileName() const override;
};
