/*
 * Exercises the window that offers a new release: its texts, its layout, and what its buttons and
 * keys do. A test parses a feed literal, hands the release to a window, clicks or types, and then
 * looks at the addresses given to the desktop, the stored skipped version and whether the window
 * has gone. The window deletes itself after closing, so the fixture holds it through a guarded
 * pointer. That deletion is a posted event and has to be delivered before the pointer tells
 * anything.
 */
#include "app/update/UpdateManager.h"
#include "app/update/UpdateWindow.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>

namespace {

// Receives the addresses the window asks the desktop to open.
class BrowserCatcher : public QObject {
  Q_OBJECT
 public:
  BrowserCatcher() {
    for (const char* scheme : {"http", "https", "file", "ftp", "mailto"})
      QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~BrowserCatcher() override {
    // Handlers are registered for the whole process, so the same schemes are given back before the
    // next catcher installs its own.
    for (const char* scheme : {"http", "https", "file", "ftp", "mailto"}) QDesktopServices::unsetUrlHandler(scheme);
  }
  QStringList Opened;
 public slots:
  void Open(const QUrl& url) { Opened << url.toString(); }
};

class UpdateWindowTest : public ShellTest {
 protected:
  void TearDown() override {
    // Null when the window closed during the test; one that is still open is removed here.
    if (mWindow) delete mWindow.data();
    ShellTest::TearDown();
  }

  // A window offering the release of `feed`, shown as the manager shows it.
  UpdateWindow* Offer(const char* feed) {
    // The pointer follows the latest window alone, so an earlier one must be gone before the next
    // offer.
    mWindow = new UpdateWindow();
    const auto release = UpdateKit::ParseRelease(feed);
    // Not a fatal assertion, since those cannot be used in a function that returns a value.
    EXPECT_TRUE(release) << feed;
    mWindow->Configure(release, "1.1.0");
    mWindow->show();
    QApplication::setActiveWindow(mWindow);
    return mWindow;
  }

  // True once the window has closed and gone.
  bool Gone() {
    // No event loop runs here, so the deletion posted by closing is delivered by hand. A window
    // that did not close leaves the pointer set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return mWindow.isNull();
  }

  QPointer<UpdateWindow> mWindow;
};

TEST_F(UpdateWindowTest, ShowsTheReleaseAsTheFeedGaveIt) {
  struct Case {
    const char* feed;
    const char* headline;
    const char* detail;
    const char* notes;
  };
  // Notes of nothing but white space give way to a fixed sentence. The last case has text between
  // its blank lines, so those lines are kept. Without a release date the detail begins with the
  // installed version.
  const Case cases[] = {
      {R"({"version":"1.2.0"})", "Mossglint 1.2.0 is available", "You have version 1.1.0.",
       "No release notes were provided."},
      {R"({"version":"1.2.0","released":"2026-03-01","notes":""})", "Mossglint 1.2.0 is available",
       "Released 2026-03-01. You have version 1.1.0.", "No release notes were provided."},
      {R"({"version":"2.0 beta","released":"March 1","notes":" \t\n\r\n "})", "Mossglint 2.0 beta is available",
       "Released March 1. You have version 1.1.0.", "No release notes were provided."},
      {R"({"version":"1.3","notes":["","Faster diff.","Fixes.",""]})", "Mossglint 1.3 is available",
       "You have version 1.1.0.", "\nFaster diff.\nFixes.\n"},
  };
  for (const Case& c : cases) {
    UpdateWindow* window = Offer(c.feed);
    EXPECT_EQ(window->HeadlineLabel()->text(), c.headline);
    EXPECT_EQ(window->DetailLabel()->text(), c.detail);
    EXPECT_EQ(window->DetailLabel()->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(window->NotesArea()->toPlainText(), c.notes) << c.feed;
    EXPECT_FALSE(window->NotesArea()->textCursor().hasSelection());
    EXPECT_EQ(window->NotesArea()->textCursor().position(), 0);
    EXPECT_TRUE(window->NotesArea()->isReadOnly());
    // A reader reaches the notes' end and start with the keys.
    QTest::keyClick(window->NotesArea(), Qt::Key_End, Qt::ControlModifier);
    // characterCount() includes the closing paragraph separator, so the last position is one less:
    // for "abc" it is 4 - 1 = 3.
    EXPECT_EQ(window->NotesArea()->textCursor().position(), window->NotesArea()->document()->characterCount() - 1);
    QTest::keyClick(window->NotesArea(), Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    // Sizes are compared because selectedText() has U+2029 where the plain text has a newline.
    EXPECT_EQ(window->NotesArea()->textCursor().selectedText().size(), window->NotesArea()->toPlainText().size());
    delete window;
  }
}

TEST_F(UpdateWindowTest, IsAFixedModelessWindowWithTheApplicationsMenus) {
  UpdateWindow* window = Offer(R"({"version":"1.2.0"})");
  EXPECT_EQ(window->windowTitle(), "Software Update");
  EXPECT_FALSE(window->isModal());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  QWidget* content = window->findChild<QWidget*>("Content");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->size(), QSize(520, 390));
  // Equal limits are what keep the window from being resized. The content is measured by itself
  // above, as the window also holds a menu bar.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  QMenuBar* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->actions().size(), 6);
  EXPECT_EQ(window->NotesCaption()->text(), "What's new");
  EXPECT_EQ(window->SkipButton()->geometry(), QRect(20, 346, 140, 24));
  EXPECT_EQ(window->DownloadButton()->geometry(), QRect(400, 346, 100, 24));
  // This is what lets Return start the download in the keyboard test below.
  EXPECT_TRUE(window->DownloadButton()->isDefault());
}

TEST_F(UpdateWindowTest, DownloadOpensOnlyAWebAddressAndAlwaysCloses) {
  struct Case {
    const char* feed;
    const char* opened;  // "" for nothing
  };
  // An empty entry for this platform opens nothing even though a page is given, because the page
  // replaces a missing entry and not an empty one. A bare path has no scheme and is refused like
  // the other non-web addresses.
  const Case cases[] = {
      {R"({"version":"2","url":"https://page","downloads":{"Linux":"https://example.org/pkg.deb"}})",
       "https://example.org/pkg.deb"},
      {R"({"version":"2","url":"https://example.org/page","downloads":{"mac":"https://dmg"}})",
       "https://example.org/page"},
      {R"({"version":"2","url":"http://example.org/page"})", "http://example.org/page"},
      {R"({"version":"2","url":"https://page","downloads":{"linux":""}})", ""},
      {R"({"version":"2"})", ""},
      // A feed must not make the desktop open local files or other programs.
      {R"({"version":"2","downloads":{"linux":"file:///usr/bin/xterm"}})", ""},
      {R"({"version":"2","url":"ftp://example.org/pkg"})", ""},
      {R"({"version":"2","url":"mailto:someone@example.org"})", ""},
      {R"({"version":"2","url":"/usr/bin/xterm"})", ""},
  };
  for (const Case& c : cases) {
    BrowserCatcher browser;
    UpdateWindow* window = Offer(c.feed);
    QTest::mouseClick(window->DownloadButton(), Qt::LeftButton);
    EXPECT_EQ(browser.Opened, *c.opened ? QStringList{c.opened} : QStringList{}) << c.feed;
    EXPECT_TRUE(Gone()) << c.feed;
  }
  // Downloading does not mark the version as skipped.
  EXPECT_EQ(Settings::GetString("updateSkipVersion", "none"), "none");
}

TEST_F(UpdateWindowTest, SkipStoresTheVersionAndRemindStoresNothing) {
  // With another version stored beforehand, the test can tell an untouched setting from one that
  // was overwritten or removed.
  UpdateManager::SkipVersion("1.1.5");
  QTest::mouseClick(Offer(R"({"version":" 1.2.0 "})")->RemindButton(), Qt::LeftButton);
  EXPECT_TRUE(Gone());
  EXPECT_EQ(Settings::GetString("updateSkipVersion", ""), "1.1.5");

  // The version is stored trimmed. The manager compares skipped versions as text, so a stray space
  // would bring the release up again at launch.
  QTest::mouseClick(Offer(R"({"version":" 1.2.0 "})")->SkipButton(), Qt::LeftButton);
  EXPECT_TRUE(Gone());
  Settings::ResetForTesting();  // saved at once
  EXPECT_EQ(Settings::GetString("updateSkipVersion", ""), "1.2.0");
}

TEST_F(UpdateWindowTest, ReturnDownloadsAndEscapeRemindsLater) {
  {
    BrowserCatcher browser;
    UpdateWindow* window = Offer(R"({"version":"2","url":"https://example.org/"})");
    // Return must reach the default button even while the notes have the focus.
    window->NotesArea()->setFocus();
    QTest::keyClick(window->NotesArea(), Qt::Key_Return);
    EXPECT_EQ(browser.Opened, QStringList{"https://example.org/"});
    EXPECT_TRUE(Gone());
  }
  {
    BrowserCatcher browser;
    UpdateWindow* window = Offer(R"({"version":"2","url":"https://example.org/"})");
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(browser.Opened.isEmpty());
    EXPECT_TRUE(Gone());
    EXPECT_EQ(Settings::GetString("updateSkipVersion", "none"), "none");
  }
}

}  // namespace

#include "UpdateWindowTest.moc"
