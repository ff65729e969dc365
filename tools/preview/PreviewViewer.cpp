#include "tools/preview/PreviewViewer.h"

#include "platform/Guarded.h"
#include "tools/preview/PageServer.h"
#include "tools/preview/PreviewEngine.h"
#include "tools/preview/PreviewPage.h"
#include "tools/preview/PreviewScheme.h"

#include <QChildEvent>
#include <QHideEvent>
#include <QQuickWindow>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <algorithm>

#include <signal.h>

namespace {

// How long to wait for the engine to report an ended renderer before
// loading anyway.
constexpr int kEndWait = 3000;

// The engine draws its pages in software (Qt Quick's software renderer,
// the engine's GPU switched off). A view drawn by OpenGL needs a window made
// for OpenGL from its start, or the window is destroyed and made again when
// the first view joins it, vanishing meanwhile; and a window made for
// OpenGL loads the GL driver, which costs the application's start-up more
// than everything else it does. A preview's pages are documents, drawn well
// in software. The choice must come before the engine's first Qt Quick
// window, so it is made as the first view's base is made; returns `parent`.
QWidget* DrawInSoftware(QWidget* parent) {
  static const bool chosen = [] {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    PreviewEngine::Prepare();
    return true;
  }();
  Q_UNUSED(chosen);
  return parent;
}

}  // namespace

PreviewViewer::PreviewViewer(QWidget* parent) : QWebEngineView(DrawInSoftware(parent)) {
  // A profile without a storage name is off the record.
  mProfile = new QWebEngineProfile(this);
  mServer = new PageServer(mProfile);
  mProfile->installUrlSchemeHandler(PreviewScheme::Name().toLatin1(), mServer);
  mPage = new PreviewPage(mProfile, this);
  setPage(mPage);
  // The standard menu offers back, forward, reload and "open in new
  // window", which would take the view off its page.
  setContextMenuPolicy(Qt::NoContextMenu);
  mBudget = new QTimer(this);
  mBudget->setSingleShot(true);
  Guarded::Connect(mBudget, &QTimer::timeout, this, &PreviewViewer::BudgetSpent);
  // The engine draws and takes input in a widget of its own inside the
  // view, made again when a renderer starts.
  for (QObject* child : children())
    if (child->isWidgetType()) child->installEventFilter(this);

  Guarded::Connect(mPage, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    // A page given up on is reported as loaded once its renderer ends.
    if (!ok || mAbandoned || mPage->url() != mPage->OwnUrl()) return;
    mBudget->stop();
    emit DocumentComplete(mPage->url());
  });
  Guarded::Connect(mPage, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    if (url.isEmpty()) return;
    if (url.adjusted(QUrl::RemoveFragment) != mPage->OwnUrl().adjusted(QUrl::RemoveFragment)) emit PageLeft();
  });
  Guarded::Connect(mPage, &QWebEnginePage::renderProcessTerminated, this, &PreviewViewer::RendererEnded);
  // The user's time over a dialog is not the page's loading time.
  Guarded::Connect(mPage, &PreviewPage::ScriptDialogShown, this, [this] {
    if (!mBudget->isActive()) return;
    mBudgetLeftMs = std::max(1, mBudget->remainingTime());
    mBudget->stop();
  });
  Guarded::Connect(mPage, &PreviewPage::ScriptDialogDone, this, [this] {
    if (mBudgetLeftMs > 0) mBudget->start(mBudgetLeftMs);
    mBudgetLeftMs = 0;
  });
}

PreviewViewer::~PreviewViewer() {
  if (mPage->InScriptDialog()) {
    // The engine waits below for the page's dialog: the page and its
    // profile stay until it has its answer.
    mPage->setParent(nullptr);
    mProfile->setParent(nullptr);
    mPage->DeleteAfterDialog(mProfile);
  } else {
    // Pages go before their profile; the page unbinds itself from the view.
    delete mPage;
  }
  mPage = nullptr;
}

void PreviewViewer::hideEvent(QHideEvent* event) {
  // Hidden by the application (another tool shown, the window closed), not
  // merely minimised: the page's dialogs end.
  if (!event->spontaneous()) mPage->EndScriptDialogs();
  QWebEngineView::hideEvent(event);
}

bool PreviewViewer::event(QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child->isWidgetType()) child->installEventFilter(this);
  }
  return QWebEngineView::event(event);
}

// Only the user's own presses let the page open a link outside.
bool PreviewViewer::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
      if (mPage != nullptr) mPage->UserInput();
      break;
    default:
      break;
  }
  return QWebEngineView::eventFilter(watched, event);
}

void PreviewViewer::LoadHTML(const QString& html) {
  mPageBytes = html.toUtf8();
  mPage->SetOwnUrl(mServer->Publish(mPageBytes));
  mRetried = false;
  mAbandoned = false;
  // Without scripts a page cannot keep its renderer busy for good; a large
  // one may take its time.
  mBudgetMs = PageScriptsEnabled() ? mBaseBudgetMs + int(mPageBytes.size() / (1024 * 1024)) * 1000 : 0;
  StartLoad();
}

void PreviewViewer::StartLoad() {
  if (mEnding) {
    mLoadWaiting = true;
    return;
  }
  mLoadWaiting = false;
  mBudgetLeftMs = 0;
  mPage->load(mPage->OwnUrl());
  if (mBudgetMs > 0) mBudget->start(mBudgetMs);
}

void PreviewViewer::BudgetSpent() {
  if (mRetried) {
    mAbandoned = true;
    EndRenderer();
    emit RenderAbandoned();
    return;
  }
  // The renderer may have been busy with an earlier page: one more try in
  // a fresh one, which takes a while to start, under a new address, so
  // that nothing the ended renderer still reports counts for it.
  mRetried = true;
  mBudgetMs *= 2;
  EndRenderer();
  mPage->SetOwnUrl(mServer->Publish(mPageBytes));
  StartLoad();
}

void PreviewViewer::EndRenderer() {
  if (mEnding) return;
  const qint64 pid = mPage->renderProcessPid();
  if (pid <= 0 || ::kill(static_cast<pid_t>(pid), SIGKILL) != 0) return;
  mEnding = true;
  const quint64 serial = ++mEndSerial;
  QTimer::singleShot(kEndWait, this, [this, serial] {
    if (mEnding && serial == mEndSerial) Guarded::Run([this] { RendererEnded(); });
  });
}

void PreviewViewer::RendererEnded() {
  // A dialog waits for a page that is gone.
  if (mPage->InScriptDialog()) mPage->EndScriptDialogs();
  const bool waiting = mEnding && mLoadWaiting;
  mEnding = false;
  emit PageLeft();
  if (waiting) StartLoad();
}

void PreviewViewer::SetPageScriptsEnabled(bool enabled) {
  const bool wasEnabled = PageScriptsEnabled();
  mPage->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
  if (wasEnabled && !enabled) {
    mPage->EndScriptDialogs();
    EndRenderer();
  }
}

bool PreviewViewer::PageScriptsEnabled() const {
  return mPage->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
}

void PreviewViewer::SetRenderBudgetForTesting(int milliseconds) { mBaseBudgetMs = milliseconds; }

void PreviewViewer::RunScript(const QString& script, const std::function<void(const QVariant&)>& done) {
  if (done) {
    mPage->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                         [done](const QVariant& result) { Guarded::Run([&] { done(result); }); });
  } else {
    mPage->runJavaScript(script, QWebEngineScript::ApplicationWorld);
  }
}

double PreviewViewer::ScrollY() const { return mPage->scrollPosition().y(); }
