#include "tools/preview/MarkdownUI.h"

#include "app/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "markdown/model/MKException.h"
#include "markdown/render/ToHTML.h"
#include "tools/preview/MarkdownPage.h"
#include "tools/preview/PreviewCounts.h"
#include "tools/preview/PreviewEditor.h"
#include "tools/preview/PreviewSamples.h"
#include "tools/preview/PreviewViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace FormControls;

namespace {

constexpr int kRenderDelay = 250;  // milliseconds after the last change

}  // namespace

MarkdownUI::MarkdownUI() {
  setFocusPolicy(Qt::NoFocus);
  resize(744, 776);
  mLayout = new AnchorLayout(this, {744, 776});

  Card1 = Card("Card1", this);
  mLayout->Place(Card1, {4, 4, 736, 40}, Anchors::kLeftTopRight);
  auto* card = new AnchorLayout(Card1, {736, 40});
  SelectFileButton =
      ActionButton("SelectFileButton", "Open File\u2026", this, &MarkdownUI::SelectFileButton_Pressed, Card1);
  card->Place(SelectFileButton, {8, 8, 100, 20}, Anchors::kLeftTop);
  ClipboardButton = ActionButton("ClipboardButton", "Clipboard", this, &MarkdownUI::ClipboardButton_Pressed, Card1);
  card->Place(ClipboardButton, {116, 8, 90, 20}, Anchors::kLeftTop);
  SampleButton = ActionButton("SampleButton", "Sample", this, &MarkdownUI::SampleButton_Pressed, Card1);
  card->Place(SampleButton, {214, 8, 80, 20}, Anchors::kLeftTop);
  ClearButton = ActionButton("ClearButton", "Clear", this, &MarkdownUI::ClearButton_Pressed, Card1);
  card->Place(ClearButton, {302, 8, 70, 20}, Anchors::kLeftTop);

  InputLabel = Label("InputLabel", "Markdown", LabelColors::Panel, this);
  mLayout->Place(InputLabel, {12, 52, 300, 20}, Anchors::kLeftTop);
  PreviewLabel = Label("PreviewLabel", "Preview", LabelColors::Panel, this);
  mLayout->Place(PreviewLabel, {12, 378, 300, 20}, Anchors::kLeftTop);

  InputArea = PreviewEditor::Make("InputArea");
  mLayout->Place(InputArea, {12, 72, 720, 298}, Anchors::kLeftTopRight);
  InputArea->Events.TextChanged = [this] { InputArea_TextChanged(); };

  Viewer = new PreviewViewer();
  Viewer->setObjectName("Viewer");
  // The page runs no script of its own; the update script runs in the
  // viewer's world.
  Viewer->SetPageScriptsEnabled(false);
  mLayout->Place(Viewer, {12, 398, 720, 298}, Anchors::kLeftTopRight);
  Guarded::Connect(Viewer, &PreviewViewer::DocumentComplete, this, &MarkdownUI::Viewer_DocumentComplete);
  Guarded::Connect(Viewer, &PreviewViewer::PageLeft, this, &MarkdownUI::Viewer_PageLeft);

  CopyButton = ActionButton("CopyButton", "Copy HTML", this, &MarkdownUI::CopyButton_Pressed, this);
  mLayout->Place(CopyButton, {12, 712, 100, 20}, Anchors::kLeftBottom);
  SaveButton = ActionButton("SaveButton", "Save HTML\u2026", this, &MarkdownUI::SaveButton_Pressed, this);
  mLayout->Place(SaveButton, {120, 712, 110, 20}, Anchors::kLeftBottom);
  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  mLayout->Place(StatusLabel, {244, 714, 488, 20}, Anchors::kLeftRightBottom);

  TabOrder({SelectFileButton, ClipboardButton, ClearButton, SampleButton, InputArea, CopyButton, SaveButton, Viewer});
}

void MarkdownUI::Opening() {
  PrimaryInput = InputArea;
  CodeEditors::Setup(InputArea, QStringLiteral("markdown"), MonospaceFontName(), 13.0f, true, false);
  AcceptFileDrops(InputArea);
  Render();
}

void MarkdownUI::Arrange() {
  const int h = height();
  const int e = (h - 180) / 2;
  const int labelTop = 72 + e + 8;
  const int viewerTop = labelTop + 20;
  mLayout->Move(InputArea, {12, 72, mLayout->DesignRect(InputArea).width(), e});
  mLayout->Move(PreviewLabel, {12, labelTop, 300, 20});
  mLayout->Move(Viewer, {12, viewerTop, mLayout->DesignRect(Viewer).width(), (h - 80) - viewerTop});
}

void MarkdownUI::SelectFileButton_Pressed() { OpenTextFile(); }
void MarkdownUI::ClipboardButton_Pressed() { PasteInput(); }
void MarkdownUI::SampleButton_Pressed() { LoadSample(); }
void MarkdownUI::ClearButton_Pressed() { ClearInput(); }

void MarkdownUI::InputArea_TextChanged() {
  if (mRenderTimer == nullptr) {
    mRenderTimer = new QTimer(this);
    mRenderTimer->setSingleShot(true);
    mRenderTimer->setInterval(kRenderDelay);
    Guarded::Connect(mRenderTimer, &QTimer::timeout, this, &MarkdownUI::RenderTimerFired);
  }
  mRenderTimer->start();  // restarts a pending countdown
}

void MarkdownUI::RenderTimerFired() { Render(); }

void MarkdownUI::Render() {
  const QString text = InputArea->Text();
  QString html;
  try {
    html = DuvavozeZiz::ToHTML(text);
  } catch (const DuvavozeZiz::MKException& e) {
    SetStatus("Could not render this Markdown: " + e.Message(), true);
    return;
  }
  mHTML = html;
  if (mPageReady) {
    if (mUpdateInFlight)
      mUpdateWaiting = true;
    else
      SendUpdate();
  } else {
    Viewer->LoadHTML(MarkdownPage::PageHTML(mHTML));
  }
  SetStatus(PreviewCounts::MarkdownStatus(text), false);
}

void MarkdownUI::SendUpdate() {
  mUpdateInFlight = true;
  mUpdateWaiting = false;
  Viewer->RunScript(MarkdownPage::LiveUpdateScript(mHTML));
  // The page runs scripts in the order they come, so the answer to one
  // sent after the update comes once the page has run the update and the
  // work it queued before this script.
  const std::weak_ptr<int> alive = mAlive;
  const quint64 page = mPageSerial;
  Viewer->RunScript(QStringLiteral("0"), [this, alive, page](const QVariant&) {
    if (alive.expired() || page != mPageSerial) return;
    mUpdateInFlight = false;
    if (mUpdateWaiting && mPageReady) SendUpdate();
  });
}

void MarkdownUI::Viewer_DocumentComplete() { mPageReady = true; }

void MarkdownUI::Viewer_PageLeft() {
  mPageReady = false;
  // The page with the update in flight is gone; the next rendering loads
  // the page anew with the latest fragment.
  ++mPageSerial;
  mUpdateInFlight = false;
  mUpdateWaiting = false;
}

void MarkdownUI::CopyButton_Pressed() { QApplication::clipboard()->setText(mHTML); }

void MarkdownUI::SaveButton_Pressed() {
  if (mHTML.isEmpty()) return;
  SaveTextFile(MarkdownPage::PageHTML(mHTML), QStringLiteral("preview.html"));
}

void MarkdownUI::SetInput(const QString& text) {
  InputArea->SetText(text);
  Render();
}

void MarkdownUI::ClearRequested() { SetInput(QString()); }
void MarkdownUI::FileError(const QString& message) { SetStatus(message, true); }
void MarkdownUI::FileLoaded(const QString& text, const QString&) { SetInput(text); }
QString MarkdownUI::SampleRequested() { return PreviewSamples::Markdown(); }
void MarkdownUI::TextReceived(const QString& text) { SetInput(text); }

void MarkdownUI::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }
