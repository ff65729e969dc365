#pragma once

#include "app/ToolView.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class RoundedCard;

namespace DerizeVizo {
class Editor;
}

// The cURL to Code view: a command above, the same request as code below in
// the chosen language. Choices rewrite at once; typing rewrites 300 ms after
// the last change.
class CurlToCodeUI : public ToolView {
  Q_OBJECT
 public:
  CurlToCodeUI();

  RoundedCard* Card1;
  QPushButton* ClipboardButton;
  QPushButton* SampleButton;
  QPushButton* ClearButton;
  QPushButton* RestButton;
  QLabel* LanguageLabel;
  QComboBox* LanguageMenu;
  QLabel* InputLabel;
  DerizeVizo::Editor* InputArea;
  QLabel* OutputLabel;
  DerizeVizo::Editor* OutputArea;
  QPushButton* CopyButton;
  QPushButton* SaveButton;
  QLabel* StatusLabel;
  // Made on the first change of the input, then kept.
  QTimer* mTimer = nullptr;

  static QString FileNameFor(qint64 index);

  void ClipboardButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void RestButton_Pressed();
  void LanguageMenu_SelectionChanged();
  void InputArea_TextChanged();
  void CopyButton_Pressed();
  void SaveButton_Pressed();

 protected:
  void Opening() override;
  void ClearRequested() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void Generate();
  void GenerateTimerFired();
  void SetStatus(const QString& text, bool isError);
};
