#include "platform/Dialogs.h"
#include "markdown/render/ToHTML.h"
#include "platform/Appearance.h"
#include "base/LineEnds.h"
#include "tests/support/ViewTesting.h"
#include "tests/support/WaitForWork.h"
#include "editor/control/CodeEditors.h"
#include "tests/tools/preview/PreviewTesting.h"
#include "tools/preview/MarkdownPage.h"
#include "tools/preview/MarkdownTool.h"
#include "tools/preview/MarkdownUI.h"
#include "tools/preview/PreviewCounts.h"
#include "tools/preview/PreviewSamples.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <future>
#include <memory>

namespace {

using namespace PreviewTesting;
using ViewTesting::Click;
using ViewTesting::ShowsError;

// Answers every file dialog: a save with a file in a folder of its own,
// an open with nothing; `asked` gathers the names the dialogs suggested.
struct SaveDialogs {
  SaveDialogs() {
    Dialogs::SetFileHookForTesting([this](bool save, const QString& name) {
      asked << name;
      return save ? target : QString();
    });
  }
  ~SaveDialogs() { Dialogs::SetFileHookForTesting({}); }
  QString Saved() const {
    QFile file(target);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  QTemporaryDir dir;
  const QString target = dir.filePath("out.html");
  QStringList asked;
};

class MarkdownUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    mView.reset(static_cast<MarkdownUI*>(MarkdownTool().CreateView()));
    ViewTesting::Show(*mView);
    mView->ArrangeControls();
    ASSERT_TRUE(WaitFor([&] { return mView->PageReady(); }));
  }
  void TearDown() override {
    Dialogs::SetFileHookForTesting({});
    Appearance::SetDarkForTesting(std::nullopt);
  }

  QString Status() const { return mView->StatusLabel->text(); }
  QString Shown() { return Evaluate(mView->Viewer, "document.getElementById('c').innerHTML").toString(); }
  // Waits until the page shows the rendering of `markdown` (compared as the
  // page parses it, since innerHTML reads back the parsed document).
  bool ShowsRenderingOf(const QString& markdown) { return ShowsFragment(DuvavozeZiz::ToHTML(markdown)); }
  bool ShowsFragment(const QString& html) {
    const QJsonObject wrapper{{"html", html}};
    const QString script = "(function(){var d=document.createElement('div');d.innerHTML=(" +
                           QString::fromUtf8(QJsonDocument(wrapper).toJson(QJsonDocument::Compact)) +
                           ").html;return document.getElementById('c').innerHTML===d.innerHTML;})()";
    return WaitFor([&] { return Evaluate(mView->Viewer, script).toBool(); });
  }

  std::unique_ptr<MarkdownUI> mView;
};

TEST_F(MarkdownUITest, OpensOnAnEmptyPageWithZeroCounts) {
  EXPECT_EQ(Status(), "0 words, 0 characters, 0 lines");
  EXPECT_FALSE(ShowsError(mView->StatusLabel));
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(mView->HTML(), "");
  EXPECT_EQ(mView->RenderTimer(), nullptr);
  // The editor as the view sets it up: no gutter, and the focus goes there.
  EXPECT_FALSE(mView->InputArea->DisplayGutter());
  EXPECT_EQ(mView->PrimaryInput, mView->InputArea);
}

// Typing waits for a pause of 250 ms, then swaps the page's content in
// place: the page is not loaded again.
TEST_F(MarkdownUITest, TypingRendersAfterThePauseIntoTheLoadedPage) {
  const QString page = PageAddress(mView->Viewer);
  Type(mView->InputArea, "# Hi\nsome *text* here");
  ASSERT_NE(mView->RenderTimer(), nullptr);
  EXPECT_TRUE(mView->RenderTimer()->isActive());
  EXPECT_EQ(mView->RenderTimer()->interval(), 250);
  EXPECT_EQ(Status(), "0 words, 0 characters, 0 lines");  // not yet
  ASSERT_TRUE(WaitFor([&] { return Status() == "5 words, 21 characters, 2 lines"; }))
      << Status().toStdString() << " / " << mView->InputArea->Text().toStdString();
  EXPECT_EQ(mView->HTML(), "<h1>Hi</h1>\n<p>some <em>text</em> here</p>\n");
  EXPECT_TRUE(ShowsRenderingOf("# Hi\nsome *text* here"));
  EXPECT_EQ(PageAddress(mView->Viewer), page);
}

// After the page is gone (here: its render process ended) the next
// rendering loads it again instead of updating a page that is not there.
TEST_F(MarkdownUITest, AfterThePageIsGoneTheNextRenderingLoadsItAgain) {
  const QString page = PageAddress(mView->Viewer);
  emit mView->Viewer->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 1);
  EXPECT_FALSE(mView->PageReady());
  mView->ReceiveText("**bold**");
  EXPECT_NE(PageAddress(mView->Viewer), page);
  ASSERT_TRUE(WaitFor([&] { return mView->PageReady(); }));
  EXPECT_TRUE(ShowsRenderingOf("**bold**"));
}

// The page follows the application's appearance, which the web engine
// does not take for "prefers-color-scheme": dark as the application turns
// dark, light again after, and a page loaded while dark starts dark.
TEST_F(MarkdownUITest, ThePageFollowsTheApplicationsAppearance) {
  const QString background = "getComputedStyle(document.body).backgroundColor";
  const auto shows = [&](const char* colour) {
    return WaitFor([&] { return Evaluate(mView->Viewer, background).toString() == colour; });
  };
  EXPECT_TRUE(shows("rgb(255, 255, 255)"));
  Appearance::SetDarkForTesting(true);
  EXPECT_TRUE(shows("rgb(30, 30, 32)"));
  EXPECT_EQ(Evaluate(mView->Viewer, "getComputedStyle(document.body).color").toString(), "rgb(230, 230, 232)");
  Appearance::SetDarkForTesting(false);
  EXPECT_TRUE(shows("rgb(255, 255, 255)"));

  Appearance::SetDarkForTesting(true);
  emit mView->Viewer->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 1);
  const QString page = PageAddress(mView->Viewer);
  mView->ReceiveText("# Dark");
  EXPECT_NE(PageAddress(mView->Viewer), page);
  ASSERT_TRUE(ShowsRenderingOf("# Dark"));
  EXPECT_EQ(Evaluate(mView->Viewer, background).toString(), "rgb(30, 30, 32)");
}

// A rendering made while the page is still taking in the last update
// waits, and only the latest one is sent: three renderings in a row change
// the page's content twice (one observer call per update script) and end
// on the last text.
TEST_F(MarkdownUITest, RenderingsWhileAnUpdateIsInFlightSendOnlyTheLatest) {
  ASSERT_EQ(Evaluate(mView->Viewer,
                     "window.swaps=0;new MutationObserver(function(){window.swaps++;})"
                     ".observe(document.getElementById('c'),{childList:true});1")
                .toInt(),
            1);
  for (const QString& text : {QStringLiteral("one"), QStringLiteral("*two*"), QStringLiteral("# three")}) {
    mView->InputArea->SetText(text);
    mView->RenderTimer()->stop();  // the typing delay aside
    mView->Render();
    EXPECT_TRUE(mView->UpdateInFlight());
    EXPECT_EQ(mView->HTML(), DuvavozeZiz::ToHTML(text));  // what Copy takes is current at once
  }
  ASSERT_TRUE(ShowsRenderingOf("# three"));
  ASSERT_TRUE(WaitFor([&] { return !mView->UpdateInFlight(); }));
  EXPECT_EQ(Evaluate(mView->Viewer, "window.swaps").toInt(), 2);
  EXPECT_EQ(Status(), "2 words, 7 characters, 1 line");
}

// A document the page cannot patch block by block (raw HTML leaves a div
// open) is swapped in; after the first swap only the changed characters
// travel. A page that no longer holds the fragment they were taken from
// refuses them, and the view sends the whole fragment instead.
TEST_F(MarkdownUITest, SwapsAfterTheFirstSendOnlyWhatChanged) {
  const QString start = "<div>\n\n# Title\n\nfirst *para*\n";
  const auto show = [&](const QString& text) {
    mView->InputArea->SetText(text);
    mView->RenderTimer()->stop();
    mView->Render();
    return ShowsRenderingOf(text) && WaitFor([&] { return !mView->UpdateInFlight(); });
  };
  ASSERT_TRUE(show(start));
  const int swaps = mView->Swaps();
  ASSERT_TRUE(show(start + "second\n"));
  ASSERT_TRUE(show("<p>\n\n" + start + "second\n"));
  EXPECT_EQ(mView->Swaps(), swaps + 2);
  EXPECT_EQ(mView->Edits(), 2);
  EXPECT_EQ(mView->Patches(), 0);

  ASSERT_TRUE(Evaluate(mView->Viewer, "delete window.mossglintSource").toBool());
  ASSERT_TRUE(show(start + "third\n"));
  EXPECT_EQ(mView->Edits(), 2);
  ASSERT_TRUE(show(start + "fourth\n"));
  EXPECT_EQ(mView->Edits(), 3);
  EXPECT_EQ(mView->Patches(), 0);
}

// When the page goes while an update is in flight, nothing waits on it:
// the next rendering loads the page again with the latest text.
TEST_F(MarkdownUITest, APageThatGoesWithAnUpdateInFlightIsLoadedAgain) {
  mView->InputArea->SetText("first");
  mView->RenderTimer()->stop();
  mView->Render();
  ASSERT_TRUE(mView->UpdateInFlight());
  emit mView->Viewer->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 1);
  EXPECT_FALSE(mView->UpdateInFlight());
  const QString page = PageAddress(mView->Viewer);
  mView->ReceiveText("**second**");
  EXPECT_NE(PageAddress(mView->Viewer), page);
  ASSERT_TRUE(WaitFor([&] { return mView->PageReady(); }));
  EXPECT_TRUE(ShowsRenderingOf("**second**"));
  mView->ReceiveText("third");
  EXPECT_TRUE(mView->UpdateInFlight());
  EXPECT_TRUE(ShowsRenderingOf("third"));
}

TEST_F(MarkdownUITest, SampleClipboardAndClearReplaceTheInputAndRenderAtOnce) {
  Click(mView->SampleButton);
  EXPECT_EQ(mView->InputArea->Text(), PreviewSamples::Markdown());
  EXPECT_EQ(Status(), PreviewCounts::MarkdownStatus(PreviewSamples::Markdown()));
  EXPECT_TRUE(mView->HTML().startsWith("<h1>Markdown Preview</h1>\n"));
  EXPECT_TRUE(mView->InputArea->hasFocus());
  EXPECT_FALSE(mView->InputArea->CanUndo());
  EXPECT_TRUE(ShowsRenderingOf(PreviewSamples::Markdown()));

  QApplication::clipboard()->setText("one two\r\nthree");
  Click(mView->ClipboardButton);
  EXPECT_EQ(mView->InputArea->Text(), "one two\r\nthree");
  EXPECT_EQ(Status(), "3 words, 14 characters, 2 lines");

  Click(mView->ClearButton);
  EXPECT_EQ(mView->InputArea->Text(), "");
  EXPECT_EQ(Status(), "0 words, 0 characters, 0 lines");
  EXPECT_EQ(mView->HTML(), "");
  EXPECT_TRUE(mView->RenderTimer()->isActive());  // one more rendering follows the change
}

TEST_F(MarkdownUITest, CopyHtmlCopiesTheFragmentAndSaveWritesTheWholePage) {
  SaveDialogs dialogs;
  // Nothing rendered: Copy puts an empty text, Save asks nothing.
  QApplication::clipboard()->setText("before");
  Click(mView->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  Click(mView->SaveButton);
  EXPECT_TRUE(dialogs.asked.isEmpty());

  mView->ReceiveText("Caf\u00E9 *\u263A*");
  Click(mView->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "<p>Caf\u00E9 <em>\u263A</em></p>\n");
  Click(mView->SaveButton);
  EXPECT_EQ(dialogs.asked, QStringList{"preview.html"});
  EXPECT_EQ(dialogs.Saved(), MarkdownPage::PageHTML("<p>Caf\u00E9 <em>\u263A</em></p>\n"));
}

TEST_F(MarkdownUITest, FilesLoadFromTheDialogAndFromADrop) {
  QTemporaryDir dir;
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  const QString opened = write("a.md", "# From file\r\n");
  Dialogs::SetFileHookForTesting([&](bool save, const QString&) { return save ? QString() : opened; });
  Click(mView->SelectFileButton);
  EXPECT_EQ(mView->InputArea->Text(), "# From file\r\n");
  EXPECT_EQ(Status(), "3 words, 13 characters, 2 lines");
  EXPECT_EQ(mView->HTML(), "<h1>From file</h1>\n");

  // A file error, then a good file dropped on the editor: the error gives
  // way to the counts in the normal colour.
  Dialogs::SetFileHookForTesting([&](bool save, const QString&) { return save ? QString() : dir.path(); });
  Click(mView->SelectFileButton);
  EXPECT_EQ(Status(), "That is a folder, not a file.");
  EXPECT_TRUE(ShowsError(mView->StatusLabel));
  EXPECT_EQ(mView->InputArea->Text(), "# From file\r\n");

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(write("b.md", "dropped"))});
  QWidget* canvas = mView->InputArea->viewport();
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &drop);
  EXPECT_EQ(mView->InputArea->Text(), "dropped");
  EXPECT_EQ(Status(), "1 word, 7 characters, 1 line");
  EXPECT_FALSE(ShowsError(mView->StatusLabel));
}

// The editor and the viewer share the height; the odd pixel goes to the
// viewer, and the bottom row keeps to the bottom. The view's minimum height
// stays that of its design, whatever height it was laid out for.
TEST_F(MarkdownUITest, LayoutSharesTheHeightBetweenEditorAndPreview) {
  const struct {
    int width, height;
    QRect editor, label, viewer;
    int buttonsTop;
  } cases[] = {
      {744, 776, {12, 72, 720, 298}, {12, 378, 300, 20}, {12, 398, 720, 298}, 712},
      {744, 716, {12, 72, 720, 268}, {12, 348, 300, 20}, {12, 368, 720, 268}, 652},
      {744, 717, {12, 72, 720, 268}, {12, 348, 300, 20}, {12, 368, 720, 269}, 653},
      {1000, 596, {12, 72, 976, 208}, {12, 288, 300, 20}, {12, 308, 976, 208}, 532},
      {744, 1300, {12, 72, 720, 560}, {12, 640, 300, 20}, {12, 660, 720, 560}, 1236},
  };
  QList<int> minimums;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    mView->resize(c.width, c.height);
    mView->ArrangeControls();
    mView->ArrangeControls();  // the same layout again
    EXPECT_EQ(mView->InputArea->geometry(), c.editor);
    EXPECT_EQ(mView->PreviewLabel->geometry(), c.label);
    EXPECT_EQ(mView->Viewer->geometry(), c.viewer);
    EXPECT_EQ(mView->CopyButton->y(), c.buttonsTop);
    EXPECT_EQ(mView->StatusLabel->geometry(), QRect(244, c.height - 62, c.width - 256, 20));
    minimums << mView->layout()->minimumSize().height();
  }
  for (const int minimum : minimums) {
    EXPECT_EQ(minimum, minimums.front());
    EXPECT_LE(minimum, 596);
  }
}

// An update after the first replaces only the blocks that changed, and the
// page ends up exactly as swapping in the whole fragment leaves it: the
// body holds the container and the container what the fragment parses to.
TEST_F(MarkdownUITest, UpdatesReplaceOnlyChangedBlocksAndLeaveThePageAsAWholeSwap) {
  const auto pageMatches = [&](const QString& markdown) {
    const QJsonObject wrapper{{"html", DuvavozeZiz::ToHTML(markdown)}};
    const QString script = "(function(){var d=document.createElement('div');d.innerHTML=(" +
                           QString::fromUtf8(QJsonDocument(wrapper).toJson(QJsonDocument::Compact)) +
                           ").html;return document.body.innerHTML==='<div id=\"c\">'+d.innerHTML+'</div>';})()";
    return WaitFor([&] {
      return !mView->UpdateInFlight() && !mView->RenderTimer()->isActive() && Evaluate(mView->Viewer, script).toBool();
    });
  };
  const QString base =
      "# Title\n\nfirst *para*\n\n- one\n- two\n\n```\ncode <b>\n```\n\nmiddle\n\n> quote\n\n"
      "| a | b |\n|---|---|\n| 1 | 2 |\n\n![pic](https://x.org/p.png)\n\nlast para";
  struct Case {
    const char* name;
    QString before, after;
  };
  const Case cases[] = {
      {"edit at the start", base, QString(base).replace("# Title", "# Tidle")},
      {"edit in the middle", base, QString(base).replace("middle", "mid*dle*")},
      {"edit at the end", base, base + " more"},
      {"a block added at the start", base, "new\n\n" + base},
      {"a block added at the end", base, base + "\n\n---"},
      {"a block removed", base, QString(base).replace("middle\n\n", "")},
      {"one block becomes two", base, QString(base).replace("first *para*", "first\n\n*para*")},
      {"two blocks become one", base, QString(base).replace("- two\n\n```", "- two\n```")},
      {"a list item added", base, QString(base).replace("- two", "- two\n- three")},
      {"a table row added", base, QString(base).replace("| 1 | 2 |", "| 1 | 2 |\n| 3 | 4 |")},
      {"everything removed", base, ""},
      {"from nothing", "", base},
      {"blocks that repeat", "a\n\na\n\na", "a\n\na\n\nb\n\na\n\na"},
  };
  for (const Case& c : cases) {
    mView->ReceiveText(c.before);
    ASSERT_TRUE(pageMatches(c.before)) << c.name;
    const int swaps = mView->Swaps();
    const int patches = mView->Patches();
    mView->ReceiveText(c.after);
    EXPECT_TRUE(pageMatches(c.after)) << c.name;
    EXPECT_EQ(mView->Swaps(), swaps) << c.name;
    EXPECT_GT(mView->Patches(), patches) << c.name;
  }

  // Raw HTML is swapped in whole, and the page is still exactly the
  // fragment; patching resumes once the document is plain again.
  mView->ReceiveText(base + "\n\n<div>raw <p>html</div>");
  EXPECT_TRUE(pageMatches(base + "\n\n<div>raw <p>html</div>"));
  mView->ReceiveText(base);
  EXPECT_TRUE(pageMatches(base));
  const int swaps = mView->Swaps();
  mView->ReceiveText(base + "\n\nagain");
  EXPECT_TRUE(pageMatches(base + "\n\nagain"));
  EXPECT_EQ(mView->Swaps(), swaps);
}

// A patched-in image that the page's policy refuses gets an empty data
// address, as with a whole swap; the blocks around it keep their nodes.
TEST_F(MarkdownUITest, PatchedBlocksKeepTheImageRuleAndTheNodesAroundThem) {
  mView->ReceiveText("first\n\nsecond\n\nthird");
  ASSERT_TRUE(ShowsRenderingOf("first\n\nsecond\n\nthird"));
  ASSERT_TRUE(WaitFor([&] { return !mView->UpdateInFlight() && !mView->RenderTimer()->isActive(); }));
  Evaluate(mView->Viewer,
           "document.getElementById('c').firstChild.kept=1;document.getElementById('c').lastChild.kept=1");
  const int swaps = mView->Swaps();
  mView->ReceiveText("first\n\n![r](r.png) second\n\nthird");
  ASSERT_TRUE(WaitFor([&] {
    return Evaluate(mView->Viewer, "document.querySelector('#c img')!==null").toBool() && !mView->UpdateInFlight();
  }));
  EXPECT_EQ(Evaluate(mView->Viewer, "document.querySelector('#c img').getAttribute('src')").toString(), "data:,");
  EXPECT_TRUE(Evaluate(mView->Viewer, "var c=document.getElementById('c');c.firstChild.kept===1&&c.lastChild.kept===1")
                  .toBool());
  EXPECT_EQ(mView->Swaps(), swaps);
}

// A page loaded with a document takes the first edit after the load as a
// patch too, and its refused images end as an update would leave them.
TEST_F(MarkdownUITest, APageLoadedWithADocumentIsPatchedFromTheFirstEdit) {
  emit mView->Viewer->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 1);
  mView->ReceiveText("one\n\n![r](r.png)\n\nthree");
  ASSERT_TRUE(WaitFor([&] { return mView->PageReady() && !mView->UpdateInFlight(); }));
  EXPECT_TRUE(WaitFor([&] {
    return Evaluate(mView->Viewer, "document.querySelector('#c img').getAttribute('src')").toString() == "data:,";
  }));
  const int swaps = mView->Swaps();
  mView->ReceiveText("one\n\n![r](r.png)\n\nthree!");
  EXPECT_TRUE(ShowsRenderingOf("one\n\n![r](data:,)\n\nthree!"));
  EXPECT_TRUE(WaitFor([&] { return !mView->UpdateInFlight() && !mView->RenderTimer()->isActive(); }));
  EXPECT_EQ(mView->Swaps(), swaps);
  EXPECT_GT(mView->Patches(), 0);
}

// A fragment past the preview's limit would hold the window on its way into
// the page: the page says so instead, loaded or updated, while the status
// counts and Copy takes the whole fragment; a text within the limit shows
// again.
TEST_F(MarkdownUITest, AFragmentPastThePreviewLimitShowsANoticeInstead) {
  mView->PreviewLimit = 40;
  const QString big = "# Too long\n\nfor the preview as *set* here";
  ASSERT_GT(DuvavozeZiz::ToHTML(big).size(), 40);
  mView->ReceiveText(big);
  EXPECT_TRUE(ShowsFragment(MarkdownUI::TooLargeNotice()));
  EXPECT_EQ(Status(), PreviewCounts::MarkdownStatus(big));
  Click(mView->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), DuvavozeZiz::ToHTML(big));

  mView->ReceiveText("fits");
  EXPECT_TRUE(ShowsRenderingOf("fits"));

  // A page loaded anew starts with the notice too.
  const QString page = PageAddress(mView->Viewer);
  emit mView->Viewer->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 1);
  mView->ReceiveText(big + "!");
  EXPECT_NE(PageAddress(mView->Viewer), page);
  ASSERT_TRUE(WaitFor([&] { return mView->PageReady(); }));
  EXPECT_TRUE(ShowsFragment(MarkdownUI::TooLargeNotice()));
}

// While the user types, the input converts on a worker, and the end of the
// pause shows that result. Every path through that ends with the page
// holding exactly what a whole swap of the current text leaves, and never
// shows a text the user had already changed. The worker is held at a gate
// where a path needs its result to come late.
class MarkdownUIPreparedTest : public MarkdownUITest {
 protected:
  void TearDown() override {
    Open();  // the view's destructor waits for its worker
    MarkdownUITest::TearDown();
  }
  // Holds every conversion made on the worker until Open.
  void Hold() {
    mGate = std::promise<void>();
    mOpened = false;
    mView->SetConversionHookForTesting([gate = mGate.get_future().share()] { gate.wait(); });
  }
  void Open() {
    if (!mOpened) mGate.set_value();
    mOpened = true;
  }
  // A change as a keystroke makes it: the pause starts again.
  void Change(const QString& text) { mView->InputArea->SetText(text); }
  QString Current() const { return CodeEditors::DocumentText(mView->InputArea); }
  // Waits until everything has settled and the page's body is the
  // container holding what the fragment of `markdown` parses to.
  bool EndsAsAFullSwapOf(const QString& markdown) {
    const QJsonObject wrapper{{"html", DuvavozeZiz::ToHTML(markdown)}};
    const QString script = "(function(){var d=document.createElement('div');d.innerHTML=(" +
                           QString::fromUtf8(QJsonDocument(wrapper).toJson(QJsonDocument::Compact)) +
                           ").html;return document.body.innerHTML==='<div id=\"c\">'+d.innerHTML+'</div>';})()";
    return WaitFor([&] {
      return LatestWork::Outstanding() == 0 && !mView->RenderWaiting() && !mView->UpdateInFlight() &&
             !mView->RenderTimer()->isActive() && Evaluate(mView->Viewer, script).toBool();
    });
  }
  // Counts the page's updates whose content holds `marker`.
  void WatchFor(const QString& marker) {
    Evaluate(mView->Viewer,
             "window.seen=0;new MutationObserver(function(){if(document.getElementById('c')"
             ".textContent.indexOf('" +
                 marker +
                 "')>=0)window.seen++;})"
                 ".observe(document.getElementById('c'),{childList:true,subtree:true,characterData:true});1");
  }
  int Seen() { return Evaluate(mView->Viewer, "window.seen").toInt(); }

  std::promise<void> mGate;
  bool mOpened = true;
};

TEST_F(MarkdownUIPreparedTest, EveryPathEndsAsAWholeSwapOfTheCurrentText) {
  // A plain document patches block by block; raw HTML that leaves a div
  // open nests the rest and takes the whole-fragment path.
  const QString plain = "# Title\n\nfirst *para*\n\n- one\n- two\n\nlast para";
  const QString nested = "<div>\n\n# Title\n\n<b>\n\nfirst *para*\n\n> quote\n\nlast para";
  for (const QString& base : {plain, nested}) {
    SCOPED_TRACE(base.toStdString());
    mView->ReceiveText(base);
    ASSERT_TRUE(EndsAsAFullSwapOf(base));

    // Typing fast: only the pause after the last key renders.
    Type(mView->InputArea, "typed *fast*\n");
    EXPECT_TRUE(EndsAsAFullSwapOf(Current()));
    EXPECT_EQ(mView->HTML(), DuvavozeZiz::ToHTML(Current()));

    // Typing across the pause: the first text shows, then the second.
    Change(base + "\n\nacross one");
    ASSERT_TRUE(WaitFor([&] { return mView->HTML() == DuvavozeZiz::ToHTML(base + "\n\nacross one"); }));
    Change(base + "\n\nacross *two*");
    EXPECT_TRUE(EndsAsAFullSwapOf(base + "\n\nacross *two*"));
    EXPECT_EQ(Status(), PreviewCounts::MarkdownStatus(base + "\n\nacross *two*"));

    // Copy HTML while the pause's rendering still waits for the worker:
    // the fragment of the text on screen, converted there and then, and
    // shown; the worker's late result changes nothing.
    Hold();
    Change(base + "\n\ncopied");
    ASSERT_TRUE(WaitFor([&] { return mView->RenderWaiting(); }));
    Click(mView->CopyButton);
    EXPECT_EQ(QApplication::clipboard()->text(), DuvavozeZiz::ToHTML(base + "\n\ncopied"));
    EXPECT_FALSE(mView->RenderWaiting());
    Open();
    EXPECT_TRUE(EndsAsAFullSwapOf(base + "\n\ncopied"));

    // Another document arrives while the typed text still converts: it
    // renders at once, and the typed text never shows.
    WatchFor("switched away");
    Hold();
    Change(base + "\n\nswitched away");
    ASSERT_TRUE(WaitFor([&] { return LatestWork::Outstanding() > 0; }));
    mView->ReceiveText(base + "\n\nother *document*");
    EXPECT_EQ(mView->HTML(), DuvavozeZiz::ToHTML(base + "\n\nother *document*"));
    Open();
    EXPECT_TRUE(EndsAsAFullSwapOf(base + "\n\nother *document*"));
    EXPECT_EQ(Seen(), 0);

    // A stale result: the pause ends on a text whose conversion is held,
    // the user types on, and the held result comes after the change. It
    // is never shown; the text after the change is.
    WatchFor("stale");
    Hold();
    Change(base + "\n\nstale");
    ASSERT_TRUE(WaitFor([&] { return mView->RenderWaiting(); }));
    Change(base + "\n\nfresh");
    EXPECT_FALSE(mView->RenderWaiting());
    Open();
    EXPECT_TRUE(EndsAsAFullSwapOf(base + "\n\nfresh"));
    EXPECT_EQ(Seen(), 0);
    EXPECT_EQ(Status(), PreviewCounts::MarkdownStatus(base + "\n\nfresh"));
    mView->SetConversionHookForTesting({});
  }
}

// A big text, as pasted: sections past kBig, the size the tests below
// render on the worker from, each with a `marker` the page can be watched
// for. (The view's own size is larger; the page would only take longer.)
constexpr qsizetype kBig = 8 * 1024;
QString BigDocument(const QString& marker, qsizetype size = 2 * kBig) {
  QString text;
  for (int k = 0; text.size() < size; ++k)
    text += "## " + marker + " " + QString::number(k) + "\n\nSome *emphasis* and `code`.\n\n- one\n- two\n\n";
  return text;
}

// A big text handed over renders on the worker: the call returns at once,
// the window goes on taking events while the conversion runs, the old
// preview stays with the status saying work is under way, and the result
// shows as rendering at once would have shown it.
TEST_F(MarkdownUIPreparedTest, BigTextsRenderOnTheWorkerWhileTheWindowAnswers) {
  mView->BackgroundFrom = kBig;
  mView->ReceiveText("# small");
  ASSERT_TRUE(EndsAsAFullSwapOf("# small"));
  const QString big = BigDocument("big");
  Hold();
  mView->ReceiveText(big);
  EXPECT_TRUE(mView->RenderWaiting());
  EXPECT_EQ(Status(), "Rendering…");
  bool answered = false;
  QTimer::singleShot(0, [&] { answered = true; });
  ASSERT_TRUE(WaitFor([&] { return answered; }));
  EXPECT_GT(LatestWork::Outstanding(), 0);
  EXPECT_TRUE(ShowsRenderingOf("# small"));
  Open();
  ASSERT_TRUE(ViewTesting::WaitForWork());
  EXPECT_FALSE(mView->RenderWaiting());
  EXPECT_EQ(mView->HTML(), DuvavozeZiz::ToHTML(big));
  EXPECT_EQ(Status(), PreviewCounts::MarkdownStatus(big));
  EXPECT_TRUE(EndsAsAFullSwapOf(big));

  // Below the size, a text renders here and now, as it always has.
  mView->BackgroundFrom = qsizetype(1) << 40;
  mView->ReceiveText(big + "more");
  EXPECT_FALSE(mView->RenderWaiting());
  EXPECT_EQ(LatestWork::Outstanding(), 0);
  EXPECT_EQ(Status(), PreviewCounts::MarkdownStatus(big + "more"));
}

// A newer text or Clear supersedes a big text still converting: its result
// never shows. Copy asks for the fragment of the text on screen and gets it
// at once, converted there and then.
TEST_F(MarkdownUIPreparedTest, NewerTextsAndClearSupersedeABigTextsRendering) {
  mView->BackgroundFrom = kBig;
  const QString first = BigDocument("first"), second = BigDocument("second");
  WatchFor("first");
  Hold();
  mView->ReceiveText(first);
  mView->ReceiveText(second);
  Open();
  EXPECT_TRUE(EndsAsAFullSwapOf(second));
  EXPECT_EQ(Seen(), 0);
  EXPECT_EQ(Status(), PreviewCounts::MarkdownStatus(second));

  Hold();
  mView->ReceiveText(first);
  Click(mView->ClearButton);
  EXPECT_FALSE(mView->RenderWaiting());
  EXPECT_EQ(mView->HTML(), "");
  EXPECT_EQ(Status(), "0 words, 0 characters, 0 lines");
  Open();
  EXPECT_TRUE(EndsAsAFullSwapOf(""));
  EXPECT_EQ(Seen(), 0);

  Hold();
  mView->ReceiveText(second + "copied");
  Click(mView->CopyButton);
  EXPECT_EQ(QApplication::clipboard()->text(), DuvavozeZiz::ToHTML(second + "copied"));
  EXPECT_FALSE(mView->RenderWaiting());
  Open();
  EXPECT_TRUE(EndsAsAFullSwapOf(second + "copied"));
}

// A big text goes into the editor from a worker: until it lands the editor
// keeps the old text and takes no typing, while the text converts as it was
// received. The editor taking it is no change of the input: it converts
// once. A change after that, or before the load lands, or Clear, wins.
TEST_F(MarkdownUIPreparedTest, ABigTextLoadsIntoTheEditorFromAWorkerAndConvertsAsReceived) {
  mView->BackgroundFrom = kBig;
  mView->ReceiveText("# small");
  ASSERT_TRUE(EndsAsAFullSwapOf("# small"));
  // Lone CRs, which the editor keeps and the document reads as LF, and a
  // character beyond the BMP.
  const QString big = BigDocument("big").replace("\n\n- one", "\r\r- one") + "\U0001F600 end";
  std::atomic<int> conversions = 0;
  mView->SetConversionHookForTesting([&] { ++conversions; });
  mView->ReceiveText(big);
  EXPECT_EQ(mView->InputArea->Text(), "# small");
  EXPECT_TRUE(mView->InputArea->ReadOnly());
  ASSERT_TRUE(ViewTesting::WaitForWork());
  EXPECT_EQ(mView->InputArea->Text(), big);
  EXPECT_FALSE(mView->InputArea->ReadOnly());
  EXPECT_TRUE(EndsAsAFullSwapOf(LineEnds::EditorDocument(big)));
  EXPECT_EQ(conversions, 1);
  EXPECT_EQ(mView->HTML(), DuvavozeZiz::ToHTML(LineEnds::EditorDocument(big)));
  EXPECT_EQ(Status(), PreviewCounts::MarkdownStatus(big));

  // Typed into, the editor's text is the input from then on.
  Type(mView->InputArea, "typed ");
  ASSERT_TRUE(Current().startsWith("typed ## big 0"));
  EXPECT_TRUE(EndsAsAFullSwapOf(Current()));
  mView->SetConversionHookForTesting({});

  for (const bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "Clear" : "a change");
    mView->ReceiveText(BigDocument("superseded"));
    if (clear)
      Click(mView->ClearButton);
    else
      Change("# changed");
    ASSERT_TRUE(ViewTesting::WaitForWork());
    EXPECT_EQ(mView->InputArea->Text(), clear ? "" : "# changed");
    EXPECT_FALSE(mView->InputArea->ReadOnly());
    EXPECT_TRUE(EndsAsAFullSwapOf(clear ? "" : "# changed"));
  }
}

// A text past DeferFrom is not converted for the page, which says it is too
// large even where its fragment would fit; the status counts. Copy HTML and
// Save HTML… have the fragment made on the worker, the status saying so,
// and then copy or save the whole of it. A newer text or Clear supersedes
// the request: nothing is copied or saved for the text that went.
TEST_F(MarkdownUIPreparedTest, ATextPastDeferFromConvertsOnlyForCopyAndSave) {
  SaveDialogs dialogs;
  mView->BackgroundFrom = kBig;
  mView->DeferFrom = 2 * kBig;
  const QString big = BigDocument("deferred");
  ASSERT_GE(big.size(), mView->DeferFrom);
  ASSERT_LE(DuvavozeZiz::ToHTML(big).size(), mView->PreviewLimit);
  mView->ReceiveText(big);
  EXPECT_TRUE(ShowsFragment(MarkdownUI::TooLargeNotice()));
  ASSERT_TRUE(ViewTesting::WaitForWork());
  EXPECT_EQ(Status(), PreviewCounts::MarkdownStatus(big));

  QApplication::clipboard()->setText("before");
  Hold();
  Click(mView->CopyButton);
  EXPECT_TRUE(mView->RequestWaiting());
  EXPECT_EQ(Status(), "Rendering…");
  EXPECT_EQ(QApplication::clipboard()->text(), "before");
  Open();
  ASSERT_TRUE(WaitFor([&] { return !mView->RequestWaiting(); }));
  EXPECT_EQ(QApplication::clipboard()->text(), DuvavozeZiz::ToHTML(big));
  EXPECT_EQ(Status(), PreviewCounts::MarkdownStatus(big));
  EXPECT_TRUE(ShowsFragment(MarkdownUI::TooLargeNotice()));
  // Made once, the fragment is at hand.
  Click(mView->SaveButton);
  EXPECT_FALSE(mView->RequestWaiting());
  EXPECT_EQ(dialogs.asked, QStringList{"preview.html"});
  EXPECT_EQ(dialogs.Saved(), MarkdownPage::PageHTML(DuvavozeZiz::ToHTML(big)));

  // Save asks where only once the fragment is made.
  const QString other = big + "other";
  mView->ReceiveText(other);
  ASSERT_TRUE(ViewTesting::WaitForWork());
  Hold();
  Click(mView->SaveButton);
  EXPECT_EQ(dialogs.asked.size(), 1);
  Open();
  ASSERT_TRUE(WaitFor([&] { return !mView->RequestWaiting(); }));
  EXPECT_EQ(dialogs.asked.size(), 2);
  EXPECT_EQ(dialogs.Saved(), MarkdownPage::PageHTML(DuvavozeZiz::ToHTML(other)));

  // Superseded: by a newer text during a Copy, by Clear during a Save.
  const QString newer = big + "newer";
  Hold();
  mView->ReceiveText(big + "copied");
  Click(mView->CopyButton);
  mView->ReceiveText(newer);
  EXPECT_FALSE(mView->RequestWaiting());
  Open();
  ASSERT_TRUE(ViewTesting::WaitForWork());
  EXPECT_EQ(QApplication::clipboard()->text(), DuvavozeZiz::ToHTML(big));
  EXPECT_EQ(Status(), PreviewCounts::MarkdownStatus(newer));
  EXPECT_TRUE(ShowsFragment(MarkdownUI::TooLargeNotice()));
  Hold();
  Click(mView->SaveButton);
  Click(mView->ClearButton);
  Open();
  ASSERT_TRUE(ViewTesting::WaitForWork());
  EXPECT_EQ(dialogs.asked.size(), 2);
  EXPECT_TRUE(EndsAsAFullSwapOf(""));

  // HTML() makes a deferred text's fragment here and now.
  mView->ReceiveText(newer);
  EXPECT_EQ(mView->HTML(), DuvavozeZiz::ToHTML(newer));
}

// In a document whose raw HTML nests the rest, a change near the end
// parses only the rest from a point before it, whether the point was found
// beside the conversion (typing) or when the rendering is made (a text
// received); a page changed behind the view's back refuses the cut and
// takes the full update. Each step ends as a whole swap.
TEST_F(MarkdownUIPreparedTest, ChangesAtTheEndOfANestParseOnlyTheRest) {
  QString base;
  for (int k = 0; k < 20; ++k) base += "<div>\n\n<b>\n\npara *" + QString::number(k) + "*\n\n";
  mView->ReceiveText(base);
  ASSERT_TRUE(EndsAsAFullSwapOf(base));
  const auto cuts = [&] { return Evaluate(mView->Viewer, "window.mossglintCuts||0").toInt(); };
  const struct {
    const char* name;
    QString text;
    bool received;
    QString behindTheViewsBack;
    bool cut;
  } steps[] = {
      {"typed at the end", base + "typed", false, "", true},
      {"typed on", base + "typed *on*", false, "", true},
      {"received", base + "typed *on*\n\n- a list", true, "", true},
      {"the page changed", base + "typed *on* again", false,
       "var e=document.getElementById('c');while(e.lastElementChild)e=e.lastElementChild;"
       "e.appendChild(document.createTextNode('zz'));1",
       false},
      {"typed after the full update", base + "typed *on* again!", false, "", true},
  };
  for (const auto& step : steps) {
    if (!step.behindTheViewsBack.isEmpty()) {
      ASSERT_EQ(Evaluate(mView->Viewer, step.behindTheViewsBack).toInt(), 1);
    }
    const int before = cuts();
    if (step.received)
      mView->ReceiveText(step.text);
    else
      Change(step.text);
    EXPECT_TRUE(EndsAsAFullSwapOf(step.text)) << step.name;
    EXPECT_EQ(cuts() > before, step.cut) << step.name;
  }
  // A view told not to cut sends the same edit whole, to the same page.
  mView->CutEdits = false;
  const int before = cuts();
  const QString uncut = base + "typed *on* again! and on";
  Change(uncut);
  EXPECT_TRUE(EndsAsAFullSwapOf(uncut));
  EXPECT_EQ(cuts(), before);
}

}  // namespace
