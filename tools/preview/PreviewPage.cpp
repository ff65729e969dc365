#include "tools/preview/PreviewPage.h"

#include "platform/Guarded.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>

namespace {

qint64 Now() {
  static QElapsedTimer clock = [] {
    QElapsedTimer c;
    c.start();
    return c;
  }();
  return clock.elapsed();
}

bool OpensOutside(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

}  // namespace

PreviewPage::PreviewPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
  QWebEngineSettings* s = settings();
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  // Asked for only when createWindow makes no window, which it never does.
  Guarded::Connect(this, &QWebEnginePage::newWindowRequested, this, &PreviewPage::NewWindowRequested);
}

void PreviewPage::SetOwnUrl(const QUrl& url) {
  mOwnUrl = url;
  mOpenings.NewPage();
}

void PreviewPage::UserInput() { mOpenings.UserInput(Now()); }

PreviewPage::Decision PreviewPage::Decide(const QUrl& url, NavigationType type, bool isMainFrame) const {
  if (!isMainFrame) return Decision::Refuse;
  if (!mOwnUrl.isEmpty() && url == mOwnUrl) return Decision::Load;
  if (type != NavigationTypeLinkClicked) return Decision::Refuse;
  if (OpensOutside(url)) return Decision::OpenOutside;
  // A fragment link within the page on show.
  if (url.hasFragment() && !mOwnUrl.isEmpty() &&
      url.adjusted(QUrl::RemoveFragment) == mOwnUrl.adjusted(QUrl::RemoveFragment))
    return Decision::Load;
  return Decision::Refuse;
}

PreviewPage::Decision PreviewPage::OpenOutside(const QUrl& url) {
  if (!mOpenings.Take(Now())) return Decision::Refuse;
  QDesktopServices::openUrl(url);
  return Decision::OpenOutside;
}

bool PreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  Decision decision = Decide(url, type, isMainFrame);
  if (decision == Decision::Load) return true;
  if (decision == Decision::OpenOutside) decision = OpenOutside(url);
  emit NavigationKept(url, decision);
  return false;
}

QWebEnginePage* PreviewPage::createWindow(WebWindowType) { return nullptr; }

// A link with a target of its own ("_blank") asks for a window rather than
// navigating the page; the user's click on one opens it outside as well.
void PreviewPage::NewWindowRequested(QWebEngineNewWindowRequest& request) {
  const QUrl url = request.requestedUrl();
  const Decision decision =
      request.isUserInitiated() && OpensOutside(url) ? OpenOutside(url) : Decision::Refuse;
  emit NavigationKept(url, decision);
}
