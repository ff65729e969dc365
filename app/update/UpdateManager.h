#pragma once

#include "app/update/UpdateChecker.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class UpdateHost;

// When the application asks the update feed for a newer release, and what
// the user sees of the answer. At most one check runs at a time; a request
// made while one is in flight is dropped. Everything runs on the
// user-interface thread.
//
// Settings, kept by the host: "updateCheckEnabled" (the launch check is on only at exactly 1;
// absent counts as 1), "updateLastCheck" (seconds since 1970 when the last
// answered check was handled; a failed check is not recorded),
// "updateFeedURL" (replaces the default address), "updateSkipVersion" (the
// version an automatic check keeps quiet about).
namespace UpdateManager {

// The reserved ".invalid" domain never resolves, so a build without a
// configured feed asks no stranger: a check is not even sent (FeedIsSetUp).
inline constexpr const char* kDefaultFeedURL = "https://mossglint.invalid/mossglint/latest.json";
inline constexpr const char* kProduct = "MGL";
inline constexpr qint64 kLaunchInterval = 86400;

// The application's side of the check; set before the first use of
// anything below, which throws std::logic_error while none is set.
void SetHost(UpdateHost* host);

// Starts an automatic check when automatic checks are on and the last
// answered check is a day old, or stands in the future (a clock once set
// ahead); returns at once.
void CheckAtLaunch();
// Starts a check the user asked for; returns at once.
void CheckNow();

bool AutoCheckEnabled();
void SetAutoCheckEnabled(bool enabled);
void SkipVersion(const QString& version);

// "1.1.0": the application's major, minor and third version numbers.
QString CurrentVersion();
// "updateFeedURL", or the default address; neither trimmed nor validated.
QString FeedURL();
// False for an empty address and for one whose host lies in the reserved
// ".invalid" domain, which reaches no one by design (the default address
// among them): a check asked by hand then says that no feed is set up and
// where to set one, and neither check sends anything. Any other address is
// asked, and its failures are reported as such.
bool FeedIsSetUp(const QString& url);

// Starts a check unless one is in flight.
void Start(bool userInitiated);
// The check's completion: records an answered check, then shows a dialog,
// the Software Update window or nothing.
void Finished(UpdateKit::Checker& checker);
// The information dialog.
void ShowInfo(const QString& message, const QString& explanation);

// True while a check is in flight.
bool Checking();

// Tests: how checks reach the network (empty: the application's own HTTP
// client), the clock in seconds since 1970 (empty: the system clock), the
// checks' deadline (0: the checker's own), and forgetting a check in flight
// without calling its handler.
void SetSendForTesting(UpdateKit::SendFunction send);
void SetClockForTesting(std::function<qint64()> clock);
void SetTimeoutForTesting(int milliseconds);
void ResetForTesting();

}  // namespace UpdateManager
