/*
 * Renders the HTML in the editor into a viewer below it, and can open the page in the browser or
 * save the text. Render notes the scroll offset of the loaded page, starts a complete reload, and
 * Viewer_DocumentComplete scrolls back once that load ends. mPageLoaded guards this cycle: the
 * offset is read only while a finished page is showing. The preview and the browser copy both come
 * from PageSource, so the "Run scripts" box governs both.
 */
#include "tools/preview/HtmlPreviewUI.h"

#include "base/PrivateTempFolder.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "tools/preview/HtmlPageSource.h"
#include "tools/preview/PreviewCounts.h"
#include "tools/preview/PreviewSamples.h"
#include "tools/preview/PreviewViewer.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace FormControls;

namespace {

constexpr int kRenderDelay = 400;  // milliseconds after the last change

}  // namespace

HtmlPreviewUI::HtmlPreviewUI() : PreviewPairView(kRenderDelay) {
  AnchorLayout* card = PlaceCard();
  ScriptsCheck = Check("ScriptsCheck", "Run scripts", false, Card1);
  card->Place(ScriptsCheck, {384, 9, 100, 20}, Anchors::kLeftTop);
  Guarded::Connect(ScriptsCheck, &QCheckBox::toggled, this, &HtmlPreviewUI::ScriptsCheck_ValueChanged);
  ViewportMenu = new SegmentedButton(Card1);
  ViewportMenu->setObjectName("ViewportMenu");
  // The order matters: Arrange knows the segments by position, with 1 for Tablet and 2 for Phone,
  // and treats any other as Fit.
  ViewportMenu->AddSegment("Fit", true);
  ViewportMenu->AddSegment("Tablet");
  ViewportMenu->AddSegment("Phone");
  ViewportMenu->SetTabStop(false);
  card->Place(ViewportMenu, {560, 6, 168, 24}, Anchors::kTopRight);
  Guarded::Connect(ViewportMenu, &SegmentedButton::Pressed, this, &HtmlPreviewUI::ViewportMenu_Pressed);

  // The layout sets the viewer's whole rectangle for the chosen width.
  PlaceInputAndPreview("HTML");
  // Script and PHP blocks inside the HTML are highlighted in their own
  // languages.
  InputArea->Events.RequestDefinitionExtension = [this](const QString& name) {
    return CodeEditors::NewDefinition(InputArea, name);
  };

  BrowserButton = ActionButton("BrowserButton", "Open in Browser", this, &HtmlPreviewUI::BrowserButton_Pressed, this);
  mLayout->Place(BrowserButton, {12, 712, 130, 20}, Anchors::kLeftBottom);
  SaveButton = ActionButton("SaveButton", "Save\u2026", this, &HtmlPreviewUI::SaveButton_Pressed, this);
  mLayout->Place(SaveButton, {150, 712, 80, 20}, Anchors::kLeftBottom);
  PlaceStatus();

  TabOrder({SelectFileButton, ClipboardButton, SampleButton, ClearButton, ScriptsCheck, InputArea, BrowserButton,
            SaveButton, Viewer});
  Guarded::Connect(Viewer, &PreviewViewer::RenderAbandoned, this, [this] {
    SetStatus(QStringLiteral("The page did not finish loading in time, so its scripts were stopped."), true);
  });
}

void HtmlPreviewUI::Opening() {
  SetUpInput(QStringLiteral("html"));
  Render();
}

void HtmlPreviewUI::Arrange() {
  const int viewerTop = ArrangeInput();
  // A margin of 12 on each side. At a width of 1024, 1000 is available, so Tablet gets 768
  // starting at (1000 - 768) / 2 + 12 = 128. At a width of 400, Phone is cut from 390 to the 376
  // available.
  const int available = width() - 24;
  int target = available;
  if (ViewportMenu->SelectedSegment() == 1) target = 768;
  if (ViewportMenu->SelectedSegment() == 2) target = 390;
  const int viewerWidth = std::min(available, target);
  const int left = (available - viewerWidth) / 2 + 12;
  mLayout->SetArranged(Viewer, {left, viewerTop, viewerWidth, (height() - 80) - viewerTop});
}

QString HtmlPreviewUI::PageSource() const { return HtmlPageSource::PageSource(InputText(), ScriptsCheck->isChecked()); }

void HtmlPreviewUI::Render() {
  // The offset is read from the engine's own report of the page, never by
  // waiting on a script.
  if (mPageLoaded) {
    const double y = Viewer->ScrollY();
    // Rounding a NaN or an infinity gives no usable number, so those count as the top of the page.
    mScrollY = std::isfinite(y) ? std::llround(y) : 0;
  }
  mPageLoaded = false;
  // Set before LoadHTML, so that the page loads under the current choice.
  Viewer->SetPageScriptsEnabled(ScriptsCheck->isChecked());
  Viewer->LoadHTML(PageSource());
  SetStatus(PreviewCounts::HtmlStatus(InputText()), false);
}

// A page that is gone (the view went elsewhere, its renderer ended) has no
// offset to read.
void HtmlPreviewUI::Viewer_PageLeft() { mPageLoaded = false; }

void HtmlPreviewUI::Viewer_DocumentComplete() {
  mPageLoaded = true;
  // A reloaded page starts at the top, so an offset of 0 needs no scrolling.
  if (mScrollY > 0) Viewer->RunScript(QStringLiteral("window.scrollTo(0, %1);").arg(mScrollY));
}

void HtmlPreviewUI::ScriptsCheck_ValueChanged() { Render(); }
// A new width only lays the controls out again; Render is not called.
void HtmlPreviewUI::ViewportMenu_Pressed() { ArrangeControls(); }

void HtmlPreviewUI::BrowserButton_Pressed() {
  try {
    const QByteArray page = PageSource().toUtf8();
    const QString path =
        PrivateTempFolder::WriteFile(PrivateTempFolder::SystemBase(), QStringLiteral("mossglint-preview.html"), page);
    // A refusal to open is thrown, so it ends in the same status message as a failure to write the
    // file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
      throw std::runtime_error("no program opened " + path.toStdString());
  } catch (const std::exception& e) {
    SetStatus("Could not open the browser: " + QString::fromUtf8(e.what()), true);
  }
}

void HtmlPreviewUI::SaveButton_Pressed() {
  // Saves the text as typed, not PageSource, so the file never gains the added policy tag.
  const QString text = InputText();
  if (text.isEmpty()) return;
  SaveTextFile(text, QStringLiteral("page.html"));
}

QString HtmlPreviewUI::SampleRequested() { return PreviewSamples::Html(); }
