// The leak check must see a leak of our own code that the web engine calls
// back: a page server answering a request, a load's handler, a script's
// result callback. Chromium inside the engine keeps objects alive past exit
// on purpose, and the rule that lets those pass (tests/support/LibraryLeaks.h)
// must not let these pass as well, though every one of them has the
// engine's frames below it.

#include "tests/support/SanitizerBuild.h"
#include "tests/support/WaitScale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <cstdlib>
#include <cstring>

namespace {

const QByteArray kScheme = QByteArrayLiteral("leak-check");

#ifdef MOSSGLINT_ASAN
// Each lost block has a size of its own, so the reports come in a known
// order (largest first), and each names the function that lost it: the
// empty statement after the call keeps that function's frame (no tail call).
__attribute__((noinline)) void Lose(size_t size) {
  char* volatile lost = new char[size];
  std::memset(lost, 'x', size);
  lost = nullptr;
}
__attribute__((noinline)) void LoseInPageServer() {
  Lose(4300);
  asm volatile("");
}
__attribute__((noinline)) void LoseInLoadHandler() {
  Lose(4200);
  asm volatile("");
}
__attribute__((noinline)) void LoseInScriptCallback() {
  Lose(4100);
  asm volatile("");
}

// Serves one page, losing a block first when asked to.
class PageServer : public QWebEngineUrlSchemeHandler {
 public:
  explicit PageServer(bool lose) : mLose(lose) {}
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    if (mLose) LoseInPageServer();
    auto* buffer = new QBuffer(job);
    buffer->setData("<!DOCTYPE html><p>page</p>");
    buffer->open(QIODevice::ReadOnly);
    job->reply("text/html", buffer);
  }

 private:
  bool mLose;
};

bool FailedExit(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }

// Serves a page through the scheme and runs a script on it, each of the
// three callbacks losing a block when `lose` is set; then closes the page,
// ends the application and exits the ordinary way, so that the leak check
// runs at exit after the engine's teardown, as at the end of any test
// program that showed a web view.
void ShowAPageAndExit(bool lose) {
  {
    QWebEngineProfile profile;
    PageServer server(lose);
    profile.installUrlSchemeHandler(kScheme, &server);
    QWebEnginePage page(&profile);
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&loaded, lose](bool) {
      if (lose) LoseInLoadHandler();
      loaded = true;
    });
    page.load(QUrl(QString::fromLatin1(kScheme) + QStringLiteral("://host/page")));
    if (!QTest::qWaitFor([&] { return loaded; }, TestTiming::Scaled(30000))) std::_Exit(3);
    bool answered = false;
    page.runJavaScript(QStringLiteral("6 * 7"), [&answered, lose](const QVariant&) {
      if (lose) LoseInScriptCallback();
      answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, TestTiming::Scaled(30000))) std::_Exit(4);
  }
  delete QCoreApplication::instance();
  std::exit(0);
}
#endif

TEST(SanitizerWebChecks, TheEnginesOwnLeaksDoNotFailARun) {
#ifndef MOSSGLINT_ASAN
  GTEST_SKIP() << "only an AddressSanitizer build checks for leaks";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ShowAPageAndExit(false), testing::ExitedWithCode(0), "web engine.* left out");
#endif
}

TEST(SanitizerWebChecks, LeaksInCodeTheWebEngineCallsAreReported) {
#ifndef MOSSGLINT_ASAN
  GTEST_SKIP() << "only an AddressSanitizer build checks for leaks";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ShowAPageAndExit(true), FailedExit,
              "web engine.* left out.*LeakSanitizer: detected memory leaks.*LoseInPageServer.*LoseInLoadHandler.*"
              "LoseInScriptCallback");
#endif
}

}  // namespace

// The scheme is registered before the application object, as the engine
// requires.
QApplication* CreateTestApplication(int& argc, char** argv) {
  QWebEngineUrlScheme scheme(kScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  QWebEngineUrlScheme::registerScheme(scheme);
  return new QApplication(argc, argv);
}
