#pragma once

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;

// A preview's web page and what may navigate it. Only the viewer's own
// loads and in-page fragment links stay inside; a link the user clicks in
// the main frame to http, https or mailto goes to the system's browser or
// mail client; everything else the page starts itself (redirects, meta
// refresh, scripts, frames, forms, other schemes, file: addresses) is
// cancelled. Windows the page asks for are never made.
class PreviewPage : public QWebEnginePage {
  Q_OBJECT
 public:
  PreviewPage(QWebEngineProfile* profile, QObject* parent = nullptr);

  // The address of the page the viewer is loading or showing.
  void SetOwnUrl(const QUrl& url) { mOwnUrl = url; }
  QUrl OwnUrl() const { return mOwnUrl; }

  enum class Decision { Load, OpenOutside, Refuse };
  Q_ENUM(Decision)
  Decision Decide(const QUrl& url, NavigationType type, bool isMainFrame) const;

 signals:
  // A navigation that did not happen inside the view (opened outside or
  // refused), for tests and diagnostics.
  void NavigationKept(const QUrl& url, PreviewPage::Decision decision);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  QUrl mOwnUrl;
};
