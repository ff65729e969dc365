#include "platform/Dialogs.h"
#include "app/widgets/SegmentedButton.h"
#include "tests/support/ViewTesting.h"
#include "tests/tools/preview/PreviewTesting.h"
#include "tools/preview/HtmlPageSource.h"
#include "tools/preview/HtmlPreviewTool.h"
#include "tools/preview/HtmlPreviewUI.h"
#include "tools/preview/PreviewSamples.h"
#include "tools/preview/ScriptDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace PreviewTesting;
using ViewTesting::Click;
using ViewTesting::ShowsError;

class HtmlPreviewUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    mView.reset(static_cast<HtmlPreviewUI*>(HtmlPreviewTool().CreateView()));
    ViewTesting::Show(*mView);
    mView->ArrangeControls();
    ASSERT_TRUE(WaitFor([&] { return mView->PageLoaded(); }));
  }
  void TearDown() override { Dialogs::SetFileHookForTesting({}); }

  QString Status() const { return mView->StatusLabel->text(); }
  QString Title() { return Evaluate(mView->Viewer, "document.title").toString(); }
  // Waits until the page is loaded and no delayed rendering (which setting
  // the editor's text also starts) is still to come.
  bool Settled() {
    return WaitFor(
        [&] { return (mView->RenderTimer() == nullptr || !mView->RenderTimer()->isActive()) && mView->PageLoaded(); });
  }
  // Replaces the input as a received text and waits for its page.
  void Show(const QString& text) {
    mView->ReceiveText(text);
    ASSERT_TRUE(Settled());
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  }

  std::unique_ptr<HtmlPreviewUI> mView;
};

TEST_F(HtmlPreviewUITest, OpensWithOnlyThePolicyAndZeroCounts) {
  EXPECT_EQ(mView->PageSource(), HtmlPageSource::PolicyTag());
  EXPECT_EQ(Status(), "0 characters, 0 lines");
  EXPECT_FALSE(mView->ScriptsCheck->isChecked());
  EXPECT_EQ(mView->ViewportMenu->SelectedSegment(), 0);
  EXPECT_FALSE(mView->InputArea->DisplayGutter());
}

// Keys typed in a burst render once, 400 ms after the last of them.
TEST_F(HtmlPreviewUITest, TypingRendersOnceAfterThePause) {
  const QString page = PageAddress(mView->Viewer);
  Type(mView->InputArea, "<b>");
  ASSERT_NE(mView->RenderTimer(), nullptr);
  EXPECT_EQ(mView->RenderTimer()->interval(), 400);
  EXPECT_TRUE(mView->RenderTimer()->isActive());
  EXPECT_EQ(Status(), "0 characters, 0 lines");
  EXPECT_EQ(PageAddress(mView->Viewer), page);
  ASSERT_TRUE(WaitFor([&] { return Status() == "3 characters, 1 line"; }));
  EXPECT_FALSE(mView->RenderTimer()->isActive());
  // One new page, the next in turn.
  const QString next =
      page.left(page.lastIndexOf('/') + 1) + QString::number(page.mid(page.lastIndexOf('/') + 1).toInt() + 1);
  EXPECT_EQ(PageAddress(mView->Viewer), next);

  Type(mView->InputArea, "\nx");
  ASSERT_TRUE(WaitFor([&] { return Status() == "5 characters, 2 lines"; }));
  EXPECT_EQ(mView->InputArea->Text(), "<b>\rx");
}

// Without "Run scripts" no script of the page runs, not even one before
// <head>; ticking the box renders at once, and then it does.
TEST_F(HtmlPreviewUITest, ScriptsRunOnlyWhenAllowed) {
  Show(
      "<script>document.title = 'ran'</script><!DOCTYPE html><html><head><title>quiet</title></head>"
      "<body onload=\"document.title = 'loaded'\"><p>x</p></body></html>");
  EXPECT_EQ(Title(), "quiet");
  Click(mView->ScriptsCheck);
  EXPECT_FALSE(mView->PageLoaded());  // a reload started without the delay
  ASSERT_TRUE(WaitFor([&] { return mView->PageLoaded(); }));
  EXPECT_EQ(Title(), "loaded");
  EXPECT_EQ(mView->PageSource(), mView->InputArea->Text());
}

// A page whose script never returns keeps its renderer busy for good. With
// scripts still on, the next page loads once the render budget is spent;
// a page that loops on every try is given up with a message; unticking
// "Run scripts" ends the looping renderer at once.
TEST_F(HtmlPreviewUITest, APageThatLoopsForeverLeavesTheNextOneWorking) {
  mView->Viewer->SetRenderBudgetForTesting(3000);
  const QString loop = "<title>loop</title><script>while(true){}</script>";
  const auto looping = [&] { return WaitFor([&] { return mView->Viewer->title() == "loop"; }); };
  mView->ScriptsCheck->setChecked(true);
  ASSERT_TRUE(Settled());
  mView->ReceiveText(loop);
  ASSERT_TRUE(looping());
  Show("<title>next</title><p>fine</p>");
  EXPECT_EQ(Title(), "next");
  EXPECT_FALSE(ShowsError(mView->StatusLabel));

  mView->ReceiveText(loop);
  ASSERT_TRUE(looping());
  EXPECT_TRUE(WaitFor([&] { return ShowsError(mView->StatusLabel); }));
  EXPECT_EQ(Status(), "The page did not finish loading in time, so its scripts were stopped.");

  mView->ReceiveText(loop);
  ASSERT_TRUE(WaitFor([&] { return mView->Viewer->title() == "loop"; }));
  mView->ScriptsCheck->setChecked(false);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Title(), "loop");
  EXPECT_EQ(Status(), "49 characters, 1 line");
}

TEST_F(HtmlPreviewUITest, SamplesAndStatus) {
  Click(mView->SampleButton);
  EXPECT_EQ(mView->InputArea->Text(), PreviewSamples::Html());
  EXPECT_EQ(Status(), "712 characters, 24 lines");
  EXPECT_TRUE(mView->InputArea->hasFocus());
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Title(), "Hello");
  EXPECT_EQ(Evaluate(mView->Viewer, "document.querySelector('h1').textContent").toString(), "Hello, Mossglint!");

  QApplication::clipboard()->setText("\U0001F600");
  Click(mView->ClipboardButton);
  EXPECT_EQ(Status(), "1 characters, 1 line");
  Click(mView->ClearButton);
  EXPECT_EQ(Status(), "0 characters, 0 lines");
}

TEST_F(HtmlPreviewUITest, ViewportWidthsCentreTheViewer) {
  const struct {
    int width, height, segment;
    QRect viewer;
  } cases[] = {
      {744, 776, 0, {12, 398, 720, 298}},   {744, 777, 0, {12, 398, 720, 299}},  {744, 776, 1, {12, 398, 720, 298}},
      {1000, 776, 1, {116, 398, 768, 298}}, {744, 776, 2, {177, 398, 390, 298}}, {745, 776, 2, {177, 398, 390, 298}},
      {744, 716, 2, {177, 368, 390, 268}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " segment " << c.segment);
    mView->resize(c.width, c.height);
    mView->ViewportMenu->SetSelectedSegment(c.segment);
    mView->ArrangeControls();
    EXPECT_EQ(mView->Viewer->geometry(), c.viewer);
    EXPECT_EQ(mView->InputArea->geometry(), QRect(12, 72, c.width - 24, (c.height - 180) / 2));
    EXPECT_EQ(mView->PreviewLabel->y(), c.viewer.y() - 20);
    EXPECT_EQ(mView->BrowserButton->y(), c.height - 64);
  }
  // A click on a segment lays out again and loads nothing.
  mView->resize(1000, 776);
  const QString page = PageAddress(mView->Viewer);
  Click(mView->ViewportMenu->Segment(2));
  EXPECT_EQ(mView->Viewer->geometry(), QRect(305, 398, 390, 298));
  EXPECT_EQ(PageAddress(mView->Viewer), page);
}

// The view's minimum height is that of its design, whatever height it was
// last laid out for: a window grown to hold the view can shrink again.
TEST_F(HtmlPreviewUITest, TheMinimumHeightDoesNotFollowTheHeight) {
  QList<int> minimums;
  for (const int height : {596, 716, 776, 900, 1300}) {
    mView->resize(744, height);
    mView->ArrangeControls();
    minimums << mView->layout()->minimumSize().height();
  }
  for (const int minimum : minimums) {
    EXPECT_EQ(minimum, minimums.front());
    EXPECT_LE(minimum, 596);
  }
}

// A page that loops dialogs with "Run scripts" on: the dialog stands over
// the view, modal to nothing, and the view's controls take input while it
// waits; unticking "Run scripts" ends it, and so does leaving the tool.
// (The engine waits for a dialog inside its own work, so the test acts
// from within that wait.)
TEST_F(HtmlPreviewUITest, TurningScriptsOffOrLeavingEndsThePagesDialogs) {
  const QString loop =
      "<title>asks</title><script>addEventListener('load',function(){setTimeout(function(){"
      "for(;;){alert('again');}},0);});</script>";
  int shown = 0;
  bool blocking = false;
  std::function<void()> act;
  QPointer<ScriptDialog> acted;
  QObject context;
  QObject::connect(mView->Viewer->Page(), &PreviewPage::ScriptDialogShown, &context, [&](ScriptDialog* dialog) {
    ++shown;
    blocking = blocking || dialog->isModal() || QApplication::activeModalWidget() != nullptr;
    QPointer<ScriptDialog> open = dialog;
    QTimer::singleShot(0, &context, [&, open] {
      if (open == nullptr || !act) return;
      acted = open;
      std::exchange(act, nullptr)();
    });
  });
  Click(mView->ScriptsCheck);
  ASSERT_TRUE(Settled());
  act = [&] { Click(mView->ScriptsCheck); };
  mView->ReceiveText(loop);
  ASSERT_TRUE(WaitFor([&] { return !act && !mView->ScriptsCheck->isChecked(); }));
  EXPECT_FALSE(blocking);
  EXPECT_TRUE(WaitFor([&] { return acted == nullptr; })) << "the dialog is still open";
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Title(), "asks");

  // Scripts on again: the dialogs come back; the view hidden, they end.
  const int before = shown;
  act = [&] { mView->hide(); };
  Click(mView->ScriptsCheck);
  ASSERT_TRUE(WaitFor([&] { return !act; }));
  EXPECT_GT(shown, before);
  EXPECT_TRUE(WaitFor([&] { return acted == nullptr; })) << "the dialog is still open";
  const int hidden = shown;
  QTest::qWait(300);
  EXPECT_EQ(shown, hidden);
  mView->show();
}

TEST_F(HtmlPreviewUITest, AReloadKeepsTheScrollPosition) {
  Show("<body style=\"margin:0\"><div style=\"height:5000px\">tall</div></body>");
  mView->Viewer->RunScript("window.scrollTo(0, 700);");
  ASSERT_TRUE(WaitFor([&] { return mView->Viewer->ScrollY() == 700; }));
  mView->Render();
  EXPECT_EQ(mView->ScrollY(), 700);
  ASSERT_TRUE(WaitFor([&] { return mView->PageLoaded(); }));
  // Asked of the new page itself, so no report left from the old one counts.
  EXPECT_TRUE(WaitFor([&] { return Evaluate(mView->Viewer, "window.scrollY").toInt() == 700; }));
}

// "Save..." writes the typed HTML without the policy, and "Open in Browser"
// the page with it; both turn the editor's lone CR line ends into LF.
TEST_F(HtmlPreviewUITest, SaveAndOpenInBrowserWriteLinesOtherProgramsRead) {
  UrlRecorder outside({"file"});
  QStringList asked;
  QTemporaryDir dir;
  Dialogs::SetFileHookForTesting([&](bool save, const QString& name) {
    asked << name;
    return save ? dir.filePath("saved.html") : QString();
  });
  Click(mView->SaveButton);  // empty: no dialog
  EXPECT_TRUE(asked.isEmpty());

  Type(mView->InputArea, "<p>a</p>\n<p>b</p>");
  Click(mView->SaveButton);
  EXPECT_EQ(asked, QStringList{"page.html"});
  EXPECT_EQ(Read(dir.filePath("saved.html")), "<p>a</p>\n<p>b</p>");

  Click(mView->BrowserButton);
  ASSERT_EQ(outside.Opened.size(), 1);
  const QString written = outside.Opened.first().toLocalFile();
  EXPECT_EQ(written, QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                         .filePath(QStringLiteral("mossglint-%1/mossglint-preview.html").arg(geteuid())));
  EXPECT_EQ(Read(written), (HtmlPageSource::PolicyTag() + "<p>a</p>\n<p>b</p>").toUtf8());
  EXPECT_FALSE(ShowsError(mView->StatusLabel));
}

TEST_F(HtmlPreviewUITest, OpenInBrowserRefusesAFolderOthersCanEnter) {
  UrlRecorder outside({"file"});
  const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("mossglint-%1").arg(geteuid()));
  QDir().mkpath(folder);
  ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
  Click(mView->BrowserButton);
  EXPECT_EQ(Status(), "Could not open the browser: The temporary folder " + folder + " is open to other users.");
  EXPECT_TRUE(ShowsError(mView->StatusLabel));
  EXPECT_TRUE(outside.Opened.isEmpty());
  QDir(folder).removeRecursively();
}

TEST_F(HtmlPreviewUITest, AFileLoadsAsTheInputWithItsLineEnds) {
  QTemporaryDir dir;
  QFile file(dir.filePath("page.html"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<h1>One</h1>\r\n<h1>Two</h1>\r\n");
  file.close();
  Dialogs::SetFileHookForTesting([&](bool save, const QString&) { return save ? QString() : file.fileName(); });
  Click(mView->SelectFileButton);
  EXPECT_EQ(mView->InputArea->Text(), "<h1>One</h1>\r\n<h1>Two</h1>\r\n");
  EXPECT_EQ(Status(), "28 characters, 3 lines");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Evaluate(mView->Viewer, "document.querySelectorAll('h1').length").toInt(), 2);
}

}  // namespace
