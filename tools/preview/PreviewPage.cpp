#include "tools/preview/PreviewPage.h"

#include "platform/Guarded.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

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
  // The engine hands a scheme it does not load itself (mailto) to the
  // desktop only after asking acceptNavigationRequest, and only for a user's
  // click; refusing all such schemes would drop a mail link before that
  // check saw it. The check opens what it lets out and answers false, so the
  // engine never opens it a second time.
  s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
  // Asked for only when createWindow makes no window, which it never does.
  Guarded::Connect(this, &QWebEnginePage::newWindowRequested, this, &PreviewPage::NewWindowRequested);
}

void PreviewPage::SetOwnUrl(const QUrl& url) {
  mOwnUrl = url;
  mOpenings.NewPage();
  // A dialog of the page before goes with it.
  CloseScriptDialog();
  mDialogs.NewPage();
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
  if (!mOpenings.Take(Now(), settings()->testAttribute(QWebEngineSettings::JavascriptEnabled))) return Decision::Refuse;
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
  const Decision decision = request.isUserInitiated() && OpensOutside(url) ? OpenOutside(url) : Decision::Refuse;
  emit NavigationKept(url, decision);
}

void PreviewPage::EndScriptDialogs() {
  mDialogs.Stop();
  CloseScriptDialog();
}

void PreviewPage::CloseScriptDialog() {
  if (mDialogWait == nullptr) return;
  mDialogWait->quit();
  mDialogWait = nullptr;
}

void PreviewPage::DeleteAfterDialog(QObject* profile) {
  mDeleteAfterDialog = true;
  mProfileAfterDialog = profile;
  EndScriptDialogs();
}

// The engine asks from inside its own work and waits for the answer, so
// the dialog is waited for here, in an event loop of its own, while every
// other window and the page's own view keep taking input. Nothing thrown
// may cross back into the engine.
bool PreviewPage::AskUser(ScriptDialog::Kind kind, const QString& message, const QString& defaultAnswer,
                          QString* answer) {
  bool accepted = false;
  Guarded::Run([&] {
    QWidget* view = QWebEngineView::forPage(this);
    if (view == nullptr || !view->isVisible() || InScriptDialog() || !mDialogs.Take()) return;
    QPointer<ScriptDialog> dialog = new ScriptDialog(kind, message, defaultAnswer, mDialogs.OfferStop(), view);
    QEventLoop wait;
    mInDialog = true;
    mDialogWait = &wait;
    Guarded::Connect(dialog.data(), &QDialog::finished, this, [this] { CloseScriptDialog(); });
    Guarded::Connect(dialog.data(), &QObject::destroyed, this, [this] { CloseScriptDialog(); });
    dialog->show();
    emit ScriptDialogShown(dialog);
    // Answered or ended before the wait began, the dialog is over already.
    if (mDialogWait == &wait) wait.exec();
    mDialogWait = nullptr;
    mInDialog = false;
    if (dialog != nullptr) {
      accepted = dialog->result() == QDialog::Accepted;
      if (dialog->StopAsked()) mDialogs.Stop();
      if (answer != nullptr) *answer = dialog->AnswerText();
      delete dialog;
    }
    emit ScriptDialogDone();
  });
  if (mDeleteAfterDialog) {
    deleteLater();
    if (mProfileAfterDialog != nullptr) mProfileAfterDialog->deleteLater();
  }
  return accepted;
}

void PreviewPage::javaScriptAlert(const QUrl&, const QString& message) {
  AskUser(ScriptDialog::Kind::Alert, message, QString(), nullptr);
}

bool PreviewPage::javaScriptConfirm(const QUrl&, const QString& message) {
  return AskUser(ScriptDialog::Kind::Confirm, message, QString(), nullptr);
}

bool PreviewPage::javaScriptPrompt(const QUrl&, const QString& message, const QString& defaultValue, QString* result) {
  QString answer;
  if (!AskUser(ScriptDialog::Kind::Prompt, message, defaultValue, &answer)) return false;
  if (result != nullptr) *result = answer;
  return true;
}
