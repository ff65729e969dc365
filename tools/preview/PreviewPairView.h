#pragma once

#include "app/views/InputCardView.h"

class AnchorLayout;
class PreviewViewer;
class QLabel;
class QTimer;

namespace DerizeVizo {
class Editor;
}

// What the preview views share: a card of input buttons, the source editor
// above the viewer, each under its caption, and a status line, in a view
// designed at 744 x 776. New input (file, clipboard, sample, clear, text from
// the shell) renders at once; typing renders after a pause.
class PreviewPairView : public InputCardView {
 public:
  QLabel* InputLabel = nullptr;
  QLabel* PreviewLabel = nullptr;
  DerizeVizo::Editor* InputArea = nullptr;
  PreviewViewer* Viewer = nullptr;
  QLabel* StatusLabel = nullptr;

  // Null until the input first changes.
  QTimer* RenderTimer() const { return mRenderTimer; }

  // Shows the input in the viewer and its counts in the status.
  virtual void Render() = 0;

 protected:
  // `renderDelay`: milliseconds after the last change of the input.
  explicit PreviewPairView(int renderDelay);

  // Card1 across the top (736 x 40) with Open File..., Clipboard, Sample and
  // Clear; returns the card's own layout for the view's other controls.
  AnchorLayout* PlaceCard();
  // The captions, the input editor and the viewer, whose page runs no script
  // until the view allows it.
  void PlaceInputAndPreview(const QString& inputCaption);
  // The status line right of the bottom buttons.
  void PlaceStatus();
  // At opening: the input becomes the primary input with its language and
  // the monospace font, and takes dropped files.
  void SetUpInput(const QString& language);
  // Gives the input half of the height the two share and moves the preview
  // caption under it; answers the top of the viewer. What the view's layout
  // sets is kept for the view's current size only (AnchorLayout::SetArranged):
  // the view's minimum size comes from its design, never from the height it
  // was last given, or the window would never be let shrink back.
  int ArrangeInput();

  // New input as a whole: a file, the clipboard, a sample, Clear, text
  // from the shell.
  virtual void SetInput(const QString& text);
  // The input editor's text as the document it stands for
  // (CodeEditors::DocumentText).
  QString InputText() const;
  void SetStatus(const QString& text, bool isError);

  // Called at every change of the input, as the pause starts again.
  virtual void InputChanged() {}
  // The pause after typing has ended: renders.
  virtual void PauseEnded() { Render(); }

  virtual void Viewer_DocumentComplete() = 0;
  virtual void Viewer_PageLeft() = 0;

  void ClearRequested() override;
  void FileError(const QString& message) override;
  void FileLoaded(const QString& text, const QString& path) override;
  void TextReceived(const QString& text) override;

  AnchorLayout* mLayout = nullptr;

 private:
  void InputArea_TextChanged();
  void RenderTimerFired();

  const int mRenderDelay;
  QTimer* mRenderTimer = nullptr;
};
