/*
 * Carries input to the preview for the views derived from it. An edit restarts one delay timer,
 * whose end reaches Render through PauseEnded; a whole new input goes through SetInput, which
 * replaces the text and renders without the pause. The Place methods and SetUpInput are left to
 * the derived view and must come first, since both paths use the editor, viewer and status line
 * made there.
 */
#include "tools/preview/PreviewPairView.h"

#include "app/widgets/DelayTimer.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "tools/preview/PreviewEditor.h"
#include "tools/preview/PreviewViewer.h"

#include <QLabel>
#include <QTimer>

using namespace FormControls;

PreviewPairView::PreviewPairView(int renderDelay) : mRenderDelay(renderDelay) {
  setFocusPolicy(Qt::NoFocus);
  resize(744, 776);
  mLayout = new AnchorLayout(this, {744, 776});
}

AnchorLayout* PreviewPairView::PlaceCard() { return PlaceInputCard(mLayout, 40, true); }

void PreviewPairView::PlaceInputAndPreview(const QString& inputCaption) {
  InputLabel = Label("InputLabel", inputCaption, LabelColors::Panel, this);
  mLayout->Place(InputLabel, {12, 52, 300, 20}, Anchors::kLeftTop);
  PreviewLabel = Label("PreviewLabel", "Preview", LabelColors::Panel, this);
  mLayout->Place(PreviewLabel, {12, 378, 300, 20}, Anchors::kLeftTop);

  InputArea = PreviewEditor::Make("InputArea");
  mLayout->Place(InputArea, {12, 72, 720, 298}, Anchors::kLeftTopRight);
  InputArea->Events.TextChanged = [this] { InputArea_TextChanged(); };

  Viewer = new PreviewViewer();
  Viewer->setObjectName("Viewer");
  // Set before the first load, while there is no page to lose: turning scripts off later also ends
  // the page's renderer.
  Viewer->SetPageScriptsEnabled(false);
  // The layout sets the viewer's whole rectangle at every size; locked to
  // every edge in the design it gives way to the rows around it, so it asks
  // for no height of its own.
  mLayout->Place(Viewer, {12, 398, 720, 298}, Anchors::kAll);
  Guarded::Connect(Viewer, &PreviewViewer::DocumentComplete, this, [this] { Viewer_DocumentComplete(); });
  // PageLeft also comes when the renderer ends, not only when the page navigates away.
  Guarded::Connect(Viewer, &PreviewViewer::PageLeft, this, [this] { Viewer_PageLeft(); });
}

void PreviewPairView::PlaceStatus() {
  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  mLayout->Place(StatusLabel, {244, 714, 488, 20}, Anchors::kLeftRightBottom);
}

void PreviewPairView::SetUpInput(const QString& language) {
  PrimaryInput = InputArea;
  CodeEditors::Setup(InputArea, language, MonospaceFontName(), 13.0f, true, false);
  AcceptFileDrops(InputArea);
}

int PreviewPairView::ArrangeInput() {
  // The 180 is 72 above the editor, 28 for the gap and caption, and 80 below the viewer. At the
  // design height, (776 - 180) / 2 = 298 puts the caption at 378 and returns 398, the places given
  // in PlaceInputAndPreview.
  const int inputHeight = (height() - 180) / 2;
  const int labelTop = 72 + inputHeight + 8;
  mLayout->SetArranged(InputArea, {12, 72, width() - 24, inputHeight});
  mLayout->SetArranged(PreviewLabel, {12, labelTop, 300, 20});
  return labelTop + 20;
}

void PreviewPairView::InputArea_TextChanged() {
  // Each change starts the wait afresh, so a burst of typing renders once, after its last key.
  RestartDelayTimer(mRenderTimer, this, mRenderDelay, &PreviewPairView::RenderTimerFired);
  InputChanged();
}

void PreviewPairView::RenderTimerFired() { PauseEnded(); }

void PreviewPairView::SetInput(const QString& text) {
  InputArea->SetText(text);
  Render();
}

QString PreviewPairView::InputText() const { return CodeEditors::DocumentText(InputArea); }

void PreviewPairView::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }

// Clearing takes the same path as a file, so Render also has to cope with empty text.
void PreviewPairView::ClearRequested() { SetInput(QString()); }
void PreviewPairView::FileError(const QString& message) { SetStatus(message, true); }
void PreviewPairView::FileLoaded(const QString& text, const QString&) { SetInput(text); }
void PreviewPairView::TextReceived(const QString& text) { SetInput(text); }
