#pragma once

#include "tools/preview/OutsideOpenings.h"

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineNewWindowRequest;
class QWebEngineProfile;

// A preview's web page and what may navigate it. Only the viewer's own
// loads and in-page fragment links stay inside; a link the user clicks in
// the main frame to http, https or mailto goes to the system's browser or
// mail client, also one that asks for a new window (target="_blank");
// everything else the page starts itself (redirects, meta refresh,
// scripts, frames, forms, other schemes, file: addresses) is cancelled.
// Scripts can click links too, so a click only counts when it follows a
// press of the user's (OutsideOpenings). Windows are never made.
class PreviewPage : public QWebEnginePage {
  Q_OBJECT
 public:
  PreviewPage(QWebEngineProfile* profile, QObject* parent = nullptr);

  // The address of the page the viewer is loading or showing; a new one
  // starts a new page for OutsideOpenings.
  void SetOwnUrl(const QUrl& url);
  QUrl OwnUrl() const { return mOwnUrl; }

  // The user pressed or released a mouse button or a key on the page.
  void UserInput();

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
  void NewWindowRequested(QWebEngineNewWindowRequest& request);
  // Opens `url` outside when a press of the user's allows it; the
  // decision taken.
  Decision OpenOutside(const QUrl& url);

  QUrl mOwnUrl;
  OutsideOpenings mOpenings;
};
