/*
 * Keeps a read-only result editor in step with an input editor. Typing cancels running work and
 * restarts a delay that ends in Recompute, while text set from code goes through SetInputText and
 * then RecomputeNow, which stops that delay. A long text stays with mInputLoad until the editor
 * has it, and InputText reads it from there, so a recompute need not wait. Hiding the view drops
 * unfinished work and leaves a flag that showEvent turns into one recompute. PlaceEditors must
 * come before SetUpEditors and any change of input, because it creates the editors, mWork and
 * mInputLoad.
 */
#include "app/views/EditorPairView.h"

#include "app/widgets/DelayTimer.h"
#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/PlainEditorLoad.h"
#include "base/LineEnds.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "editor/model/PreparedText.h"

#include <QApplication>
#include <QClipboard>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace FormControls;

namespace {

constexpr int kWidth = 744;
constexpr int kHeight = 776;
constexpr int kBottomRow = 712;

}  // namespace

EditorPairView::EditorPairView() {
  setFocusPolicy(Qt::NoFocus);
  resize(kWidth, kHeight);
  mLayout = new AnchorLayout(this, {kWidth, kHeight});
}

AnchorLayout* EditorPairView::PlaceCard(bool canOpenFiles) { return PlaceInputCard(mLayout, 76, canOpenFiles); }

void EditorPairView::PlaceEditors(const QString& inputCaption, int inputHeight, const QString& outputCaption,
                                  int outputTop) {
  // The card ends at y 80 (4 + 76) and the caption covers 88 to 108, so the input editor starts
  // directly under its caption.
  constexpr int inputTop = 108;
  InputLabel = Label("InputLabel", inputCaption, LabelColors::Panel, this);
  mLayout->Place(InputLabel, {12, inputTop - 20, 300, 20}, Anchors::kLeftTop);
  InputArea = new DerizeVizo::Editor(this);
  InputArea->setObjectName("InputArea");
  mLayout->Place(InputArea, {12, inputTop, 720, inputHeight}, Anchors::kLeftTopRight);

  OutputLabel = Label("OutputLabel", outputCaption, LabelColors::Panel, this);
  mLayout->Place(OutputLabel, {12, outputTop - 20, 300, 20}, Anchors::kLeftTop);
  OutputArea = new DerizeVizo::Editor(this);
  OutputArea->setObjectName("OutputArea");
  OutputArea->SetReadOnly(true);
  // The height leaves 16 pixels above the bottom row: with outputTop 400 it is 712 - 16 - 400 =
  // 296, and the editor ends at 696.
  mLayout->Place(OutputArea, {12, outputTop, 720, kBottomRow - 16 - outputTop}, Anchors::kAll);

  mWork = new LatestWork(this);
  mInputLoad = new PlainEditorLoad(InputArea);
  // The editor runs its event handlers under its own guard.
  InputArea->Events.TextChanged = [this] {
    // Without this test, a background load reaching the editor would cancel the work already
    // running for the same text and compute it again after the pause.
    if (!mSettingInput) InputArea_TextChanged();
  };
}

void EditorPairView::PlaceCopyAndSave() {
  CopyButton = ActionButton("CopyButton", "Copy", this, &EditorPairView::CopyButton_Pressed);
  mLayout->Place(CopyButton, {12, kBottomRow, 80, 20}, Anchors::kLeftBottom);
  SaveButton = ActionButton("SaveButton", "Save\u2026", this, &EditorPairView::SaveButton_Pressed);
  mLayout->Place(SaveButton, {100, kBottomRow, 80, 20}, Anchors::kLeftBottom);
}

void EditorPairView::PlaceStatus(int left) {
  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  // The right edge stays at x 732, in line with the editors (12 + 720): a left of 262 gives a
  // width of 470.
  mLayout->Place(StatusLabel, {left, kBottomRow + 2, 732 - left, 20}, Anchors::kLeftRightBottom);
}

void EditorPairView::SetUpEditors(const QString& inputLanguage, const QString& outputLanguage, bool inputGutter) {
  PrimaryInput = InputArea;
  const QString font = MonospaceFontName();
  CodeEditors::Setup(InputArea, inputLanguage, font, 13, true, inputGutter);
  CodeEditors::Setup(OutputArea, outputLanguage, font, 13, false, true);
  // The button exists only if PlaceCard was told that the view opens files, so the card has to be
  // placed before this runs.
  if (SelectFileButton != nullptr) AcceptFileDrops(InputArea);
}

void EditorPairView::UseNarrowEditorSettings() {
  for (DerizeVizo::Editor* editor : {InputArea, OutputArea}) {
    editor->AutocompleteAppliesStandardCase = false;
    editor->SetLeftMarginOffset(5);
    editor->SetTabWidth(0);  // raised to the editor's least, 1
    editor->SetThickInsertionPoint(false);
  }
}

void EditorPairView::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }

void EditorPairView::InputArea_TextChanged() {
  // What still runs was started for the text before this change; cancelling now keeps its result
  // from appearing during the pause.
  mWork->Cancel();
  RestartDelayTimer(mTimer, this, kRecomputeDelay, &EditorPairView::RecomputeTimerFired);
}

void EditorPairView::RecomputeTimerFired() { Recompute(); }

void EditorPairView::CopyButton_Pressed() {
  QApplication::clipboard()->setText(OutputText());
  SetStatus("Copied.", false);
}

void EditorPairView::SaveButton_Pressed() {
  const QString output = OutputText();
  if (output.isEmpty()) return;
  SaveTextFile(output, SaveFileName());
}

QString EditorPairView::InputText() const {
  // The pending text has not been through the editor, so it is turned into a document here rather
  // than by DocumentText, which would read the editor's older content.
  if (mInputLoad != nullptr && mInputLoad->Pending()) return LineEnds::EditorDocument(mInputLoad->PendingText());
  return CodeEditors::DocumentText(InputArea);
}

void EditorPairView::SetInputText(const QString& text) {
  if (text.size() >= LoadInBackgroundFrom) {
    mInputLoad->Start(text, [this](DerizeVizo::PreparedText& ready) {
      // The view has computed its result from this very text already.
      mSettingInput = true;
      InputArea->SetText(std::move(ready));
      mSettingInput = false;
    });
    return;
  }
  // A long text may still be on its way from an earlier call; left running, it would replace this
  // newer, shorter one when it arrived.
  mInputLoad->Cancel();
  InputArea->SetText(text);
}

QString EditorPairView::OutputText() const { return CodeEditors::DocumentText(OutputArea); }

void EditorPairView::ClearRequested() {
  SetInputText(QString());
  RecomputeNow();
}

void EditorPairView::FileError(const QString& message) { SetStatus(message, true); }

void EditorPairView::FileLoaded(const QString& text, const QString&) { TextReceived(text); }

void EditorPairView::TextReceived(const QString& text) {
  SetInputText(text);
  RecomputeNow();
}

void EditorPairView::RecomputeNow() {
  // Setting the input started the typing pause; the result is computed now,
  // so a second run when the pause ends would only repeat it.
  if (mTimer != nullptr) mTimer->stop();
  Recompute();
}

void EditorPairView::hideEvent(QHideEvent* event) {
  InputCardView::hideEvent(event);
  // A minimised window hides its views too, but the user has not moved on.
  if (event->spontaneous()) return;
  // The input on its way in is put in place now: the view left holds no
  // work running for it.
  if (mInputLoad != nullptr && mInputLoad->Pending()) {
    // Read before Cancel, while the load still holds the text.
    const QString text = mInputLoad->PendingText();
    mInputLoad->Cancel();
    mSettingInput = true;
    InputArea->SetText(text);
    mSettingInput = false;
  }
  // A recompute is owed only if the pause was running or work was unfinished. Otherwise the result
  // already matches the input and the view comes back unchanged. The timer's state has to be read
  // before it is stopped below.
  const bool typing = mTimer != nullptr && mTimer->isActive();
  if (!typing && (mWork == nullptr || !mWork->Busy())) return;
  if (mTimer != nullptr) mTimer->stop();
  if (mWork != nullptr) mWork->Cancel();
  mRecomputeWhenShown = true;
}

void EditorPairView::showEvent(QShowEvent* event) {
  InputCardView::showEvent(event);
  // A window restored from minimising finds the flag unset, because hideEvent returned before
  // reaching it, and keeps its result.
  if (!mRecomputeWhenShown) return;
  mRecomputeWhenShown = false;
  Recompute();
}

void EditorPairView::ShowFormatted(Formatted& formatted) {
  // The text comes from `ready` when the formatting prepared it, in which case `output` is empty;
  // a null pointer makes the editor take `output`.
  OutputArea->SetText(formatted.ready ? &*formatted.ready : nullptr, formatted.output);
  // A new result shows from its first line and column, wherever the last
  // one was scrolled to.
  OutputArea->SetScrollPosition(0);
  OutputArea->SetScrollPositionX(0);
  SetStatus(formatted.status, formatted.isError);
}
