#pragma once

#include "tools/preview/PreviewPairView.h"

#include "tools/preview/MarkdownBlocks.h"
#include "tools/preview/MarkdownConversion.h"

#include <functional>
#include <memory>
#include <optional>

class LatestWork;
class PlainEditorLoad;

// The Markdown Preview view: a Markdown editor above a live preview. The
// first rendering loads a page; once that page has loaded, later renderings
// only swap its content, so the preview keeps its place while the user types.
// A text of BackgroundFrom UTF-16 units or more converts on the worker even
// when it renders at once (a paste, a file, Sample, text from the shell):
// the preview keeps what it showed and the status says so until the new
// fragment shows, unless a newer text has superseded it. Such a text also
// goes into the editor from a worker (PlainEditorLoad), and the view keeps
// it as it came, so that it is neither copied into the editor nor read back
// out of it on the user-interface thread. A fragment past PreviewLimit is
// not shown: the page says so instead. A text past DeferFrom is not
// converted until Copy HTML or Save HTML… asks for its fragment, which is
// then made on the worker, the status saying so; a newer text or Clear
// supersedes that request.
class MarkdownUI : public PreviewPairView {
  Q_OBJECT
 public:
  MarkdownUI();

  // Texts from this size on render away from the user-interface thread.
  qsizetype BackgroundFrom = qsizetype(256) * 1024;
  // A fragment longer than this (in UTF-16 units) would hold the window
  // for seconds on its way into the page, and the page far longer: the page
  // shows TooLargeNotice() instead. Copy and Save still take the fragment.
  qsizetype PreviewLimit = qsizetype(4) * 1024 * 1024;
  // A text of this many UTF-16 units or more is too large to preview
  // whatever its fragment: its conversion would take many times its own
  // size in memory for a fragment the page does not show. The page shows
  // the notice and the status the counts; the fragment is made only for
  // Copy HTML and Save HTML… (or HTML()).
  qsizetype DeferFrom = qsizetype(4) * 1024 * 1024;
  static QString TooLargeNotice();
  // An edit near the end of a fragment that cannot be patched block by
  // block parses only the fragment's end from a cut before the change
  // (MarkdownPage::EditCut); false sends every such edit as the whole
  // fragment's (the benchmark compares the two).
  bool CutEdits = true;

  QPushButton* CopyButton;
  QPushButton* SaveButton;

  // The fragment of the last successful rendering. A rendering that still
  // waits for its conversion is finished here first, so that what Copy and
  // Save take is the text the user paused on; so is the fragment of a text
  // past DeferFrom, here and now.
  const QString& HTML();
  // True from Copy HTML or Save HTML… on a text past DeferFrom until its
  // fragment is made and copied or saved, or a newer text supersedes it.
  bool RequestWaiting() const { return mRequest != Request::None; }
  // True from the end of the typing pause, or from rendering a big text,
  // until the conversion of the text on screen is ready and shown.
  bool RenderWaiting() const { return mRenderWaiting; }
  // Runs on the worker before each conversion made there;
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
  // conversion started when it changed is ready; a big text is left to the
  // worker, its rendering waiting for the result.
  void Render() override;

 protected:
  void InputChanged() override;
  void PauseEnded() override;
  void Opening() override;
  void Arrange() override;
  QString SampleRequested() override;
  void Viewer_DocumentComplete() override;
  void Viewer_PageLeft() override;
  void SetInput(const QString& text) override;

 private:
  using Conversion = MarkdownConversion;
  // The input as the editor holds it, or will once its load ends: the text
  // kept as received while it stands, else the editor's.
  QString InputSource() const;
  qsizetype InputLength() const;
  bool Deferred() const { return InputLength() >= DeferFrom; }
  // Starts converting the current input on the worker, unless that is
  // done or under way.
  void Prepare();
  void PostPrepare();
  // `whole`: a deferred text's fragment too, not only its counts.
  void StartConversion(bool whole);
  void Converted(Conversion& conversion);
  // The input changes as a whole or by an edit.
  void NewInput();
  // Render without the worker: what the text converts to shows now;
  // with `whole`, a deferred text's fragment too.
  void RenderNow(bool whole = false);
  // Whether the conversion of the input as it stands is finished, or on
  // the worker for a result still to come.
  bool PreparedNow() const;
  bool ConvertingNow() const;
  // Shows a finished conversion: the page, the fragment and the status.
  void Show(const Conversion& conversion);
  // Copy HTML and Save HTML…: at once when the fragment is at hand, else
  // once the worker has made it.
  enum class Request { None, Copy, Save };
  void Ask(Request request);
  void Answer();
  // Answers the request waiting for `conversion`, unless it failed.
  void AnswerWith(const Conversion& conversion);
  // What the page shows of the last rendering: its fragment, or the notice.
  const QString& PageFragment() const;
  void CopyButton_Pressed();
  void SaveButton_Pressed();
  void SendUpdate();
  // Swaps `html` in with the live update; with `edit`, only what differs
  // from the fragment the page kept travels, when the view knows it.
  void SwapIn(const QString& html, std::optional<MarkdownBlocks::Blocks> blocks, bool edit);
  // Switches the loaded page to the application's appearance.
  void ShowAppearance();

  QString mHTML;
  // mHTML is the fragment of the text last shown (not a deferred text's
  // empty stand-in), and whether the page shows the notice instead.
  bool mHTMLWhole = true;
  bool mTooLarge = false;
  Request mRequest = Request::None;
  // A big text as it was received, while the editor holds it (or is still
  // loading it) unchanged; null once the user changes it.
  std::optional<QString> mReceived;
  PlainEditorLoad* mInputLoad = nullptr;
  bool mLoadingInput = false;
  // The cut the conversion shown last found for an edit from mCutFrom.
  std::optional<QString> mCutFrom;
  std::optional<ParseCut::Cut> mCut;
  // The input converts on a worker from its change on, so that when the
  // pause ends the fragment is ready or nearly so. mPrepared is the last
  // conversion finished; mConverting the change of the input on the worker.
  // A change makes a rendering that waits for the previous text stale: it
  // is never shown, and the next pause renders the new text. Changes are
  // counted rather than texts compared: a big text costs a pass to read
  // out of the editor, and another to compare.
  LatestWork* mWork = nullptr;
  quint64 mInputSerial = 0;
  std::optional<Conversion> mPrepared;
  std::optional<quint64> mConverting;
  bool mConvertingWhole = false;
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
