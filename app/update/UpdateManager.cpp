/*
 * Runs update checks one at a time and decides what the user gets to see of them. CheckAtLaunch
 * and CheckNow both lead to Start, which makes a checker and hands it Finished as its handler;
 * Finished then stores the time, shows a message or opens the update window. Checks begun at
 * launch stay silent unless they find a newer release that was not skipped. The state is shared by
 * the whole process, and SetHost must come before any call that reads or stores settings.
 */
#include "app/update/UpdateManager.h"

#include "platform/Dialogs.h"
#include "app/update/UpdateHost.h"
#include "app/update/UpdateWindow.h"

#include <QDateTime>
#include <QPointer>
#include <QUrl>

#include <stdexcept>

namespace {

// Set from Start until Finished; while it is non-null, no other check can begin.
QPointer<UpdateKit::Checker> mChecker;
bool mUserInitiated = false;

UpdateHost* gHost = nullptr;
UpdateKit::SendFunction gSend;
std::function<qint64()> gClock;
// The checks' deadline in milliseconds; 0 keeps the checker's own.
int gTimeout = 0;

UpdateHost& Host() {
  if (gHost == nullptr) throw std::logic_error("The update check was used before the application gave it a host.");
  return *gHost;
}

qint64 Now() { return gClock ? gClock() : QDateTime::currentSecsSinceEpoch(); }

// A day has passed since `last`, or `last` lies in the future. The difference
// is taken without a signed overflow for any two values.
bool Due(qint64 now, qint64 last) {
  if (last > now) return true;
  // With a future `last` ruled out, the unsigned difference is the true one, even for a negative
  // `last`: 10 and -5 give 15.
  return static_cast<quint64>(now) - static_cast<quint64>(last) >= static_cast<quint64>(UpdateManager::kLaunchInterval);
}

}  // namespace

namespace UpdateManager {

void SetHost(UpdateHost* host) { gHost = host; }

QString CurrentVersion() { return Host().Version(); }

QString FeedURL() { return Host().String("updateFeedURL", kDefaultFeedURL); }

// On by default; a stored value other than 1 counts as off.
bool AutoCheckEnabled() { return Host().Integer("updateCheckEnabled", 1) == 1; }

void SetAutoCheckEnabled(bool enabled) { Host().Store("updateCheckEnabled", qint64(enabled ? 1 : 0)); }

void SkipVersion(const QString& version) { Host().Store("updateSkipVersion", version); }

void CheckAtLaunch() {
  if (!AutoCheckEnabled()) return;
  // Without a stored time the fallback 0 means 1970, so a first launch is due.
  if (!Due(Now(), Host().Integer("updateLastCheck", 0))) return;
  Start(false);
}

void CheckNow() { Start(true); }

bool FeedIsSetUp(const QString& url) {
  if (url.trimmed().isEmpty()) return false;
  QString host = QUrl(url.trimmed()).host();
  // A host may end with the root dot: "feed.invalid." is cut to "feed.invalid" and refused, as the
  // reserved "invalid" domain never resolves. An address with no host passes this test and fails
  // later in the checker.
  if (host.endsWith('.')) host.chop(1);
  return !(host.compare("invalid", Qt::CaseInsensitive) == 0 || host.endsWith(".invalid", Qt::CaseInsensitive));
}

void Start(bool userInitiated) {
  if (mChecker) return;
  const QString feed = FeedURL();
  if (!FeedIsSetUp(feed)) {
    // Nothing could answer: no request, and no word of the connection.
    if (userInitiated)
      ShowInfo("No update feed is set up.",
               "This copy of Mossglint has no address to ask about new releases. To check for updates, set "
               "\"updateFeedURL\" in " +
                   Host().SettingsFile() + " to the address of an update feed.");
    return;
  }
  mUserInitiated = userInitiated;
  // This may throw when the module cannot be loaded. mChecker is still null then, so a later call
  // can try again.
  auto* checker = UpdateKit::NewChecker(feed, CurrentVersion(), kProduct, gSend);
  mChecker = checker;
  if (gTimeout > 0) checker->SetTimeout(gTimeout);
  // Finished may run before this call returns, when the request cannot be sent. That is why
  // mUserInitiated, mChecker and the timeout are set first, and why nothing touches the checker
  // afterwards.
  checker->Start([](UpdateKit::Checker& done) { Finished(done); });
}

void Finished(UpdateKit::Checker& checker) {
  // Copied before mChecker is cleared, because from then on a new Start may overwrite it.
  const bool userInitiated = mUserInitiated;
  if (mChecker == &checker) mChecker = nullptr;
  // Called from inside the checker, which must outlive this call.
  checker.deleteLater();

  using Outcome = UpdateKit::Checker::Outcome;
  if (checker.Result == Outcome::Failed) {
    if (userInitiated)
      ShowInfo("Mossglint could not check for updates.",
               checker.ErrorMessage + " Please check your internet connection and try again.");
    return;
  }
  // Reached only after a readable answer, so a failed check leaves the old time and the next
  // launch may try again.
  Host().Store("updateLastCheck", Now());
  if (checker.Result == Outcome::UpToDate) {
    if (userInitiated)
      ShowInfo("Mossglint is up to date.", "You have version " + CurrentVersion() + ", which is the latest version.");
    return;
  }
  // The skipped version is matched as exact text, and a check the user asked for ignores it.
  if (!userInitiated && Host().String("updateSkipVersion", QString()) == checker.Release->Version) return;
  auto* window = new UpdateWindow();
  window->Configure(checker.Release, CurrentVersion());
  window->show();
  window->raise();
  window->activateWindow();
}

void ShowInfo(const QString& message, const QString& explanation) { Dialogs::ShowProblem(message, explanation); }

bool Checking() { return !mChecker.isNull(); }

void SetSendForTesting(UpdateKit::SendFunction send) { gSend = std::move(send); }

void SetClockForTesting(std::function<qint64()> clock) { gClock = std::move(clock); }

void SetTimeoutForTesting(int milliseconds) { gTimeout = milliseconds; }

void ResetForTesting() {
  if (mChecker) {
    // Cancel drops the handler first, so Finished does not run for a checker about to be deleted.
    // The host and the send function are kept.
    mChecker->Cancel();
    delete mChecker.data();
  }
  mChecker = nullptr;
  mUserInitiated = false;
  gClock = nullptr;
  gTimeout = 0;
}

}  // namespace UpdateManager
