#include "tools/preview/MarkdownUI.h"

#include "platform/Appearance.h"
#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/PlainEditorLoad.h"
#include "base/LineEnds.h"
#include "editor/control/Editor.h"
#include "editor/model/PreparedText.h"
#include "tools/preview/MarkdownBlocks.h"
#include "tools/preview/MarkdownPage.h"
#include "tools/preview/PreviewSamples.h"
#include "tools/preview/PreviewViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

#include <utility>

using namespace FormControls;

namespace {

constexpr int kRenderDelay = 250;  // milliseconds after the last change

}  // namespace

MarkdownUI::MarkdownUI() : PreviewPairView(kRenderDelay) {
  PlaceCard();
  // The page runs no script of its own; the update script runs in the
  // viewer's world.
  PlaceInputAndPreview("Markdown");

  CopyButton = ActionButton("CopyButton", "Copy HTML", this, &MarkdownUI::CopyButton_Pressed, this);
  mLayout->Place(CopyButton, {12, 712, 100, 20}, Anchors::kLeftBottom);
  SaveButton = ActionButton("SaveButton", "Save HTML\u2026", this, &MarkdownUI::SaveButton_Pressed, this);
  mLayout->Place(SaveButton, {120, 712, 110, 20}, Anchors::kLeftBottom);
  PlaceStatus();
  mWork = new LatestWork(this);
  mInputLoad = new PlainEditorLoad(InputArea);

  TabOrder({SelectFileButton, ClipboardButton, ClearButton, SampleButton, InputArea, CopyButton, SaveButton, Viewer});
  Guarded::Connect(Appearance::Changes(), &Appearance::Notifier::Changed, this, [this] { ShowAppearance(); });
}

void MarkdownUI::Opening() {
  SetUpInput(QStringLiteral("markdown"));
  Render();
}

void MarkdownUI::Arrange() {
  const int viewerTop = ArrangeInput();
  mLayout->SetArranged(Viewer, {12, viewerTop, width() - 24, (height() - 80) - viewerTop});
}

void MarkdownUI::SetInput(const QString& text) {
  if (text.size() < BackgroundFrom) {
    mInputLoad->Cancel();
    mReceived.reset();
    PreviewPairView::SetInput(text);
    return;
  }
  // The editor takes a big text from a worker, sharing its characters with
  // the string; meanwhile it shows the old text, read-only. The text as
  // received is what converts: reading it back would copy it here.
  mReceived = text;
  NewInput();
  mInputLoad->Start(text, [this](DerizeVizo::PreparedText& ready) {
    const QScopedValueRollback<bool> loading(mLoadingInput, true);
    InputArea->SetText(std::move(ready));
  });
  Render();
}

QString MarkdownUI::InputSource() const { return mReceived ? *mReceived : InputArea->Text(); }

qsizetype MarkdownUI::InputLength() const { return mReceived ? mReceived->size() : InputArea->TextLength(); }

void MarkdownUI::InputChanged() {
  // The editor has just taken the text received: nothing changed.
  if (mLoadingInput) return;
  // A change made while a big text was on its way in wins over it.
  if (mInputLoad->Pending()) mInputLoad->Cancel();
  mReceived.reset();
  NewInput();
  // One edit can raise several changes; the conversion starts once, after
  // them.
  PostPrepare();
}

void MarkdownUI::NewInput() {
  ++mInputSerial;
  // A rendering waiting for the text before this change would show what
  // the user has already changed; a fragment asked for goes with it.
  mRenderWaiting = false;
  mRequest = Request::None;
}

void MarkdownUI::PostPrepare() {
  if (mPreparePosted) return;
  mPreparePosted = true;
  QTimer::singleShot(0, this, [this] { Guarded::Run([this] { Prepare(); }); });
}

void MarkdownUI::Prepare() {
  mPreparePosted = false;
  if (PreparedNow() || ConvertingNow()) return;
  StartConversion(false);
}

void MarkdownUI::StartConversion(bool whole) {
  const bool deferred = Deferred();
  whole = whole || !deferred;
  mConverting = mInputSerial;
  mConvertingWhole = whole;
  mWork->Run(
      [source = InputSource(), hook = mConversionHook, shown = CutEdits ? mPageSource : std::nullopt,
       input = mInputSerial, deferred, whole] {
        if (hook) hook();
        Conversion conversion = ConvertMarkdown(LineEnds::EditorDocument(source), shown, whole);
        conversion.Input = input;
        conversion.Deferred = deferred;
        return conversion;
      },
      [this](Conversion& conversion) { Converted(conversion); });
}

void MarkdownUI::Converted(Conversion& conversion) {
  mConverting.reset();
  mPrepared = std::move(conversion);
  // A fragment asked for is shown first, so that what Copy and Save take
  // is the fragment of the view's last rendering, as always.
  const bool asked = mRequest != Request::None && PreparedNow();
  if (mRenderWaiting || asked) {
    mRenderWaiting = false;
    Show(*mPrepared);
  }
  if (asked) AnswerWith(*mPrepared);
}

bool MarkdownUI::PreparedNow() const { return mPrepared && mPrepared->Input == mInputSerial; }

bool MarkdownUI::ConvertingNow() const {
  // Busy ends without a result when the conversion threw.
  return mWork->Busy() && mConverting == mInputSerial;
}

void MarkdownUI::PauseEnded() {
  if (PreparedNow()) {
    mRenderWaiting = false;
    Show(*mPrepared);
  } else if (ConvertingNow()) {
    // The conversion started at the last change shows as it ends; no
    // change can come in between without making it stale.
    mRenderWaiting = true;
  } else {
    Render();
  }
}

void MarkdownUI::Render() {
  if (PreparedNow() || InputLength() < BackgroundFrom) return RenderNow();
  // The page keeps what it shows until the worker's fragment replaces it;
  // a change before then makes this rendering stale, Clear included. A
  // text the user changed is read out of the editor on the next turn of the
  // event loop, so that loading a big text into the editor and reading it
  // back are two waits of the window, not one; a text received goes as it is.
  if (!ConvertingNow()) {
    if (mReceived)
      StartConversion(mRequest != Request::None);
    else
      PostPrepare();
  }
  mRenderWaiting = true;
  SetStatus(QStringLiteral("Rendering…"), false);
}

void MarkdownUI::RenderNow(bool whole) {
  mRenderWaiting = false;
  // Whatever the worker converts is this text, now converted here, or an
  // older one: its result is not needed.
  if (mWork->Busy()) {
    mWork->Cancel();
    mConverting.reset();
  }
  whole = whole || !Deferred() || mRequest != Request::None;
  if (!PreparedNow() || (whole && !mPrepared->Whole)) {
    mPrepared = ConvertMarkdown(LineEnds::EditorDocument(InputSource()), std::nullopt, whole);
    mPrepared->Input = mInputSerial;
    mPrepared->Deferred = Deferred();
  }
  Show(*mPrepared);
  if (mRequest != Request::None) AnswerWith(*mPrepared);
}

const QString& MarkdownUI::HTML() {
  if (mRenderWaiting || !mHTMLWhole) RenderNow(true);
  return mHTML;
}

void MarkdownUI::Ask(Request request) {
  // A text within DeferFrom, or one whose fragment is made already: at
  // once, as the fragment of a text always was.
  if (!Deferred() || (mHTMLWhole && !mRenderWaiting)) {
    HTML();
    mRequest = request;
    Answer();
    return;
  }
  mRequest = request;
  if (!(ConvertingNow() && mConvertingWhole)) StartConversion(true);
  SetStatus(QStringLiteral("Rendering…"), false);
}

void MarkdownUI::AnswerWith(const Conversion& conversion) {
  // A text that does not convert has its error in the status and no
  // fragment to give.
  if (conversion.Error)
    mRequest = Request::None;
  else
    Answer();
}

void MarkdownUI::Answer() {
  const Request request = std::exchange(mRequest, Request::None);
  if (request == Request::Copy) {
    QApplication::clipboard()->setText(mHTML);
  } else if (request == Request::Save && !mHTML.isEmpty()) {
    SaveTextFile(MarkdownPage::PageHTML(mHTML), QStringLiteral("preview.html"));
  }
}

void MarkdownUI::Show(const Conversion& conversion) {
  if (conversion.Error) {
    SetStatus("Could not render this Markdown: " + *conversion.Error, true);
    return;
  }
  mHTML = conversion.Html;
  mHTMLWhole = conversion.Whole;
  mTooLarge = conversion.Deferred || mHTML.size() > PreviewLimit;
  mCutFrom = conversion.CutFrom;
  mCut = conversion.Cut;
  if (mPageReady) {
    if (mUpdateInFlight)
      mUpdateWaiting = true;
    else
      SendUpdate();
  } else {
    mPageDark = Appearance::IsDark();
    mLoadedBlocks = MarkdownBlocks::Split(PageFragment());
    mPageSource.reset();
    Viewer->LoadHTML(MarkdownPage::ViewerPageHTML(PageFragment(), mPageDark));
  }
  SetStatus(conversion.Status, false);
}

QString MarkdownUI::TooLargeNotice() {
  return QStringLiteral(
      "<p>This document is too large to preview (the limit is 4 MB of Markdown or HTML). "
      "Copy HTML and Save HTML\u2026 take the whole of it.</p>\n");
}

const QString& MarkdownUI::PageFragment() const {
  static const QString notice = TooLargeNotice();
  return mTooLarge ? notice : mHTML;
}

void MarkdownUI::SendUpdate() {
  mUpdateInFlight = true;
  mUpdateWaiting = false;
  // A long document changes in one place while the user types, and the
  // page takes most of an update's time reading HTML and laying it out. So
  // when the page is known to hold the blocks of the last update, only the
  // blocks that differ travel, and the page replaces just their nodes.
  std::optional<MarkdownBlocks::Blocks> blocks = MarkdownBlocks::Split(PageFragment());
  std::optional<MarkdownBlocks::Blocks> shown = std::move(mPageBlocks);
  mPageBlocks.reset();  // unknown until the page answers
  const std::weak_ptr<int> alive = mAlive;
  const quint64 page = mPageSerial;
  if (blocks && shown) {
    const MarkdownBlocks::Change change = MarkdownBlocks::Difference(*shown, *blocks);
    QString html;
    for (qsizetype k = change.Block; k < change.Block + change.Inserted; ++k) html += blocks->Html[k];
    const QString script = MarkdownPage::PatchScript(shown->NodeCount(), shown->NodeCount(0, change.Block),
                                                     shown->NodeCount(change.Block, change.Removed),
                                                     blocks->NodeCount(change.Block, change.Inserted), html);
    Viewer->RunScript(script, [this, alive, page, blocks = std::move(blocks)](const QVariant& done) mutable {
      if (alive.expired() || page != mPageSerial) return;
      if (done.toBool()) {
        ++mPatches;
        mPageBlocks = std::move(blocks);
        mUpdateInFlight = false;
        if (mUpdateWaiting && mPageReady) SendUpdate();
      } else {
        // The page did not hold what the view thought: swap it all.
        SendUpdate();
      }
    });
    return;
  }
  ++mSwaps;
  SwapIn(PageFragment(), std::move(blocks), true);
  // The page runs scripts in the order they come, so the answer to one
  // sent after the update comes once the page has run the update and the
  // work it queued before this script.
  Viewer->RunScript(QStringLiteral("0"), [this, alive, page](const QVariant&) {
    if (alive.expired() || page != mPageSerial) return;
    mUpdateInFlight = false;
    if (mUpdateWaiting && mPageReady) SendUpdate();
  });
}

void MarkdownUI::SwapIn(const QString& html, std::optional<MarkdownBlocks::Blocks> blocks, bool edit) {
  const qsizetype expected = blocks ? blocks->NodeCount() : -1;
  const quint64 serial = ++mSourceSerial;
  edit = edit && mPageSource;
  QString script;
  if (edit) {
    // The cut found beside the conversion holds while the page still has
    // the fragment it was found for.
    const bool found = html == mHTML && mCutFrom && *mCutFrom == *mPageSource;
    std::optional<ParseCut::Cut> cut;
    if (CutEdits) cut = found ? mCut : MarkdownPage::EditCut(*mPageSource, html);
    script = MarkdownPage::LiveEditScript(mPageSourceSerial, *mPageSource, html, serial, cut);
  } else {
    script = MarkdownPage::LiveUpdateScript(html, serial);
  }
  mPageSource.reset();  // unknown until the page answers
  const std::weak_ptr<int> alive = mAlive;
  const quint64 page = mPageSerial;
  Viewer->RunScript(script, [this, alive, page, expected, serial, html, edit,
                             blocks = std::move(blocks)](const QVariant& count) mutable {
    if (alive.expired() || page != mPageSerial || !count.isValid()) return;
    if (count.toLongLong() < 0) {
      // The page did not hold the fragment the edit was made from.
      SwapIn(html, std::move(blocks), false);
      return;
    }
    if (edit) ++mEdits;
    mPageSource = html;
    mPageSourceSerial = serial;
    // Blocks that parse into other nodes than expected are never patched.
    if (blocks && count.toLongLong() == expected) mPageBlocks = std::move(blocks);
  });
}

void MarkdownUI::Viewer_DocumentComplete() {
  mPageReady = true;
  // The loaded page holds the blocks it was loaded with when they parsed
  // into the nodes expected; until the page has said so, renderings wait,
  // so that the first keystroke after a load is a patch too.
  mUpdateInFlight = true;
  const std::weak_ptr<int> alive = mAlive;
  const quint64 page = mPageSerial;
  Viewer->RunScript(MarkdownPage::LoadedPageScript(),
                    [this, alive, page, blocks = std::move(mLoadedBlocks)](const QVariant& count) mutable {
                      if (alive.expired() || page != mPageSerial) return;
                      if (blocks && count.toLongLong() == blocks->NodeCount()) mPageBlocks = std::move(blocks);
                      mUpdateInFlight = false;
                      if (mUpdateWaiting && mPageReady) SendUpdate();
                    });
  mLoadedBlocks.reset();
  // The appearance may have changed while the page was loading.
  ShowAppearance();
}

void MarkdownUI::ShowAppearance() {
  const bool dark = Appearance::IsDark();
  if (!mPageReady || dark == mPageDark) return;
  mPageDark = dark;
  Viewer->RunScript(MarkdownPage::AppearanceScript(dark));
}

void MarkdownUI::Viewer_PageLeft() {
  mPageReady = false;
  // The page with the update in flight is gone; the next rendering loads
  // the page anew with the latest fragment.
  ++mPageSerial;
  mPageBlocks.reset();
  mPageSource.reset();
  mUpdateInFlight = false;
  mUpdateWaiting = false;
}

void MarkdownUI::CopyButton_Pressed() { Ask(Request::Copy); }

void MarkdownUI::SaveButton_Pressed() { Ask(Request::Save); }

QString MarkdownUI::SampleRequested() { return PreviewSamples::Markdown(); }
