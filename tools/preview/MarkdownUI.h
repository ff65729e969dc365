#pragma once

#include "tools/preview/PreviewPairView.h"

#include "tools/preview/MarkdownBlocks.h"
#include "tools/preview/ParseCut.h"

#include <functional>
#include <memory>
#include <optional>

class LatestWork;

// The Markdown Preview view: a Markdown editor above a live preview. The
// first rendering loads a page; once that page has loaded, later renderings
// only swap its content, so the preview keeps its place while the user types.
class MarkdownUI : public PreviewPairView {
  Q_OBJECT
 public:
  MarkdownUI();

  QPushButton* CopyButton;
  QPushButton* SaveButton;

  // The fragment of the last successful rendering. A rendering that still
  // waits for its conversion is finished here first, so that what Copy and
  // Save take is the text the user paused on.
  const QString& HTML();
  // True from the end of the typing pause until the conversion started at
  // the last change is ready and shown.
  bool RenderWaiting() const { return mRenderWaiting; }
  // Runs on the worker before each conversion made while the user types;
  // tests hold it there to decide when a result arrives.
  void SetConversionHookForTesting(std::function<void()> hook) { mConversionHook = std::move(hook); }
  bool PageReady() const { return mPageReady; }
  // True from handing the page an update until the page has taken it in.
  bool UpdateInFlight() const { return mUpdateInFlight; }

  // Updates that replaced only changed blocks, and updates that swapped the
  // whole fragment.
  int Patches() const { return mPatches; }
  int Swaps() const { return mSwaps; }
  // Swaps that sent only the characters that changed.
  int Edits() const { return mEdits; }

  // Renders the current input at once, converting it here unless the
  // conversion started when it changed is ready.
  void Render() override;

 protected:
  void InputChanged() override;
  void PauseEnded() override;
  void Opening() override;
  void Arrange() override;
  QString SampleRequested() override;
  void Viewer_DocumentComplete() override;
  void Viewer_PageLeft() override;

 private:
  // A text and what it converts to: the fragment, or the error's message.
  struct Conversion {
    QString Text;
    QString Html;
    std::optional<QString> Error;
    // The cut for an edit from `CutFrom`, the fragment the page held when
    // the conversion started (MarkdownPage::EditCut): finding it walks the
    // whole fragment, which the worker does beside the conversion.
    std::optional<QString> CutFrom;
    std::optional<ParseCut::Cut> Cut;
  };
  static Conversion Convert(const QString& text, const std::optional<QString>& shown = std::nullopt);
  // Starts converting the current input on the worker, unless that is
  // done or under way.
  void Prepare();
  // True while the worker converts `text` for a result still to come.
  bool ConvertingNow(const QString& text) const;
  // Shows a finished conversion: the page, the fragment and the status.
  void Show(const Conversion& conversion);
  void CopyButton_Pressed();
  void SaveButton_Pressed();
  void SendUpdate();
  // Swaps `html` in with the live update; with `edit`, only what differs
  // from the fragment the page kept travels, when the view knows it.
  void SwapIn(const QString& html, std::optional<MarkdownBlocks::Blocks> blocks, bool edit);
  // Switches the loaded page to the application's appearance.
  void ShowAppearance();

  QString mHTML;
  // The cut the conversion shown last found for an edit from mCutFrom.
  std::optional<QString> mCutFrom;
  std::optional<ParseCut::Cut> mCut;
  // The input converts on a worker from its change on, so that when the
  // pause ends the fragment is ready or nearly so. mPrepared is the last
  // conversion finished; mConverting the text on the worker. A change
  // makes a rendering that waits for the previous text stale: it is never
  // shown, and the next pause renders the new text.
  LatestWork* mWork = nullptr;
  std::optional<Conversion> mPrepared;
  std::optional<QString> mConverting;
  bool mPreparePosted = false;
  bool mRenderWaiting = false;
  std::function<void()> mConversionHook;
  // The blocks the page's container holds, when the page has confirmed
  // they parsed into the nodes expected; empty when unknown.
  std::optional<MarkdownBlocks::Blocks> mPageBlocks;
  // The fragment the page kept from its last live update, and its number;
  // empty when unknown.
  std::optional<QString> mPageSource;
  quint64 mPageSourceSerial = 0;
  quint64 mSourceSerial = 0;
  // The blocks of the page being loaded.
  std::optional<MarkdownBlocks::Blocks> mLoadedBlocks;
  int mPatches = 0;
  int mSwaps = 0;
  int mEdits = 0;
  // True while the loaded page can take updates in place; a new load, a
  // departure from the page or the end of its render process clear it.
  bool mPageReady = false;
  // Whether the page shows the dark rules.
  bool mPageDark = false;
  // A long document can take the page longer to take in than the typing
  // delay: a rendering made meanwhile waits, and only the latest one, so
  // the page never falls more than one update behind.
  bool mUpdateInFlight = false;
  bool mUpdateWaiting = false;
  // Counts pages that went away, so that a late answer from one is ignored.
  quint64 mPageSerial = 0;
  // Answers from the page can arrive while the view is being destroyed.
  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};
