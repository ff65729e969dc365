// The previews' web viewer on its own: what it lets a page do and where it
// lets a page go.
#include "tests/support/WaitScale.h"
#include "tests/tools/preview/PreviewTesting.h"
#include "tools/preview/HtmlPageSource.h"
#include "tools/preview/MarkdownPage.h"
#include "tools/preview/OutsideOpenings.h"
#include "tools/preview/PreviewScheme.h"
#include "tools/preview/ScriptDialog.h"
#include "tools/preview/ScriptDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTimer>
#include <QWebEngineSettings>

#include <memory>
#include <mutex>

namespace {

// The logging categories of every message this program printed, from
// before the application object on, whichever test made the first page.
std::mutex gPrintedLock;
QStringList gPrintedCategories;
QtMessageHandler gEarlierHandler = nullptr;

void RecordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  {
    const std::lock_guard<std::mutex> lock(gPrintedLock);
    gPrintedCategories << QString::fromLatin1(context.category != nullptr ? context.category : "");
  }
  if (gEarlierHandler != nullptr) gEarlierHandler(type, context, message);
}

}  // namespace

// The page scheme must be known before the application object exists.
QApplication* CreateTestApplication(int& argc, char** argv) {
  gEarlierHandler = qInstallMessageHandler(RecordMessage);
  PreviewScheme::Register();
  return new QApplication(argc, argv);
}

namespace {

using namespace PreviewTesting;
using Decision = PreviewPage::Decision;

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mViewer = std::make_unique<PreviewViewer>();
    mViewer->resize(600, 400);
    mViewer->show();
  }

  // Loads the page and waits for it to complete.
  void Load(const QString& html) {
    QSignalSpy complete(mViewer.get(), &PreviewViewer::DocumentComplete);
    mViewer->LoadHTML(html);
    ASSERT_TRUE(complete.wait(kWait));
  }

  QString Title() { return Evaluate(mViewer.get(), "document.title").toString(); }

  std::unique_ptr<PreviewViewer> mViewer;
};

// The engine's report of its graphics set-up, printed as its first page is
// made, stays off the terminal; its warnings would still show.
TEST_F(WebViewTest, TheEnginesSetUpReportIsNotPrinted) {
  Load("<p>shown</p>");
  {
    const std::lock_guard<std::mutex> lock(gPrintedLock);
    EXPECT_FALSE(gPrintedCategories.contains("qt.webenginecontext"));
  }
  const QLoggingCategory engine("qt.webenginecontext");
  EXPECT_FALSE(engine.isInfoEnabled());
  EXPECT_TRUE(engine.isWarningEnabled());
  EXPECT_TRUE(QLoggingCategory("qt.webengine.other").isInfoEnabled());
}

TEST_F(WebViewTest, NavigationRules) {
  PreviewPage* page = mViewer->Page();
  page->SetOwnUrl(QUrl("mossglint-page://preview/7"));
  const struct {
    const char* url;
    QWebEnginePage::NavigationType type;
    bool mainFrame;
    Decision decision;
  } cases[] = {
      {"mossglint-page://preview/7", QWebEnginePage::NavigationTypeTyped, true, Decision::Load},
      {"mossglint-page://preview/7#part", QWebEnginePage::NavigationTypeLinkClicked, true, Decision::Load},
      {"https://example.com/a", QWebEnginePage::NavigationTypeLinkClicked, true, Decision::OpenOutside},
      {"HTTP://example.com/", QWebEnginePage::NavigationTypeLinkClicked, true, Decision::OpenOutside},
      {"mailto:someone@example.com", QWebEnginePage::NavigationTypeLinkClicked, true, Decision::OpenOutside},
      // Clicked in a frame, or started by the page itself: nowhere.
      {"https://example.com/", QWebEnginePage::NavigationTypeLinkClicked, false, Decision::Refuse},
      {"https://example.com/", QWebEnginePage::NavigationTypeRedirect, true, Decision::Refuse},
      {"https://example.com/", QWebEnginePage::NavigationTypeOther, true, Decision::Refuse},
      {"https://example.com/", QWebEnginePage::NavigationTypeFormSubmitted, true, Decision::Refuse},
      {"mossglint-page://preview/7", QWebEnginePage::NavigationTypeTyped, false, Decision::Refuse},
      {"mossglint-page://preview/6", QWebEnginePage::NavigationTypeLinkClicked, true, Decision::Refuse},
      {"mossglint-page://preview/6", QWebEnginePage::NavigationTypeBackForward, true, Decision::Refuse},
      {"file:///etc/passwd", QWebEnginePage::NavigationTypeLinkClicked, true, Decision::Refuse},
      {"javascript:alert(1)", QWebEnginePage::NavigationTypeLinkClicked, true, Decision::Refuse},
      {"ftp://example.com/", QWebEnginePage::NavigationTypeLinkClicked, true, Decision::Refuse},
  };
  for (const auto& c : cases) EXPECT_EQ(page->Decide(QUrl(c.url), c.type, c.mainFrame), c.decision) << c.url;
}

TEST_F(WebViewTest, TheViewerSettingsKeepPagesFromLocalFilesAndNewWindows) {
  QWebEngineSettings* s = mViewer->Page()->settings();
  EXPECT_FALSE(s->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
  EXPECT_FALSE(s->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
  EXPECT_EQ(s->unknownUrlSchemePolicy(), QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
  mViewer->SetPageScriptsEnabled(false);
  EXPECT_FALSE(s->testAttribute(QWebEngineSettings::JavascriptEnabled));
}

// The Markdown page's policy: no script of the fragment runs, inline or
// as a handler; a data image shows. The viewer's own script still runs.
TEST_F(WebViewTest, TheMarkdownPageRunsNoScriptOfItsContent) {
  mViewer->SetPageScriptsEnabled(true);  // the policy alone must hold
  const QString pixel =
      "data:image/"
      "png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
  Load(MarkdownPage::PageHTML("<p>text</p><script>document.title='ran'</script><img id=\"i\" src=\"" + pixel +
                              "\"><img src=\"x\" onerror=\"document.title='handler'\">"));
  EXPECT_NE(Title(), "ran");
  EXPECT_NE(Title(), "handler");
  EXPECT_EQ(Evaluate(mViewer.get(), "document.getElementById('i').naturalWidth").toInt(), 1);
  mViewer->RunScript(MarkdownPage::UpdateScript("<h1 id=\"h\">New \"title\"</h1>"));
  EXPECT_TRUE(WaitFor([&] {
    return Evaluate(mViewer.get(), "document.getElementById('c').innerHTML").toString() ==
           "<h1 id=\"h\">New \"title\"</h1>";
  }));
}

// A page that tries to leave (meta refresh, a frame, a frame on a local
// file) goes nowhere, opens nothing outside, and with scripts off runs
// nothing, not even a script placed before <head>.
TEST_F(WebViewTest, AHostilePageGoesNowhereAndRunsNothing) {
  UrlRecorder outside({"http", "https", "mailto", "file"});
  mViewer->SetPageScriptsEnabled(false);
  const QString page =
      "<!DOCTYPE html><script>document.title='ran'</script><html><head>"
      "<meta http-equiv=\"refresh\" content=\"0; url=https://example.invalid/\"></head><body>"
      "<iframe src=\"https://example.invalid/frame\"></iframe><iframe src=\"file:///etc/hostname\"></iframe>"
      "</body></html>";
  QSignalSpy kept(mViewer->Page(), &PreviewPage::NavigationKept);
  Load(HtmlPageSource::PageSource(page, false));
  const QString own = PageAddress(mViewer.get());
  // The refresh and the frames ask, and are refused.
  EXPECT_TRUE(WaitFor([&] {
    for (const QList<QVariant>& call : kept)
      if (call.at(0).toUrl() == QUrl("https://example.invalid/")) return true;
    return false;
  }));
  for (const QList<QVariant>& call : kept)
    EXPECT_EQ(call.at(1).value<Decision>(), Decision::Refuse) << call.at(0).toUrl().toString().toStdString();
  EXPECT_TRUE(outside.Opened.isEmpty());
  EXPECT_EQ(mViewer->Page()->url().toString(), own);
  EXPECT_NE(Title(), "ran");
}

TEST_F(WebViewTest, AClickedWebLinkOpensOutsideAndThePageStays) {
  UrlRecorder outside({"https"});
  Load(
      "<!DOCTYPE html><body style=\"margin:0\"><a id=\"a\" href=\"https://example.com/page\" "
      "style=\"display:block;width:200px;height:100px\">link</a></body>");
  const QString own = PageAddress(mViewer.get());
  QWidget* surface = mViewer->focusProxy();
  ASSERT_NE(surface, nullptr);
  // The first frame may reach the screen after the load completes; a click
  // before it hits nothing, so click until the link answers.
  EXPECT_TRUE(WaitFor([&] {
    if (outside.Opened.isEmpty()) QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    return QTest::qWaitFor([&] { return !outside.Opened.isEmpty(); }, 2000);
  }));
  for (const QUrl& url : outside.Opened) EXPECT_EQ(url, QUrl("https://example.com/page"));
  EXPECT_EQ(mViewer->Page()->url().toString(), own);
}

// A clicked mail link goes to the desktop's mail client once, in the
// Markdown page and in an HTML page with scripts on and off, and the page
// stays; a link to a scheme of no browser or mail client opens nothing,
// even with a handler for it on the desktop.
TEST_F(WebViewTest, AClickedMailLinkOpensTheMailClientOnceAndOtherSchemesNothing) {
  const QString links =
      "<p><a id=\"m\" href=\"mailto:a@b.test?subject=Hi\">write to us</a></p>"
      "<p><a id=\"o\" href=\"mossglint-other:thing\">other</a></p>";
  const struct {
    const char* name;
    QString page;
    bool scripts;
  } cases[] = {
      {"Markdown page", MarkdownPage::PageHTML(links), false},
      {"HTML page, scripts off", HtmlPageSource::PageSource("<!DOCTYPE html><body>" + links, false), false},
      {"HTML page, scripts on", HtmlPageSource::PageSource("<!DOCTYPE html><body>" + links, true), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UrlRecorder outside({"http", "https", "mailto", "mossglint-other"});
    mViewer->SetPageScriptsEnabled(c.scripts);
    Load(c.page);
    const QString own = PageAddress(mViewer.get());
    QWidget* surface = mViewer->focusProxy();
    ASSERT_NE(surface, nullptr);
    const auto centre = [&](const char* id) {
      const QVariantList r =
          Evaluate(mViewer.get(), QStringLiteral("(function(){var r=document.getElementById('%1')"
                                                 ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()")
                                      .arg(QLatin1String(id)))
              .toList();
      return r.size() == 2 ? QPoint(r[0].toInt(), r[1].toInt()) : QPoint(-1, -1);
    };
    const QPoint other = centre("o");
    const QPoint mail = centre("m");
    // The first frame may reach the screen after the load completes: click
    // until the link answers.
    EXPECT_TRUE(WaitFor([&] {
      if (outside.Opened.isEmpty()) QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, mail);
      return QTest::qWaitFor([&] { return !outside.Opened.isEmpty(); }, 2000);
    }));
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, other);
    QTest::qWait(TestTiming::Scaled(1000));
    EXPECT_EQ(outside.Opened, QList<QUrl>{QUrl("mailto:a@b.test?subject=Hi")});
    EXPECT_EQ(mViewer->Page()->url().toString(), own);
    EXPECT_EQ(Evaluate(mViewer.get(), "document.getElementById('m').textContent").toString(), "write to us");
  }
}

// Without scripts only the user clicks links, so every click opens its link:
// the cap on openings a page load gets holds for pages with scripts only.
TEST_F(WebViewTest, WithoutScriptsEveryClickedLinkOpens) {
  UrlRecorder outside({"https"});
  mViewer->SetPageScriptsEnabled(false);
  Load(
      "<!DOCTYPE html><body style=\"margin:0\"><a id=\"a\" href=\"https://example.com/page\" "
      "style=\"display:block;width:200px;height:100px\">link</a></body>");
  QWidget* surface = mViewer->focusProxy();
  ASSERT_NE(surface, nullptr);
  const int clicks = 2 * OutsideOpenings::kPerPage + 1;
  for (int i = 1; i <= clicks; ++i) {
    // The first frame may reach the screen after the load completes: click
    // until the link answers.
    ASSERT_TRUE(WaitFor([&] {
      if (outside.Opened.size() < i) QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
      return QTest::qWaitFor([&] { return outside.Opened.size() >= i; }, 2000);
    })) << "click "
        << i;
  }
  EXPECT_GE(outside.Opened.size(), clicks);
}

// With scripts on, what the page starts itself opens nothing outside: a
// script's clicks on links (one with target="_blank" too) and a timed
// change of location reach the navigation check as link clicks, but no
// press of the user's came before them. The user's own click on a
// target="_blank" link opens it outside.
TEST_F(WebViewTest, OnlyTheUsersOwnClicksOpenLinksOutside) {
  UrlRecorder outside({"http", "https", "mailto"});
  mViewer->SetPageScriptsEnabled(true);
  QSignalSpy kept(mViewer->Page(), &PreviewPage::NavigationKept);
  Load(
      "<!DOCTYPE html><body style=\"margin:0\">"
      "<a id=\"blank\" target=\"_blank\" href=\"https://example.com/blank\" "
      "style=\"display:block;width:200px;height:100px\">new</a><a id=\"s\" href=\"https://example.com/s\">s</a>"
      "<script>var n=0;function go(){n++;document.getElementById('s').click();"
      "document.getElementById('blank').click();"
      "if(n<3)setTimeout(go,20);else setTimeout(function(){location.href='https://example.com/timed';},20);}"
      "addEventListener('load',function(){setTimeout(go,50);});</script></body>");
  const QString own = PageAddress(mViewer.get());
  EXPECT_TRUE(WaitFor([&] {
    for (const QList<QVariant>& call : kept)
      if (call.at(0).toUrl() == QUrl("https://example.com/timed")) return true;
    return false;
  }));
  for (const QList<QVariant>& call : kept)
    EXPECT_EQ(call.at(1).value<Decision>(), Decision::Refuse) << call.at(0).toUrl().toString().toStdString();
  EXPECT_GE(kept.size(), 4);
  EXPECT_TRUE(outside.Opened.isEmpty());

  QWidget* surface = mViewer->focusProxy();
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(WaitFor([&] {
    if (outside.Opened.isEmpty()) QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    return QTest::qWaitFor([&] { return !outside.Opened.isEmpty(); }, 2000);
  }));
  for (const QUrl& url : outside.Opened) EXPECT_EQ(url, QUrl("https://example.com/blank"));
  EXPECT_EQ(mViewer->Page()->url().toString(), own);
}

// setHtml cannot carry a page of more than 2 MB; the viewer's own pages can.
TEST_F(WebViewTest, APageOverTwoMegabytesLoads) {
  const QString paragraph = "<p>A paragraph of ordinary words, long enough to fill a line or two of the preview.</p>\n";
  const int count = 2 * 1024 * 1024 / int(paragraph.size()) + 100;
  // Laying out 24,000 paragraphs can outlast the renderer's budget (7 s for
  // this page, then as long again in a fresh renderer) on a busy machine,
  // and the page would be given up; the budget is tested on its own.
  mViewer->SetRenderBudgetForTesting(TestTiming::Scaled(120000));
  // No charset in the page: the viewer serves its pages as UTF-8.
  Load("<!DOCTYPE html><body><h1>Caf\u00E9</h1>" + paragraph.repeated(count) + "<h2>\u00FCber</h2></body>");
  EXPECT_EQ(Evaluate(mViewer.get(), "document.querySelectorAll('p').length").toInt(), count);
  EXPECT_EQ(
      Evaluate(mViewer.get(), "document.querySelector('h1').textContent + document.querySelector('h2').textContent")
          .toString(),
      "Caf\u00E9\u00FCber");
}

// The live update gives the images the Markdown page's policy refuses an
// empty data address. They must look exactly as refused ones do (same
// boxes, alt text, no picture), nothing may be refused any more, and the
// rest of the fragment arrives unchanged.
TEST_F(WebViewTest, TheLiveUpdateShowsRefusedImagesAsRefusedWithoutAskingForThem) {
  const QString pixel =
      "data:image/"
      "png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
  const QString fragment =
      "<p>a <img src=\"moon.jpg\" alt=\"moon\"> b <img src=\"/url\" alt=\"foo bar\" title=\"t\"></p>\n"
      "<p><img src=\"http://example.invalid/x.png\" alt=\"far\"><img src=\"//example.invalid/y\" alt=\"\">"
      "<img src=\" rel \"><img src=\"\" alt=\"empty\"><img src=\"s.png\" srcset=\"s2.png 2x\"></p>\n"
      "<p><img src=\"" +
      pixel +
      "\" alt=\"pixel\" width=\"20\" height=\"10\">"
      "<img src=\"rel\" alt=\"sized\" width=\"40\" height=\"30\"><img src=\"sized\" style=\"width:25px\"></p>\n"
      "<table><tr><td><img src=\"cell.png\" alt=\"in a cell\"></td><td>x</td></tr></table>\n";
  // Every element's box, and for images whether a picture arrived.
  const QString layout =
      "JSON.stringify(Array.from(document.getElementById('c').querySelectorAll('*')).map(function(e){"
      "var r=e.getBoundingClientRect();return [e.tagName,r.x,r.y,r.width,r.height,e.naturalWidth||0];}))";
  const QString settled = "Array.from(document.images).every(function(i){return i.complete;})";
  Load(MarkdownPage::PageHTML(""));
  ASSERT_EQ(Evaluate(mViewer.get(),
                     "window.refusals=0;document.addEventListener('securitypolicyviolation',"
                     "function(){window.refusals++;});1")
                .toInt(),
            1);

  mViewer->RunScript(MarkdownPage::LiveUpdateScript(fragment));
  ASSERT_TRUE(WaitFor([&] { return Evaluate(mViewer.get(), settled).toBool(); }));
  const QString live = Evaluate(mViewer.get(), layout).toString();
  const QString liveHtml = Evaluate(mViewer.get(), "document.getElementById('c').innerHTML").toString();

  // The same fragment as the plain update hands it over: the policy refuses
  // the images, and the counter sees it.
  mViewer->RunScript(MarkdownPage::UpdateScript(fragment));
  ASSERT_TRUE(WaitFor([&] { return Evaluate(mViewer.get(), "window.refusals").toInt() >= 10; }));
  ASSERT_TRUE(WaitFor([&] { return Evaluate(mViewer.get(), settled).toBool(); }));
  const int refusals = Evaluate(mViewer.get(), "window.refusals").toInt();
  EXPECT_EQ(Evaluate(mViewer.get(), layout).toString(), live);
  // One for each refused image of the plain update; of the live one only
  // the image with a srcset, which it leaves alone.
  EXPECT_EQ(refusals, 1 + 9);
  EXPECT_NE(live.indexOf("[\"IMG\""), -1);
  EXPECT_NE(live.indexOf(",20,10,1]"), -1) << "the data image shows in both";

  // Apart from the refused images' addresses the page holds the fragment;
  // an empty address asks for nothing and stays.
  const QString plainHtml = Evaluate(mViewer.get(), "document.getElementById('c').innerHTML").toString();
  QString expected = plainHtml;
  for (const char* refused :
       {"moon.jpg", "/url", "http://example.invalid/x.png", "//example.invalid/y", " rel ", "rel", "sized", "cell.png"})
    expected.replace("src=\"" + QString(refused) + "\"", "src=\"data:,\"");
  EXPECT_EQ(liveHtml, expected);
}

// The live update replaces only the top-level nodes between those that
// stayed the same, and the container ends up holding exactly what a full
// swap gives, also where raw HTML changes how later blocks nest.
TEST_F(WebViewTest, TheLiveUpdateKeepsUnchangedBlocksAndEndsAsAFullSwap) {
  const struct {
    QString before, after;
    bool firstKept;
  } cases[] = {
      {"<p>a</p>\n<p>b</p>\n<p>c</p>\n", "<p>a</p>\n<p>B</p>\n<p>c</p>\n", true},
      {"<p>a</p>\n<p>b</p>\n<p>c</p>\n", "<p>a</p>\n<p>b</p>\n<p>x</p>\n<p>c</p>\n", true},
      {"<p>a</p>\n<p>b</p>\n<p>c</p>\n", "<p>a</p>\n<p>c</p>\n", true},
      {"<p>a</p>\n<p>b</p>\n", "<h1>x</h1>\n", false},
      {"<p>a</p>\n<p>b</p>\n", "", false},
      {"", "<p>a</p>\n", false},
      {"<p>a</p>\n<p>a</p>\n<p>a</p>\n", "<p>a</p>\n<p>a</p>\n", true},
      {"<p>a</p>\n<p>b</p>\n", "<p>a</p>\n<p>b</p>\n", true},
      {"<p>x</p>\n<div>\n<p>a</p>\n<p>b</p>\n", "<p>x</p>\n<div>\n<p>a</p>\n<p>B</p>\n", true},
      {"<p>x</p>\n<div>\n<p>a</p>\n", "<p>x</p>\n<p>a</p>\n", true},
      {"<table><tr><td>1</td></tr></table>\n<p>x</p>\n", "<table><tr><td>2</td></tr></table>\n<p>x</p>\n", true},
      {"a<b>b</b>c", "a<b>B</b>c", true},
      // A template's content is not among its children, yet the page holds it.
      {"<template><p>a</p></template>\n<p>x</p>\n", "<template><p>b</p></template>\n<p>x</p>\n", false},
      {"<p>a</p>\n<pre><code>x\n</code></pre>\n<p>b</p>\n", "<p>a</p>\n<pre><code>y\n</code></pre>\n<p>b</p>\n", true},
      // The update parses outside the page; it must parse as the page's own
      // container does: with scripts off noscript holds markup, and in
      // no-quirks mode a table closes the paragraph before it.
      {"<noscript><p>a</p></noscript>\n<p>x</p>\n", "<noscript><p>b</p><i>c</i></noscript>\n<p>x</p>\n", true},
      {"<p>a<table><tr><td>1</td></tr></table>\n", "<p>a<table><tr><td>2</td></tr></table>b\n", true},
      {"<p>x</p><select><option>a<option>b</select>\n", "<p>x</p><select><option>a<p>c<option>b</select>\n", true},
  };
  // As the Markdown preview shows its pages.
  mViewer->SetPageScriptsEnabled(false);
  Load(MarkdownPage::PageHTML(""));
  const QString shown = "document.getElementById('c').innerHTML";
  for (const auto& c : cases) {
    mViewer->RunScript(MarkdownPage::UpdateScript(c.after));
    const QString swapped = Evaluate(mViewer.get(), shown).toString();
    mViewer->RunScript(MarkdownPage::LiveUpdateScript(c.before));
    ASSERT_EQ(Evaluate(mViewer.get(), "var f=document.getElementById('c').firstChild;if(f)f.kept=1;!!f||true").toBool(),
              true);
    mViewer->RunScript(MarkdownPage::LiveUpdateScript(c.after));
    EXPECT_EQ(Evaluate(mViewer.get(), shown).toString(), swapped)
        << c.before.toStdString() << " -> " << c.after.toStdString();
    EXPECT_EQ(Evaluate(mViewer.get(), "var f=document.getElementById('c').firstChild;!!(f&&f.kept)").toBool(),
              c.firstKept)
        << c.before.toStdString() << " -> " << c.after.toStdString();
  }
}

// Inside an element that stays the same, the live update goes down and
// keeps what did not change there too: a page nested deep by raw HTML that
// never closes its elements changes a few nodes, not the whole nest. The
// kept node is marked before the update and must still be in the page.
TEST_F(WebViewTest, TheLiveUpdateKeepsUnchangedNodesInsideAnElementThatStays) {
  QString deepBefore = "<p>top</p>\n";
  for (int k = 0; k < 40; ++k) deepBefore += "<div>\n<p>level " + QString::number(k) + "</p>\n";
  QString formatted = "<p>top</p>\n";
  for (int k = 0; k < 12; ++k)
    formatted += "<div>\n<p><b>level " + QString::number(k) + "</p>\n<p><a href=\"https://example.invalid/" +
                 QString::number(k) + "\">link</p>\n";
  const struct {
    QString before, after, kept;  // kept: a selector, empty where nothing below the top may be kept
    bool keptExpected;
  } cases[] = {
      // Changes below an element that stays.
      {"<div>\n<p>a</p>\n<p>b</p>\n", "<div>\n<p>a</p>\n<p>B</p>\n", "div > p", true},
      {"<div>\n<p>a</p>\n<p>b</p>\n<p>c</p>\n", "<div>\n<p>a</p>\n<p>c</p>\n", "div > p", true},
      {"<div>\n<p>a</p>\n<p>b</p>\n", "<div>\n<p>a</p>\n<p>b</p>\n<p>c</p>\n", "div > p", true},
      {deepBefore + "<p>end</p>\n", deepBefore + "<p>END</p>\n", "div div div div p", true},
      {deepBefore + "<p>end</p>\n", deepBefore, "div div div div p", true},
      // A nest of elements raw HTML never closes, with bold and a link left
      // open in it, whose formatting the parser carries into every later
      // paragraph: a change before, inside and after the nest, and edits
      // that close or open an element and so change how the rest nests.
      {formatted, formatted.replace("<p>top</p>", "<p>TOP</p>"), "div div div div p", true},
      {formatted, formatted.replace("level 7</p>", "level seven</p>"), "div div div div p", true},
      {formatted + "<p>end</p>\n", formatted + "<p>END</p>\n", "div div div div p", true},
      {formatted, formatted.replace("level 7</p>\n", "level 7</p>\n</div>\n"), "div div div div p", true},
      {formatted, formatted.replace("level 7</p>\n", "level 7</p>\n<div>\n"), "div div div div p", true},
      {formatted, formatted.replace("<p><b>level 7", "<p>level 7"), "div div div div p", true},
      {formatted, formatted.replace("level 7</p>\n", "level 7</p>\n</b></a>\n"), "div div div div p", true},
      {"<blockquote>\n<ul>\n<li>a</li>\n<li>b</li>\n</ul>\n</blockquote>\n",
       "<blockquote>\n<ul>\n<li>a</li>\n<li>b!</li>\n</ul>\n</blockquote>\n", "li", true},
      // Repeated nodes: the kept ones from both ends must not overlap.
      {"<div><p>a</p><p>a</p><p>a</p></div>", "<div><p>a</p><p>a</p></div>", "div > p", true},
      {"<div><p>a</p><p>a</p></div>", "<div><p>a</p><p>a</p><p>a</p></div>", "div > p", true},
      {"<div>\n<p><template>a</template></p>\n<p>b</p>\n", "<div>\n<p><template>c</template></p>\n<p>b</p>\n",
       "div > p + p", true},
      // The element itself changes: what it holds is taken anew.
      {"<div class=\"x\">\n<p>a</p>\n<p>b</p>\n", "<div class=\"y\">\n<p>a</p>\n<p>B</p>\n", "div > p", false},
      {"<div>\n<p>a</p>\n<p>b</p>\n", "<section>\n<p>a</p>\n<p>B</p>\n", "p", false},
      {"<div title=\"t\">\n<p>a</p>\n<p>b</p>\n", "<div>\n<p>a</p>\n<p>B</p>\n", "div > p", false},
      // Changes in two children of one parent: both are taken anew.
      {"<div><p>a</p></div><div><p>b</p></div>", "<div><p>A</p></div><div><p>B</p></div>", "div > p", false},
      // An image whose address the update refuses compares as the page holds it.
      {"<div><p><img src=\"x.png\" alt=\"i\"></p><p>b</p></div>",
       "<div><p><img src=\"x.png\" alt=\"i\"></p><p>B</p></div>", "img", true},
  };
  Load(MarkdownPage::PageHTML(""));
  const QString shown = "document.getElementById('c').innerHTML";
  for (const auto& c : cases) {
    mViewer->RunScript(MarkdownPage::UpdateScript(""));
    mViewer->RunScript(MarkdownPage::LiveUpdateScript(c.after));
    const QString swapped = Evaluate(mViewer.get(), shown).toString();
    mViewer->RunScript(MarkdownPage::UpdateScript(""));
    mViewer->RunScript(MarkdownPage::LiveUpdateScript(c.before));
    const QString selector = "document.getElementById('c').querySelector('" + c.kept + "')";
    ASSERT_TRUE(Evaluate(mViewer.get(), "var k=" + selector + ";if(k)k.kept=1;!!k").toBool()) << c.kept.toStdString();
    mViewer->RunScript(MarkdownPage::LiveUpdateScript(c.after));
    const std::string label = c.before.left(60).toStdString() + " -> " + c.after.left(60).toStdString();
    EXPECT_EQ(Evaluate(mViewer.get(), shown).toString(), swapped) << label;
    EXPECT_EQ(
        Evaluate(mViewer.get(),
                 "Array.from(document.getElementById('c').querySelectorAll('*')).some(function(e){return e.kept})")
            .toBool(),
        c.keptExpected)
        << label;
  }
}

// The edit script rebuilds the fragment from the one the page kept and the
// characters that changed; it must end exactly where the full update does,
// one edit after another, and refuse when the page holds another fragment.
TEST_F(WebViewTest, TheLiveEditEndsWhereTheFullUpdateDoes) {
  QString nest = "<p>top</p>\n";
  for (int k = 0; k < 12; ++k)
    nest += "<div>\n<p><b>level " + QString::number(k) + "</p>\n<p><em>x " + QString::number(k) + "</p>\n";
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
  // Each step edits the one before.
  const QString steps[] = {
      nest,
      nest + "<p>end</p>\n",
      nest.replace("level 3</p>", "level three</p>") + "<p>end</p>\n",
      nest.replace("level 3</p>\n", "level 3</p>\n</div>\n") + "<p>end " + smile + "</p>\n",
      nest.replace("<p>top</p>", "<div><p>top") + "<p>end " + smile + smile + "</p>\n",
      "<p>" + smile + "</p>\n",
      "",
      nest,
  };
  Load(MarkdownPage::PageHTML(""));
  const QString shown = "document.getElementById('c').innerHTML";
  // What the full update leaves for each step.
  QStringList full;
  QList<int> nodes;
  for (const QString& after : steps) {
    mViewer->RunScript(MarkdownPage::UpdateScript(""));
    mViewer->RunScript(MarkdownPage::LiveUpdateScript(after));
    full << Evaluate(mViewer.get(), shown).toString();
    nodes << Evaluate(mViewer.get(), "document.getElementById('c').childNodes.length").toInt();
  }
  // The edits, each made from the fragment the one before left.
  QString before;
  quint64 serial = 1;
  mViewer->RunScript(MarkdownPage::UpdateScript(""));
  mViewer->RunScript(MarkdownPage::LiveUpdateScript(before, serial));
  for (qsizetype k = 0; k < full.size(); ++k) {
    EXPECT_EQ(Evaluate(mViewer.get(), MarkdownPage::LiveEditScript(serial, before, steps[k], serial + 1)).toInt(),
              nodes[k]);
    EXPECT_EQ(Evaluate(mViewer.get(), shown).toString(), full[k]) << steps[k].left(80).toStdString();
    before = steps[k];
    ++serial;
  }

  // Another number, or a fragment of another length: refused, the page as it was.
  const QString kept = Evaluate(mViewer.get(), shown).toString();
  EXPECT_EQ(Evaluate(mViewer.get(), MarkdownPage::LiveEditScript(serial - 1, before, "<p>x</p>", serial + 1)).toInt(),
            -1);
  EXPECT_EQ(Evaluate(mViewer.get(), MarkdownPage::LiveEditScript(serial, before + "x", "<p>x</p>", serial + 1)).toInt(),
            -1);
  EXPECT_EQ(Evaluate(mViewer.get(), shown).toString(), kept);
  // A page loaded again kept nothing.
  Load(MarkdownPage::PageHTML(before));
  EXPECT_EQ(Evaluate(mViewer.get(), MarkdownPage::LiveEditScript(serial, before, "<p>x</p>", serial + 1)).toInt(), -1);
}

// The page keeps, between updates, the children of each element along the
// path to the last change. Whatever else changes which children an element
// of the container has (another script, a full swap, a page loaded again)
// makes it drop them, also when an edit was refused in between: each case
// changes the page deep in a nest, then updates it, and must end as a full
// swap does.
TEST_F(WebViewTest, TheLiveUpdateDropsWhatItKeptWhenThePageChangedOtherwise) {
  QString nest = "<p>top</p>\n";
  for (int k = 0; k < 10; ++k)
    nest += "<div>\n<p><b>level " + QString::number(k) + "</p>\n<p>more " + QString::number(k) + "</p>\n";
  const QString deepest = "document.getElementById('c').querySelectorAll('div')[9]";
  const QString middle = "document.getElementById('c').querySelectorAll('div')[4]";
  const struct {
    const char* name;
    QString change;  // a script, run on the page between the updates; empty: load the page again
    bool refusedEdit;
  } cases[] = {
      {"nothing", "1", false},
      {"a node put first in the deepest element",
       "var e=" + deepest + ";e.insertBefore(document.createElement('hr'),e.firstChild);1", false},
      {"a node put first in a middle element",
       "var e=" + middle + ";e.insertBefore(document.createElement('hr'),e.firstChild);1", false},
      {"a middle element's first child taken out", "var e=" + middle + ";e.removeChild(e.firstChild);1", false},
      {"the same, then a refused edit", "var e=" + middle + ";e.removeChild(e.firstChild);1", true},
      {"the whole fragment swapped in plainly", MarkdownPage::UpdateScript(nest + "<p>end 1</p>\n") + "1", false},
      {"a text changed, no child added or taken", "var e=" + deepest + ";e.firstChild.data='x';1", false},
      {"the page loaded again", "", false},
  };
  mViewer->SetPageScriptsEnabled(false);
  Load(MarkdownPage::PageHTML(""));
  const QString shown = "document.getElementById('c').innerHTML";
  const QString last = nest + "<p>end 2</p>\n";
  mViewer->RunScript(MarkdownPage::LiveUpdateScript(last));
  const QString swapped = Evaluate(mViewer.get(), shown).toString();
  quint64 serial = 10;
  for (const auto& c : cases) {
    mViewer->RunScript(MarkdownPage::UpdateScript(""));
    mViewer->RunScript(MarkdownPage::LiveUpdateScript(nest, ++serial));
    // Two updates at the nest's end: the second keeps lists down to it.
    mViewer->RunScript(MarkdownPage::LiveUpdateScript(nest + "<p>end 0</p>\n", ++serial));
    mViewer->RunScript(MarkdownPage::LiveUpdateScript(nest + "<p>end 1</p>\n", ++serial));
    EXPECT_GE(Evaluate(mViewer.get(), "window.mossglintKept.K.length").toInt(), 10) << c.name;
    if (c.change.isEmpty()) {
      Load(MarkdownPage::PageHTML(nest + "<p>end 1</p>\n"));
    } else {
      ASSERT_EQ(Evaluate(mViewer.get(), c.change).toInt(), 1) << c.name;
    }
    if (c.refusedEdit) {
      EXPECT_EQ(Evaluate(mViewer.get(), MarkdownPage::LiveEditScript(serial - 1, nest, last, serial + 1)).toInt(), -1)
          << c.name;
    }
    mViewer->RunScript(MarkdownPage::LiveUpdateScript(last, ++serial));
    EXPECT_EQ(Evaluate(mViewer.get(), shown).toString(), swapped) << c.name;
  }
}

}  // namespace

namespace {

// Answers each of the viewer's script dialogs from inside its wait, as the
// user would: `answer` gets the dialog and its number (from 1) and clicks.
class DialogAnswers {
 public:
  DialogAnswers(PreviewViewer* viewer, std::function<void(ScriptDialog*, int)> answer) {
    QObject::connect(viewer->Page(), &PreviewPage::ScriptDialogShown, &mContext, [this, answer](ScriptDialog* dialog) {
      ++Shown;
      // Nothing but the page waits: no window of the
      // application is blocked.
      AppModal = AppModal || dialog->isModal() || QApplication::activeModalWidget() != nullptr;
      QPointer<ScriptDialog> open = dialog;
      const int number = Shown;
      QTimer::singleShot(0, &mContext, [open, number, answer] {
        if (open != nullptr) answer(open, number);
      });
    });
  }
  int Shown = 0;
  bool AppModal = false;

 private:
  QObject mContext;
};

void Ok(ScriptDialog* dialog) { QTest::mouseClick(dialog->OkButton, Qt::LeftButton); }

}  // namespace

// A page that calls alert() in a loop shows a few dialogs, none of them
// modal to the application, and the rest answer at once: the page runs on
// to its end.
TEST_F(WebViewTest, APageLoopingAlertsShowsAFewThenRunsOn) {
  mViewer->SetPageScriptsEnabled(true);
  DialogAnswers answers(mViewer.get(), [](ScriptDialog* dialog, int) { Ok(dialog); });
  Load(
      "<!DOCTYPE html><title>start</title><script>addEventListener('load',function(){setTimeout(function(){"
      "var n=0;for(var i=0;i<200;i++){alert('again '+i);n++;}document.title='done '+n;},0);});</script>");
  EXPECT_TRUE(WaitFor([&] { return Title() == "done 200"; }));
  EXPECT_EQ(answers.Shown, ScriptDialogs::kPerPage);
  EXPECT_FALSE(answers.AppModal);
}

// confirm() and prompt() get what the user answered; from the second
// dialog on the user may stop the page's further dialogs, which then
// answer as cancelled.
TEST_F(WebViewTest, ConfirmAndPromptGetTheUsersAnswers) {
  mViewer->SetPageScriptsEnabled(true);
  const QString asks =
      "<!DOCTYPE html><script>addEventListener('load',function(){setTimeout(function(){"
      "document.title=[confirm('sure?'),confirm('really?'),prompt('name?','def')].join(',');"
      "},0);});</script>";
  bool offered[3] = {false, false, false};
  {
    DialogAnswers answers(mViewer.get(), [&](ScriptDialog* dialog, int number) {
      offered[number - 1] = dialog->StopCheck != nullptr;
      if (number == 1) Ok(dialog);
      if (number == 2) QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
      if (number == 3) {
        EXPECT_EQ(dialog->Answer->text(), "def");
        dialog->Answer->selectAll();
        QTest::keyClicks(dialog->Answer, "Ann");
        Ok(dialog);
      }
    });
    Load(asks);
    EXPECT_TRUE(WaitFor([&] { return Title() == "true,false,Ann"; })) << Title().toStdString();
    EXPECT_FALSE(offered[0]);
    EXPECT_TRUE(offered[1]);
    EXPECT_TRUE(offered[2]);
  }

  // The same page again, the user stopping its dialogs at the second.
  DialogAnswers stopping(mViewer.get(), [](ScriptDialog* dialog, int number) {
    if (number == 2) QTest::mouseClick(dialog->StopCheck, Qt::LeftButton);
    Ok(dialog);
  });
  Load(asks);
  EXPECT_TRUE(WaitFor([&] { return Title() == "true,true,"; })) << Title().toStdString();
  EXPECT_EQ(stopping.Shown, 2);
}
