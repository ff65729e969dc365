#pragma once

#include "app/views/InputCardView.h"

class LatestWork;
class PlainEditorLoad;
class QComboBox;
class QLabel;
class QPushButton;

namespace DerizeVizo {
class Editor;
class PreparedText;
}  // namespace DerizeVizo

// String Case Converter: converts every line of the input to the chosen
// case style as the user types; the style is kept in the settings. Both
// texts live in plain editors, which lay out only what is in sight, so a
// dropped 50 MB file and its conversion show at once. An input of
// BackgroundFrom UTF-16 units or more is converted on a worker thread, and
// made ready for the input area on another: its output and status show when
// the conversion is done, unless a newer input or style has superseded it.
class CaseConverterUI : public InputCardView {
  Q_OBJECT

 public:
  explicit CaseConverterUI(QWidget* parent = nullptr);

  QLabel* InputLabel() const { return mInputLabel; }
  DerizeVizo::Editor* InputArea() const { return mInputArea; }
  QLabel* StyleLabel() const { return mStyleLabel; }
  QComboBox* StyleMenu() const { return mStyleMenu; }
  DerizeVizo::Editor* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  void InputArea_TextChanged();
  void StyleMenu_SelectionChanged();
  void CopyButton_Pressed();

  // Inputs from this size on are converted away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;

 protected:
  void Opening() override;
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  void Convert();
  // Convert with the input's text, when the caller has it at hand.
  void ConvertText(const QString& input);
  // Shows a conversion; `ready`, when given, is its output made ready for
  // the output area.
  void Show(const QString& output, bool blank, DerizeVizo::PreparedText* ready = nullptr);
  void SetStatus(const QString& text, bool isError);
  // Replaces the input without its change converting too: the caller
  // converts once.
  void SetInput(const QString& text);

  QLabel* mInputLabel;
  DerizeVizo::Editor* mInputArea;
  QLabel* mStyleLabel;
  QComboBox* mStyleMenu;
  DerizeVizo::Editor* mOutputArea;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
  bool mSettingInput = false;
  // Every conversion supersedes the one still working here.
  LatestWork* mWork;
  // A big input on its way into the input area.
  PlainEditorLoad* mInputLoad;
};
