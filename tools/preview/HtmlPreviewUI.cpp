#include "tools/preview/HtmlPreviewUI.h"

#include "app/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "tools/preview/HtmlPageSource.h"
#include "tools/preview/LineEnds.h"
#include "tools/preview/PreviewCounts.h"
#include "tools/preview/PreviewEditor.h"
#include "tools/preview/PreviewSamples.h"
#include "tools/preview/PreviewViewer.h"
#include "tools/preview/PrivateTempFolder.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace FormControls;

namespace {

constexpr int kRenderDelay = 400;  // milliseconds after the last change

}  // namespace

HtmlPreviewUI::HtmlPreviewUI() {
  setFocusPolicy(Qt::NoFocus);
  resize(744, 776);
  mLayout = new AnchorLayout(this, {744, 776});

  Card1 = Card("Card1", this);
  mLayout->Place(Card1, {4, 4, 736, 40}, Anchors::kLeftTopRight);
  // Controls on the card are placed in the card's own coordinates.
  auto* card = new AnchorLayout(Card1, {736, 40});
  SelectFileButton =
      ActionButton("SelectFileButton", "Open File\u2026", this, &HtmlPreviewUI::SelectFileButton_Pressed, Card1);
  card->Place(SelectFileButton, {8, 8, 100, 20}, Anchors::kLeftTop);
  ClipboardButton = ActionButton("ClipboardButton", "Clipboard", this, &HtmlPreviewUI::ClipboardButton_Pressed, Card1);
  card->Place(ClipboardButton, {116, 8, 90, 20}, Anchors::kLeftTop);
  SampleButton = ActionButton("SampleButton", "Sample", this, &HtmlPreviewUI::SampleButton_Pressed, Card1);
  card->Place(SampleButton, {214, 8, 80, 20}, Anchors::kLeftTop);
  ClearButton = ActionButton("ClearButton", "Clear", this, &HtmlPreviewUI::ClearButton_Pressed, Card1);
  card->Place(ClearButton, {302, 8, 70, 20}, Anchors::kLeftTop);
  ScriptsCheck = Check("ScriptsCheck", "Run scripts", false, Card1);
  card->Place(ScriptsCheck, {388, 9, 110, 20}, Anchors::kLeftTop);
  Guarded::Connect(ScriptsCheck, &QCheckBox::toggled, this, &HtmlPreviewUI::ScriptsCheck_ValueChanged);
  ViewportMenu = new SegmentedButton(Card1);
  ViewportMenu->setObjectName("ViewportMenu");
  ViewportMenu->AddSegment("Fit", true);
  ViewportMenu->AddSegment("Tablet");
  ViewportMenu->AddSegment("Phone");
  ViewportMenu->SetTabStop(false);
  card->Place(ViewportMenu, {510, 6, 210, 24}, Anchors::kTopRight);
  Guarded::Connect(ViewportMenu, &SegmentedButton::Pressed, this, &HtmlPreviewUI::ViewportMenu_Pressed);

  InputLabel = Label("InputLabel", "HTML", LabelColors::Panel, this);
  mLayout->Place(InputLabel, {12, 52, 300, 20}, Anchors::kLeftTop);
  PreviewLabel = Label("PreviewLabel", "Preview", LabelColors::Panel, this);
  mLayout->Place(PreviewLabel, {12, 378, 300, 20}, Anchors::kLeftTop);

  InputArea = PreviewEditor::Make("InputArea");
  mLayout->Place(InputArea, {12, 72, 720, 298}, Anchors::kLeftTopRight);
  InputArea->Events.TextChanged = [this] { InputArea_TextChanged(); };
  // Script and PHP blocks inside the HTML are highlighted in their own
  // languages.
  InputArea->Events.RequestDefinitionExtension = [this](const QString& name) {
    return CodeEditors::NewDefinition(InputArea, name);
  };

  Viewer = new PreviewViewer();
  Viewer->setObjectName("Viewer");
  Viewer->SetPageScriptsEnabled(false);
  // The layout sets the viewer's whole rectangle for the chosen width.
  mLayout->Place(Viewer, {12, 398, 720, 298}, Anchors::kLeftTop);
  Guarded::Connect(Viewer, &PreviewViewer::DocumentComplete, this, &HtmlPreviewUI::Viewer_DocumentComplete);
  // A page that is gone (the view went elsewhere, its renderer ended) has no
  // offset to read.
  Guarded::Connect(Viewer, &PreviewViewer::PageLeft, this, [this] { mPageLoaded = false; });

  BrowserButton = ActionButton("BrowserButton", "Open in Browser", this, &HtmlPreviewUI::BrowserButton_Pressed, this);
  mLayout->Place(BrowserButton, {12, 712, 130, 20}, Anchors::kLeftBottom);
  SaveButton = ActionButton("SaveButton", "Save\u2026", this, &HtmlPreviewUI::SaveButton_Pressed, this);
  mLayout->Place(SaveButton, {150, 712, 80, 20}, Anchors::kLeftBottom);
  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  mLayout->Place(StatusLabel, {244, 714, 488, 20}, Anchors::kLeftRightBottom);

  TabOrder({SelectFileButton, ClipboardButton, SampleButton, ClearButton, ScriptsCheck, InputArea, BrowserButton,
            SaveButton, Viewer});
}

void HtmlPreviewUI::Opening() {
  PrimaryInput = InputArea;
  CodeEditors::Setup(InputArea, QStringLiteral("html"), MonospaceFontName(), 13.0f, true, false);
  AcceptFileDrops(InputArea);
  Render();
}

void HtmlPreviewUI::Arrange() {
  const int w = width();
  const int h = height();
  const int shared = h - 180;
  const int labelTop = 72 + shared / 2 + 8;
  const int viewerTop = labelTop + 20;
  mLayout->Move(InputArea, {12, 72, mLayout->DesignRect(InputArea).width(), shared / 2});
  mLayout->Move(PreviewLabel, {12, labelTop, 300, 20});
  const int available = w - 24;
  int target = available;
  if (ViewportMenu->SelectedSegment() == 1) target = 768;
  if (ViewportMenu->SelectedSegment() == 2) target = 390;
  const int viewerWidth = std::min(available, target);
  const int left = (available - viewerWidth) / 2 + 12;
  mLayout->Move(Viewer, {left, viewerTop, viewerWidth, (h - 80) - viewerTop});
}

QString HtmlPreviewUI::PageSource() const {
  return HtmlPageSource::PageSource(InputArea->Text(), ScriptsCheck->isChecked());
}

void HtmlPreviewUI::Render() {
  // The offset is read from the engine's own report of the page, never by
  // waiting on a script.
  if (mPageLoaded) {
    const double y = Viewer->ScrollY();
    mScrollY = std::isfinite(y) ? std::llround(y) : 0;
  }
  mPageLoaded = false;
  Viewer->SetPageScriptsEnabled(ScriptsCheck->isChecked());
  Viewer->LoadHTML(PageSource());
  SetStatus(PreviewCounts::HtmlStatus(InputArea->Text()), false);
}

void HtmlPreviewUI::Viewer_DocumentComplete() {
  mPageLoaded = true;
  if (mScrollY > 0) Viewer->RunScript(QStringLiteral("window.scrollTo(0, %1);").arg(mScrollY));
}

void HtmlPreviewUI::SelectFileButton_Pressed() { OpenTextFile(); }
void HtmlPreviewUI::ClipboardButton_Pressed() { PasteInput(); }
void HtmlPreviewUI::SampleButton_Pressed() { LoadSample(); }
void HtmlPreviewUI::ClearButton_Pressed() { ClearInput(); }
void HtmlPreviewUI::ScriptsCheck_ValueChanged() { Render(); }
void HtmlPreviewUI::ViewportMenu_Pressed() { ArrangeControls(); }

void HtmlPreviewUI::InputArea_TextChanged() {
  if (mRenderTimer == nullptr) {
    mRenderTimer = new QTimer(this);
    mRenderTimer->setSingleShot(true);
    mRenderTimer->setInterval(kRenderDelay);
    Guarded::Connect(mRenderTimer, &QTimer::timeout, this, &HtmlPreviewUI::RenderTimerFired);
  }
  mRenderTimer->start();  // restarts a pending countdown
}

void HtmlPreviewUI::RenderTimerFired() { Render(); }

void HtmlPreviewUI::BrowserButton_Pressed() {
  try {
    // Typed lines end in a lone CR, which other programs do not read as a
    // line end.
    const QByteArray page = LineEnds::LoneCarriageReturnsToLineFeeds(PageSource()).toUtf8();
    const QString path = PrivateTempFolder::WriteFile(QStandardPaths::writableLocation(QStandardPaths::TempLocation),
                                                      QStringLiteral("mossglint-preview.html"), page);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
      throw std::runtime_error("no program opened " + path.toStdString());
  } catch (const std::exception& e) {
    SetStatus("Could not open the browser: " + QString::fromUtf8(e.what()), true);
  }
}

void HtmlPreviewUI::SaveButton_Pressed() {
  const QString text = InputArea->Text();
  if (text.isEmpty()) return;
  SaveTextFile(LineEnds::LoneCarriageReturnsToLineFeeds(text), QStringLiteral("page.html"));
}

void HtmlPreviewUI::SetInput(const QString& text) {
  InputArea->SetText(text);
  Render();
}

void HtmlPreviewUI::ClearRequested() { SetInput(QString()); }
void HtmlPreviewUI::FileError(const QString& message) { SetStatus(message, true); }
void HtmlPreviewUI::FileLoaded(const QString& text, const QString&) { SetInput(text); }
QString HtmlPreviewUI::SampleRequested() { return PreviewSamples::Html(); }
void HtmlPreviewUI::TextReceived(const QString& text) { SetInput(text); }

void HtmlPreviewUI::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }
