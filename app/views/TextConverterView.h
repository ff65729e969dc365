#pragma once

#include "app/views/ToolView.h"

#include <QRect>

#include <functional>

class AnchorLayout;
class LatestWork;
class PlainEditorLoad;
class QComboBox;
class QLabel;
class QPushButton;
class RoundedCard;
class SegmentedButton;

namespace DerizeVizo {
class Editor;
class PreparedText;
}  // namespace DerizeVizo

// The shape the two-way text converters share: a card with the input
// buttons, a two-way ModeMenu and a StyleMenu; plain editors for the input
// above and the result below (they lay out only what is in sight, so a line
// of megabytes shows at once); Copy, "Use as input" and a status line.
// The designed size is 744 x 776. The result follows every change of the
// input, of the mode and of the view's own choices. An input of
// BackgroundFrom UTF-16 units or more is converted on a worker thread, and
// made ready for the input area on another: its output and counts show when
// the conversion is done, unless a newer input or choice has superseded it.
class TextConverterView : public ToolView {
  Q_OBJECT

 public:
  RoundedCard* Card1() const { return mCard1; }
  QPushButton* SelectFileButton() const { return mSelectFileButton; }
  QPushButton* ClipboardButton() const { return mClipboardButton; }
  QPushButton* SampleButton() const { return mSampleButton; }
  QPushButton* ClearButton() const { return mClearButton; }
  SegmentedButton* ModeMenu() const { return mModeMenu; }
  QComboBox* StyleMenu() const { return mStyleMenu; }
  QLabel* InputLabel() const { return mInputLabel; }
  DerizeVizo::Editor* InputArea() const { return mInputArea; }
  QLabel* OutputLabel() const { return mOutputLabel; }
  DerizeVizo::Editor* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QPushButton* SwapButton() const { return mSwapButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  void SelectFileButton_Pressed();
  void ClipboardButton_Pressed();
  void SampleButton_Pressed();
  void ClearButton_Pressed();
  void ModeMenu_Pressed();
  void InputArea_TextChanged();
  void CopyButton_Pressed();
  void SwapButton_Pressed();

  // Inputs from this size on are converted away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;

 protected:
  // Builds the form: the mode's two segments (`forward` selected) in
  // `modeWidth`, the style menu at `styleRect`, both in view coordinates.
  // The view then adds its own controls, connects StyleMenu, and sets the
  // tab order.
  TextConverterView(QWidget* parent, const QString& forward, const QString& backward, int modeWidth, QRect styleRect);

  // At opening: the input becomes the primary input and takes dropped
  // files; both areas get the monospace font.
  void SetUpAreas();
  // What a view's conversion makes of the input. It holds copies of the
  // choices it reads, taken when it is made, and touches no widget, so it
  // runs on any thread.
  using Conversion = std::function<QString(const QString& input)>;
  // Converts the input and shows the output and the counts of both texts:
  // at once, or for a big input on the worker thread.
  void ShowConversion(Conversion conversion);
  void SetStatus(const QString& text, bool isError);
  // Replaces the input without converting; the caller converts.
  void SetInput(const QString& text);
  // The input as a conversion reads it: while a big text is on its way into
  // the input area, that text.
  QString InputText() const;

  // Fills OutputArea and the status from the input and the choices.
  virtual void Convert() = 0;
  // Shows the choices that apply to the mode.
  virtual void UpdateControls() {}

  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;

  AnchorLayout* mLayout;
  RoundedCard* mCard1;
  QPushButton* mSelectFileButton;
  QPushButton* mClipboardButton;
  QPushButton* mSampleButton;
  QPushButton* mClearButton;
  SegmentedButton* mModeMenu;
  QComboBox* mStyleMenu;
  QLabel* mInputLabel;
  DerizeVizo::Editor* mInputArea;
  QLabel* mOutputLabel;
  DerizeVizo::Editor* mOutputArea;
  QPushButton* mCopyButton;
  QPushButton* mSwapButton;
  QLabel* mStatusLabel;
  // While SetInput replaces the input: its change event converts nothing.
  bool mSettingInput = false;

 private:
  // Shows an output and the counts; `ready`, when given, is the output made
  // ready for the output area.
  void ShowResult(const QString& output, const QString& status, DerizeVizo::PreparedText* ready = nullptr);

  // Every conversion supersedes the one still working here.
  LatestWork* mWork;
  // A big input on its way into the input area.
  PlainEditorLoad* mInputLoad;
};
