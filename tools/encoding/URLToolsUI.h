#pragma once

#include "app/views/InputCardView.h"

#include <QString>

#include <optional>

class LatestWork;
class QCheckBox;
class QLabel;
class QPushButton;
class RoundedCard;
class SegmentedButton;

namespace DerizeVizo {
class Editor;
class PreparedText;
}  // namespace DerizeVizo

// URL Tools: percent-encodes or decodes the input, or takes a URL apart,
// recomputing the output on every change of the input or of a control.
// Both texts live in plain editors, which lay out only what is in sight: an
// encoding is up to nine times as long as its input, often on one line.
// An input of BackgroundFrom UTF-16 units or more is converted on a worker
// thread, its output made ready for the output area there too: the output
// and status show when it is done, unless a newer input or option has
// superseded it. Until then the area keeps what it showed.
class URLToolsUI : public InputCardView {
  Q_OBJECT

 public:
  explicit URLToolsUI(QWidget* parent = nullptr);

  SegmentedButton* ModeMenu() const { return mModeMenu; }
  SegmentedButton* ScopeMenu() const { return mScopeMenu; }
  QCheckBox* PlusCheck() const { return mPlusCheck; }
  QLabel* InputLabel() const { return mInputLabel; }
  DerizeVizo::Editor* InputArea() const { return mInputArea; }
  QLabel* OutputLabel() const { return mOutputLabel; }
  DerizeVizo::Editor* OutputArea() const { return mOutputArea; }
  QPushButton* CopyButton() const { return mCopyButton; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  // Inputs from this size on are converted away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(64) * 1024;

  void ModeMenu_Pressed(int index);
  void ScopeMenu_Pressed(int index);
  void PlusCheck_ValueChanged();
  void InputArea_TextChanged();
  void CopyButton_Pressed();

 protected:
  void ClearRequested() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;

 private:
  // What a conversion shows.
  struct Conversion {
    QString output;
    QString status;
    bool error = false;
  };
  // The input and the controls' choices, as a conversion reads them.
  struct Request {
    QString text;
    int mode = 0;
    bool fullURL = false;
    bool plusAsSpace = false;
  };

  void Opening() override;
  void Convert();
  // Runs on any thread: it only reads its request. With `tabWidth` the
  // output goes into `ready` instead, made ready for the output area (an
  // encoding written straight into its store, with no string made).
  static Conversion Converted(const Request& request, std::optional<qint64> tabWidth,
                              std::optional<DerizeVizo::PreparedText>& ready);
  void Show(Conversion& conversion, DerizeVizo::PreparedText* ready);
  void SetStatus(const QString& text, bool isError);
  // Replaces the input without converting; the caller converts.
  void SetInput(const QString& text);

  SegmentedButton* mModeMenu;
  SegmentedButton* mScopeMenu;
  QCheckBox* mPlusCheck;
  QLabel* mInputLabel;
  DerizeVizo::Editor* mInputArea;
  QLabel* mOutputLabel;
  DerizeVizo::Editor* mOutputArea;
  QPushButton* mCopyButton;
  QLabel* mStatusLabel;
  LatestWork* mWork;
  // While SetInput replaces the input: its change event converts nothing.
  bool mSettingInput = false;
};
