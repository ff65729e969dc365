#include "tools/preview/PreviewPage.h"

#include <QDesktopServices>
#include <QWebEngineSettings>

PreviewPage::PreviewPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
  QWebEngineSettings* s = settings();
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

PreviewPage::Decision PreviewPage::Decide(const QUrl& url, NavigationType type, bool isMainFrame) const {
  if (!isMainFrame) return Decision::Refuse;
  if (!mOwnUrl.isEmpty() && url == mOwnUrl) return Decision::Load;
  if (type != NavigationTypeLinkClicked) return Decision::Refuse;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
    return Decision::OpenOutside;
  // A fragment link within the page on show.
  if (url.hasFragment() && !mOwnUrl.isEmpty() &&
      url.adjusted(QUrl::RemoveFragment) == mOwnUrl.adjusted(QUrl::RemoveFragment))
    return Decision::Load;
  return Decision::Refuse;
}

bool PreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  const Decision decision = Decide(url, type, isMainFrame);
  if (decision == Decision::Load) return true;
  if (decision == Decision::OpenOutside) QDesktopServices::openUrl(url);
  emit NavigationKept(url, decision);
  return false;
}

QWebEnginePage* PreviewPage::createWindow(WebWindowType) { return nullptr; }
