#pragma once

#include "tools/preview/OutsideOpenings.h"
#include "tools/preview/ScriptDialog.h"
#include "tools/preview/ScriptDialogs.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

class QEventLoop;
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
//
// The page's alert, confirm and prompt open a ScriptDialog over the view
// that waits for the user while the rest of the application goes on; a page
// load shows a few (ScriptDialogs), a page whose view is hidden none.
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

  // Closes the page's open dialog as cancelled; the page shows no more
  // until the next page (its view is left, its scripts are turned off).
  void EndScriptDialogs();
  // Whether one of the page's dialogs waits for the user.
  bool InScriptDialog() const { return mInDialog; }
  // The page's owner goes while a dialog waits: the page, then `profile`,
  // are deleted once the dialog has given the engine its answer.
  void DeleteAfterDialog(QObject* profile);

 signals:
  // A navigation that did not happen inside the view (opened outside or
  // refused), for tests and diagnostics.
  void NavigationKept(const QUrl& url, PreviewPage::Decision decision);
  // One of the page's dialogs is on show, and it is over.
  void ScriptDialogShown(ScriptDialog* dialog);
  void ScriptDialogDone();

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                        QString* result) override;

 private:
  void NewWindowRequested(QWebEngineNewWindowRequest& request);
  // Opens `url` outside when a press of the user's allows it; the
  // decision taken.
  Decision OpenOutside(const QUrl& url);
  // Shows a dialog when the page may show one and waits for it: whether
  // the user accepted it (false when none was shown), and a prompt's
  // answer in `answer`.
  bool AskUser(ScriptDialog::Kind kind, const QString& message, const QString& defaultAnswer, QString* answer);
  // Ends the wait for the dialog on show, if one is.
  void CloseScriptDialog();

  QUrl mOwnUrl;
  OutsideOpenings mOpenings;
  ScriptDialogs mDialogs;
  bool mInDialog = false;
  // The wait for the dialog on show, until it is over.
  QEventLoop* mDialogWait = nullptr;
  QPointer<QObject> mProfileAfterDialog;
  bool mDeleteAfterDialog = false;
};
