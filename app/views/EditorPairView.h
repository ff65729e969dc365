#pragma once

#include "app/views/InputCardView.h"
#include "editor/model/PreparedText.h"

#include <optional>

class AnchorLayout;
class LatestWork;
class PlainEditorLoad;
class QLabel;
class QPushButton;
class QTimer;

namespace DerizeVizo {
class Editor;
}

// The shape the formatters and converters share: a card of input buttons and
// options, a code editor for the input above a read-only one for the result,
// Copy and Save under them and one status line. The designed size is
// 744 x 776. New input (file, clipboard, sample, clear, text from the shell)
// recomputes the result at once; typing recomputes it after a pause. A big
// new input is made ready for the input editor on a worker thread, while the
// view computes its result from the text on its way in.
//
// A view builds its form with the Place... calls below, in its constructor,
// and sets its editors up with SetUpEditors when it opens.
class EditorPairView : public InputCardView {
  Q_OBJECT
 public:
  // Pause after the last change of the input before the result is recomputed.
  static constexpr int kRecomputeDelay = 300;  // milliseconds

  QLabel* InputLabel = nullptr;
  DerizeVizo::Editor* InputArea = nullptr;
  QLabel* OutputLabel = nullptr;
  DerizeVizo::Editor* OutputArea = nullptr;
  QPushButton* CopyButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QLabel* StatusLabel = nullptr;
  // Made on the first change of the input, then kept.
  QTimer* mTimer = nullptr;
  // Where a view computes the result of a big input away from the
  // user-interface thread; any change of the input supersedes what runs.
  LatestWork* mWork = nullptr;
  // New input from this size on is put into the input editor from a worker.
  qsizetype LoadInBackgroundFrom = qsizetype(256) * 1024;

  void InputArea_TextChanged();
  void CopyButton_Pressed();
  void SaveButton_Pressed();

 protected:
  EditorPairView();

  // Card1 across the top (736 x 76 at 4, 4) with Open File... (when
  // `canOpenFiles`), Clipboard, Sample and Clear in a row at its top left.
  // Returns the card's own layout, for the view's options in its second row.
  AnchorLayout* PlaceCard(bool canOpenFiles);
  // The input editor from y 108, `inputHeight` high, and the result editor
  // from `outputTop` to the bottom row, each under its caption, both as wide
  // as the view.
  void PlaceEditors(const QString& inputCaption, int inputHeight, const QString& outputCaption, int outputTop);
  // Copy and Save... at the bottom left.
  void PlaceCopyAndSave();
  // The status line on the bottom row from `left` to the right edge.
  void PlaceStatus(int left);
  // At opening: the input becomes the primary input; both editors get the
  // monospace font and their languages, the input a gutter when
  // `inputGutter`. Files dropped on the input load when the view opens files.
  void SetUpEditors(const QString& inputLanguage, const QString& outputLanguage, bool inputGutter = true);
  // The settings some forms give both editors, which the set-up at opening
  // leaves alone: suggestions keep the letter case typed, 5 blank pixels
  // before the text, tab stops every column, a thin caret.
  void UseNarrowEditorSettings();

  // Fills OutputArea and the status from the input and the options.
  virtual void Recompute() = 0;
  // Recompute for input set from code: at once, and only once (the change
  // of the input would run it again after the typing pause).
  void RecomputeNow();
  // The name Save... suggests for the result.
  virtual QString SaveFileName() const = 0;

  void SetStatus(const QString& text, bool isError);

  // What a formatting pass shows: the output and the status, in the error
  // colour when `isError`.
  struct Formatted {
    QString output;  // empty when `ready` took it
    QString status;
    bool isError = false;
    // The output made ready for the editor, when formatted in the background.
    std::optional<DerizeVizo::PreparedText> ready;
  };
  void ShowFormatted(Formatted& formatted);
  // The editors' texts as the documents they stand for
  // (CodeEditors::DocumentText): what Recompute reads and Copy and Save
  // pass on.
  QString InputText() const;
  QString OutputText() const;

  // Replaces the input without recomputing: a text of LoadInBackgroundFrom
  // UTF-16 units or more reaches the editor from a worker thread, and until
  // then InputText reads it and the editor takes no typing.
  void SetInputText(const QString& text);

  // Replace the input and recompute.
  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  void TextReceived(const QString& text) override;

  // Leaving the view (another tool is chosen) cancels the result being
  // made and the typing pause; coming back makes it again.
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

  AnchorLayout* mLayout = nullptr;

 private:
  void RecomputeTimerFired();

  bool mRecomputeWhenShown = false;
  // A big input on its way into the input editor.
  PlainEditorLoad* mInputLoad = nullptr;
  // While that input is put in: its change is no edit to wait for.
  bool mSettingInput = false;
};
