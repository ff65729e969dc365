/*
 * Drives the About window and the licence notices window through menu items and simulated mouse
 * and key input, then checks their texts, geometry, colours and lifetime. Instance makes a window
 * when there is none and Existing only looks, so a test can tell a reused window from a new one. A
 * closed window is deleted through a posted event, which has to be flushed before Existing gives
 * null. Settings, palette, appearance override, clipboard and both windows are shared by the whole
 * process, so what one test changes can reach the next unless it is put back.
 */
#include "platform/Fonts.h"
#include "app/about/AboutIcon.h"
#include "app/about/AboutWindow.h"
#include "app/about/LicenseNotices.h"
#include "app/MainMenuBar.h"
#include "app/widgets/PanelColors.h"
#include "app/about/LicenseNoticesWindow.h"
#include "app/update/UpdateManager.h"
#include "platform/Appearance.h"
#include "app/widgets/Canvas.h"
#include "tests/support/QtPrinters.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/ReadableText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>

#include <optional>

namespace {

// Stands in for the browser: while one exists, https addresses opened through QDesktopServices
// land in Opened. Qt calls the handler by its slot name, which is why this needs Q_OBJECT, and the
// moc include at the end of the file.
class WebCatcher : public QObject {
  Q_OBJECT
 public:
  // The string must match the slot below exactly; a renamed slot would still compile and catch
  // nothing.
  WebCatcher() { QDesktopServices::setUrlHandler("https", this, "Open"); }
  // The handler is registered for the whole process, so it is withdrawn before this object goes.
  ~WebCatcher() override { QDesktopServices::unsetUrlHandler("https"); }
  QStringList Opened;
 public slots:
  void Open(const QUrl& url) { Opened << url.toString(); }
};

// Looks for one exact match; alpha plays no part, since rgb() of a QColor is always opaque.
// Blended edge pixels of drawn text do not count, only those in the full colour. An empty image
// gives false.
bool HasPixel(const QImage& image, const QColor& colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgb() == colour.rgb()) return true;
  return false;
}

class AboutWindowTest : public ShellTest {
 protected:
  // Deleting null does nothing, so tests that opened neither window, or closed them, need no
  // special case. The windows go before the base class takes down the rest.
  void TearDown() override {
    delete AboutWindow::Existing();
    delete LicenseNoticesWindow::Existing();
    Appearance::SetDarkForTesting(std::nullopt);
    ShellTest::TearDown();
  }

  // Closing only posts the deletion, and no event loop runs here to carry it out, so it is sent by
  // hand. The caller's pointer dangles afterwards.
  static void CloseAndDelete(QWidget* window) {
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(AboutWindowTest, TheHelpMenuShowsOneAboutWindowWithItsTexts) {
  MainWindow::Instance();
  MainMenuBar::Instance()->Item("HelpAboutMossglint")->trigger();
  AboutWindow* about = AboutWindow::Existing();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->windowTitle(), "About Mossglint");
  EXPECT_EQ(about->size(), QSize(380, 392));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(about->minimumSize(), about->maximumSize());
  EXPECT_FALSE(about->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(about->NameLabel()->text(), "Mossglint");
  EXPECT_EQ(about->VersionLabel()->text(), "Version 1.1.0");
  EXPECT_EQ(about->TaglineLabel()->text(), "Developer tools in one box - 42 tools");
  EXPECT_TRUE(about->CopyrightLabel()->text().contains(QString::number(QDate::currentDate().year())));
  // Centred across the window: (380 - 128) / 2 = 126.
  EXPECT_EQ(about->IconCanvas()->geometry(), QRect(126, 24, 128, 128));
  EXPECT_EQ(about->UpdateCheckBox()->text(), "Automatically check for updates");
  EXPECT_EQ(AboutWindow::WebsiteHost(), "mossglint.app");

  // A marker text: it survives the second trigger only if the same window is shown again without
  // being refilled.
  about->NameLabel()->setText("changed");
  MainMenuBar::Instance()->Item("HelpAboutMossglint")->trigger();
  EXPECT_EQ(AboutWindow::Existing(), about);
  EXPECT_EQ(about->NameLabel()->text(), "changed");  // not filled again

  CloseAndDelete(about);
  EXPECT_EQ(AboutWindow::Existing(), nullptr);
  // The marker went with the old window, so a new one has the proper name again.
  EXPECT_EQ(AboutWindow::Instance()->NameLabel()->text(), "Mossglint");
}

TEST_F(AboutWindowTest, TheTaglineCountsTheRegisteredTools) {
  std::vector<ToolRegistry::ToolFactory> tools = FortyTwoFakeTools();
  // Three instead of the usual 42, so a number fixed in the text would be noticed.
  tools.resize(3);
  UseTools(tools);
  EXPECT_EQ(AboutWindow::Instance()->TaglineLabel()->text(), "Developer tools in one box - 3 tools");
}

TEST_F(AboutWindowTest, TheCheckBoxShowsAndStoresTheAutomaticCheck) {
  struct Case {
    std::optional<qint64> stored;
    bool ticked;
  };
  // Without a stored value the check counts as on; of the stored values here only 1 ticks the box,
  // so 2 and -1 read as off.
  const Case cases[] = {{{}, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Case& c : cases) {
    // Both steps are needed for a fresh start: one drops the values held in memory, the other the
    // file they could be read from again.
    Settings::ResetForTesting();
    QFile::remove(Settings::SettingsFile());
    if (c.stored) Settings::SetInteger("updateCheckEnabled", *c.stored);
    AboutWindow* about = AboutWindow::Instance();
    // -9 is none of the stored cases, so it stands for "nothing stored" here and in the reads
    // below.
    EXPECT_EQ(about->UpdateCheckBox()->isChecked(), c.ticked) << c.stored.value_or(-9);
    // Opening writes nothing.
    EXPECT_EQ(Settings::GetInteger("updateCheckEnabled", -9), c.stored.value_or(-9));
    // SetInteger alone has not created the file, so a file at this point would mean that opening
    // the window had saved something.
    EXPECT_FALSE(QFile::exists(Settings::SettingsFile()));
    CloseAndDelete(about);
  }

  // The last case left -1 stored, so the box starts unticked and the first click turns it on.
  AboutWindow* about = AboutWindow::Instance();
  QTest::mouseClick(about->UpdateCheckBox(), Qt::LeftButton);
  // Forgets the values in memory, so the 1 read next must have reached the file with the click
  // itself.
  Settings::ResetForTesting();
  EXPECT_EQ(Settings::GetInteger("updateCheckEnabled", -9), 1);
  // From ticked, three clicks store 0, 1 and 0; the last one must win.
  QTest::mouseClick(about->UpdateCheckBox(), Qt::LeftButton);
  QTest::mouseClick(about->UpdateCheckBox(), Qt::LeftButton);
  QTest::mouseClick(about->UpdateCheckBox(), Qt::LeftButton);
  Settings::ResetForTesting();
  EXPECT_EQ(Settings::GetInteger("updateCheckEnabled", -9), 0);
  EXPECT_FALSE(UpdateManager::Checking());  // the switch starts no check
}

TEST_F(AboutWindowTest, ThePressOnALinkActsAnywhereOnItsCanvas) {
  WebCatcher browser;
  AboutWindow* about = AboutWindow::Instance();
  EXPECT_EQ(about->WebsiteLink()->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(about->NoticesLink()->cursor().shape(), Qt::PointingHandCursor);
  // Near the left edge here and far to the right for the notices link below: the whole canvas
  // takes the press, not just the words.
  QTest::mouseClick(about->WebsiteLink(), Qt::LeftButton, {}, QPoint(2, 9));
  EXPECT_EQ(browser.Opened, QStringList{"https://mossglint.app"});

  QTest::mouseClick(about->NoticesLink(), Qt::LeftButton, {}, QPoint(335, 9));
  LicenseNoticesWindow* notices = LicenseNoticesWindow::Existing();
  ASSERT_NE(notices, nullptr);
  // Lets the new window be laid out first; a scroll bar limits setValue to its range, which
  // depends on that layout.
  QApplication::processEvents();
  notices->NoticesArea()->verticalScrollBar()->setValue(50);
  QApplication::processEvents();
  // The text position at the top-left corner of the view serves as a measure of how far it is
  // scrolled.
  const int top = notices->NoticesArea()->cursorForPosition(QPoint(4, 4)).position();
  // Proves that the scrolling took effect; with 0 here the comparison after the second click would
  // hold even if that click had scrolled back to the start.
  EXPECT_GT(top, 0);
  QTest::mouseClick(about->NoticesLink(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(LicenseNoticesWindow::Existing(), notices);
  EXPECT_EQ(notices->NoticesArea()->cursorForPosition(QPoint(4, 4)).position(), top);

  // Closing the About window leaves the notices open.
  CloseAndDelete(about);
  EXPECT_EQ(LicenseNoticesWindow::Existing(), notices);
  EXPECT_TRUE(notices->isVisible());
}

TEST_F(AboutWindowTest, LinksTakeTheirColourFromTheAppearanceAtEachPaint) {
  AboutWindow* about = AboutWindow::Instance();
  const QColor light(10, 102, 214);
  const QColor dark(110, 170, 255);
  // Set after the window was made, and switched again below on the same window, so a colour picked
  // once at construction would fail one of the two halves.
  Appearance::SetDarkForTesting(false);
  QImage picture = about->NoticesLink()->grab().toImage();
  EXPECT_TRUE(HasPixel(picture, light));
  EXPECT_FALSE(HasPixel(picture, dark));
  Appearance::SetDarkForTesting(true);
  picture = about->WebsiteLink()->grab().toImage();
  EXPECT_TRUE(HasPixel(picture, dark));
  EXPECT_FALSE(HasPixel(picture, light));
}

// Every line, the version and the copyright included, stands out from the
// window it is drawn on in the light and the dark appearance alike.
TEST_F(AboutWindowTest, EveryLabelIsReadableInBothAppearances) {
  // Kept to be put back at the end: the palette belongs to the application, and this fixture's
  // TearDown resets only the appearance override.
  const QPalette light = QApplication::palette();
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(40, 40, 42));
  dark.setColor(QPalette::WindowText, QColor(236, 236, 236));
  for (const bool isDark : {false, true}) {
    SCOPED_TRACE(isDark ? "dark" : "light");
    QApplication::setPalette(isDark ? dark : light);
    Appearance::SetDarkForTesting(isDark);
    // Made anew in each round, after palette and appearance are both set, so the labels take their
    // colours from the current pair.
    AboutWindow* about = AboutWindow::Instance();
    for (QLabel* label : {about->NameLabel(), about->VersionLabel(), about->TaglineLabel(), about->CopyrightLabel()}) {
      const QColor text = label->palette().color(QPalette::WindowText);
      // 4.5 to 1 is the WCAG AA minimum for text of normal size.
      EXPECT_GE(ReadableText::ContrastRatio(text, ReadableText::Backdrop(label)), 4.5)
          << label->objectName().toStdString() << " " << text.name().toStdString();
    }
    CloseAndDelete(about);
  }
  QApplication::setPalette(light);
}

// Escape and Ctrl+W close it from whichever control has the focus, as the
// title bar's close button does: the next request makes a new window.
TEST_F(AboutWindowTest, EscapeAndCtrlWCloseIt) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Case cases[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier}, {"Ctrl+W", Qt::Key_W, Qt::ControlModifier}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AboutWindow* about = AboutWindow::Instance();
    QApplication::setActiveWindow(about);
    about->UpdateCheckBox()->setFocus();
    // Read before the key is sent, because the box is gone once the window has closed.
    const bool ticked = about->UpdateCheckBox()->isChecked();
    QTest::keyClick(about->UpdateCheckBox(), c.key, c.modifiers);
    // The deletion is still only posted after keyClick, so the box lives through both the press
    // and the release.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AboutWindow::Existing(), nullptr);
    EXPECT_EQ(UpdateManager::AutoCheckEnabled(), ticked);  // the key changed nothing else
  }
}

TEST_F(AboutWindowTest, TheIconIsTheApplicationsPictureScaledIntoItsCanvas) {
  const QImage& icon = AboutIconImage();
  ASSERT_FALSE(icon.isNull());
  // The same address twice: the picture is kept and handed out by reference, not built for each
  // call.
  EXPECT_EQ(&icon, &AboutIconImage());
  const QImage drawn = AboutWindow::Instance()->IconCanvas()->grab().toImage();
  const QImage expected = icon.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The centre of the icon: the same colour, give or take the scaling.
  const QColor a = drawn.pixelColor(64, 64);
  // The middle of 128 x 128. Reading the same spot in the grabbed image relies on a device pixel
  // ratio of 1; at 2 it would be a quarter of the way in.
  const QColor b = expected.pixelColor(64, 64);
  EXPECT_NEAR(a.red(), b.red(), 8);
  EXPECT_NEAR(a.green(), b.green(), 8);
  EXPECT_NEAR(a.blue(), b.blue(), 8);
}

TEST_F(AboutWindowTest, TheNoticesWindowShowsTheTextFromItsStart) {
  LicenseNoticesWindow* notices = LicenseNoticesWindow::Instance();
  EXPECT_EQ(notices->windowTitle(), "Open Source License Notices");
  EXPECT_EQ(notices->NoticesArea()->toPlainText(), LicenseNotices::Text());
  EXPECT_EQ(notices->NoticesArea()->textCursor().position(), 0);
  EXPECT_FALSE(notices->NoticesArea()->textCursor().hasSelection());
  EXPECT_TRUE(notices->NoticesArea()->isReadOnly());
  EXPECT_TRUE(Fonts::MeasuresFixedPitch(QFontMetricsF(notices->NoticesArea()->font())));
  EXPECT_EQ(notices->NoticesArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_FALSE(notices->windowFlags() & Qt::WindowMinimizeButtonHint);
  ASSERT_NE(notices->findChild<QMenuBar*>(), nullptr);

  QWidget* content = notices->findChild<QWidget*>("Content");
  ASSERT_NE(content, nullptr);
  // The content is measured apart from the window, which also holds a menu bar.
  EXPECT_EQ(content->size(), QSize(600, 480));
  // 20 is left on each side: 600 - 2 * 20 = 560 wide. The area ends at 20 + 404 = 424, 12 above
  // the button, whose lower edge at 436 + 24 = 460 again leaves 20.
  EXPECT_EQ(notices->NoticesArea()->geometry(), QRect(20, 20, 560, 404));
  EXPECT_EQ(notices->CloseButton()->geometry(), QRect(500, 436, 80, 24));

  // Larger: the area grows and the button keeps to the bottom-right corner.
  notices->resize(notices->width() + 200, notices->height() + 100);
  QApplication::processEvents();
  // The growth goes to the area in full: 560 + 200 and 404 + 100. The button keeps its size and
  // moves by the same 200 and 100.
  EXPECT_EQ(notices->NoticesArea()->size(), QSize(760, 504));
  EXPECT_EQ(notices->CloseButton()->geometry(), QRect(700, 536, 80, 24));
  // Never smaller than 420 x 300.
  notices->resize(100, 100);
  QApplication::processEvents();
  EXPECT_GE(content->width(), 420);
  EXPECT_GE(content->height(), 300);

  // Typing, deleting and pasting change nothing; the Edit menu's Select All
  // and Copy take the whole text.
  QApplication::setActiveWindow(notices);
  // The keys are sent straight to the area, but the Edit menu's items are not given a target, so
  // the right window and control must have the focus.
  notices->NoticesArea()->setFocus();
  QTest::keyClicks(notices->NoticesArea(), "abc");
  QTest::keyClick(notices->NoticesArea(), Qt::Key_Delete);
  // Also makes the copy check below mean something: the clipboard holds other text until Copy
  // replaces it.
  QApplication::clipboard()->setText("pasted");
  MainMenuBar::Instance()->Item("EditPaste")->trigger();
  EXPECT_EQ(notices->NoticesArea()->toPlainText(), LicenseNotices::Text());
  MainMenuBar::Instance()->Item("EditSelectAll")->trigger();
  MainMenuBar::Instance()->Item("EditCopy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), LicenseNotices::Text());
  // The caret keys take a reader to the end and back.
  QTest::keyClick(notices->NoticesArea(), Qt::Key_End, Qt::ControlModifier);
  // characterCount includes the final paragraph separator, so the last caret position is one less.
  EXPECT_EQ(notices->NoticesArea()->textCursor().position(), notices->NoticesArea()->document()->characterCount() - 1);
  QTest::keyClick(notices->NoticesArea(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(notices->NoticesArea()->textCursor().position(), 0);
}

TEST_F(AboutWindowTest, TheNoticesWindowClosesOnItsButtonReturnAndEscape) {
  // Both keys go to the text area, not the button, so a read-only area must not swallow Return or
  // Escape.
  const std::function<void(LicenseNoticesWindow*)> closers[] = {
      [](LicenseNoticesWindow* w) { QTest::mouseClick(w->CloseButton(), Qt::LeftButton); },
      [](LicenseNoticesWindow* w) { QTest::keyClick(w->NoticesArea(), Qt::Key_Return); },
      [](LicenseNoticesWindow* w) { QTest::keyClick(w->NoticesArea(), Qt::Key_Escape); },
  };
  for (const auto& close : closers) {
    LicenseNoticesWindow* notices = LicenseNoticesWindow::Instance();
    // Away from the first size, so that the check after the loop would notice a size carried over
    // to the next window.
    notices->resize(900, 700);
    QApplication::setActiveWindow(notices);
    notices->NoticesArea()->setFocus();
    close(notices);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fatal, because a window left open would be handed out again in the next round and blur which
    // closer failed.
    ASSERT_EQ(LicenseNoticesWindow::Existing(), nullptr);
  }
  // A new one opens at its first size.
  EXPECT_EQ(LicenseNoticesWindow::Instance()->findChild<QWidget*>("Content")->size(), QSize(600, 480));
}

}  // namespace

#include "AboutWindowTest.moc"
