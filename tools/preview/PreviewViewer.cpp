#include "tools/preview/PreviewViewer.h"

#include "platform/Guarded.h"
#include "tools/preview/PageServer.h"
#include "tools/preview/PreviewPage.h"
#include "tools/preview/PreviewScheme.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

PreviewViewer::PreviewViewer(QWidget* parent) : QWebEngineView(parent) {
  // A profile without a storage name is off the record.
  mProfile = new QWebEngineProfile(this);
  mServer = new PageServer(mProfile);
  mProfile->installUrlSchemeHandler(PreviewScheme::Name().toLatin1(), mServer);
  mPage = new PreviewPage(mProfile, this);
  setPage(mPage);
  // The standard menu offers back, forward, reload and "open in new
  // window", which would take the view off its page.
  setContextMenuPolicy(Qt::NoContextMenu);

  Guarded::Connect(mPage, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (ok && mPage->url() == mPage->OwnUrl()) emit DocumentComplete(mPage->url());
  });
  Guarded::Connect(mPage, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    if (url.isEmpty()) return;
    if (url.adjusted(QUrl::RemoveFragment) != mPage->OwnUrl().adjusted(QUrl::RemoveFragment)) emit PageLeft();
  });
  Guarded::Connect(mPage, &QWebEnginePage::renderProcessTerminated, this, [this] { emit PageLeft(); });
}

PreviewViewer::~PreviewViewer() {
  // Pages go before their profile; the page unbinds itself from the view.
  delete mPage;
  mPage = nullptr;
}

void PreviewViewer::LoadHTML(const QString& html) {
  const QUrl url = mServer->Publish(html.toUtf8());
  mPage->SetOwnUrl(url);
  mPage->load(url);
}

void PreviewViewer::SetPageScriptsEnabled(bool enabled) {
  mPage->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

bool PreviewViewer::PageScriptsEnabled() const {
  return mPage->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
}

void PreviewViewer::RunScript(const QString& script, const std::function<void(const QVariant&)>& done) {
  if (done) {
    mPage->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                         [done](const QVariant& result) { Guarded::Run([&] { done(result); }); });
  } else {
    mPage->runJavaScript(script, QWebEngineScript::ApplicationWorld);
  }
}

double PreviewViewer::ScrollY() const { return mPage->scrollPosition().y(); }
