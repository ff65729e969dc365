/*
 * Drives the update check from its start to what it shows and stores. A test prepares the
 * settings, then either replaces the send with a counter or points the feed address at a local
 * server, starts a check as the launch or the user would, and looks at dialogs, visible windows
 * and settings. The manager is reached through static calls, so its clock, send hook and check in
 * flight are shared state. A check sent to the server must settle before its results are read, and
 * windows left open would be counted by the next case.
 */
#include "app/MainMenuBar.h"
#include "app/update/UpdateManager.h"
#include "app/update/UpdateWindow.h"
#include "tests/support/QtPrinters.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/LocalHttpServer.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QNetworkRequest>

#include <limits>
#include <optional>

namespace {

// Counted in seconds: the launch cases below measure a day from it as 86400.
constexpr qint64 kNow = 1'800'000'000;

// Hidden windows are left out, because a closed window can remain a top-level widget until its
// posted deletion is delivered.
QList<UpdateWindow*> UpdateWindows() {
  QList<UpdateWindow*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<UpdateWindow*>(widget); window != nullptr && window->isVisible()) windows << window;
  return windows;
}

void CloseUpdateWindows() {
  for (UpdateWindow* window : UpdateWindows()) window->close();
  // A closed window is deleted by a posted event. Delivering it here removes the window before the
  // next case begins.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class UpdateManagerTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The lambda reads mNow at each call, so a test moves time by changing the member.
    UpdateManager::SetClockForTesting([this] { return mNow; });
    // Both texts are joined with " | ", the form in which the expected dialogs below are written.
    Dialogs::SetMessageHookForTesting(
        [this](const QString& message, const QString& explanation) { mDialogs << message + " | " + explanation; });
  }
  void TearDown() override {
    // Windows are closed before the base fixture is torn down, so none is left for a later test to
    // count.
    CloseUpdateWindows();
    ShellTest::TearDown();
  }

  // Checks count their sends and fail at once as if unsent.
  void CountSends() {
    UpdateManager::SetSendForTesting([this](const QNetworkRequest&) -> QNetworkReply* {
      ++mSends;
      // A null reply ends the check within the call that started it, so tests using the counter do
      // not wait.
      return nullptr;
    });
  }

  // Checks go to `server`.
  void UseServer(const LocalHttpServer& server) {
    // An empty function takes out a counter set by CountSends, which would otherwise keep requests
    // from the server.
    UpdateManager::SetSendForTesting({});
    Settings::SetString("updateFeedURL", server.Url());
  }

  // Waits for the check in flight to be handled.
  static bool Settled() {
    return WaitUntil([] { return !UpdateManager::Checking(); });
  }

  // The time the manager sees. Tests advance it so that a newly recorded check differs from an
  // earlier one.
  qint64 mNow = kNow;
  int mSends = 0;
  QStringList mDialogs;
};

TEST_F(UpdateManagerTest, TheLaunchCheckRunsWhenSwitchedOnAndADayIsDue) {
  struct Case {
    std::optional<qint64> enabled;
    std::optional<qint64> last;
    bool checks;
  };
  const qint64 min = std::numeric_limits<qint64>::min();
  const qint64 max = std::numeric_limits<qint64>::max();
  // Without a stored switch the check is on; of the stored values 1 turns it on, while 0, 2 and -1
  // turn it off. The day is due at exactly 86400 seconds, so kNow - 86399 is one second too early.
  // The smallest value also guards the arithmetic, since kNow - min does not fit in 64 bits.
  const Case cases[] = {
      {{}, {}, true},
      {1, {}, true},
      {0, {}, false},
      {2, {}, false},
      {-1, {}, false},
      {{}, kNow - 86399, false},
      {{}, kNow - 86400, true},
      {{}, kNow, false},
      {0, kNow - 86400 * 30, false},
      // A time ahead of the clock (a clock once set ahead) must not stop
      // the checks for years.
      {{}, kNow + 1, true},
      {{}, max, true},
      {{}, min, true},
  };
  for (const Case& c : cases) {
    Settings::ResetForTesting();
    // The default address sends nothing, so another one is needed here or the counts would stay at
    // 0.
    Settings::SetString("updateFeedURL", "https://feed.example/latest.json");
    if (c.enabled) Settings::SetInteger("updateCheckEnabled", *c.enabled);
    if (c.last) Settings::SetInteger("updateLastCheck", *c.last);
    // -7 stands for "nothing stored", so the comparison after the check covers an absent time as
    // well as an unchanged one.
    const qint64 stored = Settings::GetInteger("updateLastCheck", -7);
    mSends = 0;
    CountSends();
    UpdateManager::CheckAtLaunch();
    EXPECT_EQ(mSends, c.checks ? 1 : 0) << c.enabled.value_or(-99) << " " << c.last.value_or(-99);
    // A failed automatic check says nothing and records nothing.
    EXPECT_TRUE(mDialogs.isEmpty());
    EXPECT_EQ(Settings::GetInteger("updateLastCheck", -7), stored);
    EXPECT_FALSE(UpdateManager::Checking());
  }
  // A launch check switched off still lets the user check.
  Settings::SetInteger("updateCheckEnabled", 0);
  // The counter and the feed address from the last turn of the loop are still in place.
  mSends = 0;
  UpdateManager::CheckNow();
  EXPECT_EQ(mSends, 1);
}

TEST_F(UpdateManagerTest, EachOutcomeShowsWhatItsModeAsksAndRecordsAnsweredChecks) {
  struct Case {
    bool user;
    int status;
    const char* body;
    const char* dialog;  // "" for none
    int windows;
    bool recorded;
  };
  // The running version is 1.1.0, so 1.1.0 and 1.0 bring nothing new and 1.2.0 opens a window. By
  // hand, an up-to-date answer and a failure each give a dialog; at launch both stay silent. A 404
  // or a release of another product is not recorded, so the stored time stays at 5.
  const Case cases[] = {
      {true, 200, R"({"version":"1.1.0"})",
       "Mossglint is up to date. | You have version 1.1.0, which is the latest version.", 0, true},
      {false, 200, R"({"version":"1.0"})", "", 0, true},
      {true, 200, R"({"version":"1.2.0"})", "", 1, true},
      {false, 200, R"({"version":"1.2.0"})", "", 1, true},
      {true, 404, "",
       "Mossglint could not check for updates. | The update server answered with status 404. Please check your "
       "internet connection and try again.",
       0, false},
      {false, 404, "", "", 0, false},
      {true, 200, R"({"version":"1.2.0","product":"XYZ"})",
       "Mossglint could not check for updates. | The update information is for a different product. Please check "
       "your internet connection and try again.",
       0, false},
  };
  LocalHttpServer server;
  for (const Case& c : cases) {
    Settings::ResetForTesting();
    // 5 lies far enough back for the launch check to be due, and no clock value used here equals
    // it, so an untouched time can be told from a recorded one.
    Settings::SetInteger("updateLastCheck", 5);
    UseServer(server);
    server.Respond(c.status, c.body);
    mDialogs.clear();
    // Each case has its own time, so one recorded by an earlier case cannot pass for this one.
    mNow += 100;
    c.user ? UpdateManager::CheckNow() : UpdateManager::CheckAtLaunch();
    // The answer is handled once events are processed in Settled, so the check is still in flight
    // here.
    EXPECT_TRUE(UpdateManager::Checking());
    ASSERT_TRUE(Settled());
    const QString label = QString("%1 %2 %3").arg(c.user).arg(c.status).arg(c.body);
    // The first character of "" is the terminating zero, so an empty string expects an empty list
    // of dialogs.
    EXPECT_EQ(mDialogs, *c.dialog ? QStringList{c.dialog} : QStringList{}) << label.toStdString();
    EXPECT_EQ(UpdateWindows().size(), c.windows) << label.toStdString();
    EXPECT_EQ(Settings::GetInteger("updateLastCheck", 0), c.recorded ? mNow : 5) << label.toStdString();
    CloseUpdateWindows();
  }
}

TEST_F(UpdateManagerTest, TheWindowShowsTheAnnouncedRelease) {
  LocalHttpServer server;
  UseServer(server);
  server.Respond(200, R"({"version":"1.2.0","released":"2026-03-01","notes":["Faster."]})");
  UpdateManager::CheckNow();
  ASSERT_TRUE(Settled());
  // Fatal on failure, because the next line takes the first window of the list.
  ASSERT_EQ(UpdateWindows().size(), 1);
  UpdateWindow* window = UpdateWindows()[0];
  EXPECT_EQ(window->HeadlineLabel()->text(), "Mossglint 1.2.0 is available");
  EXPECT_EQ(window->DetailLabel()->text(), "Released 2026-03-01. You have version 1.1.0.");
}

TEST_F(UpdateManagerTest, OnlyAnAutomaticCheckKeepsQuietAboutTheSkippedVersion) {
  struct Case {
    bool user;
    const char* skipped;
    int windows;
  };
  const Case cases[] = {
      {false, "1.2.0", 0},
      {true, "1.2.0", 1},
      // Compared as text, not as versions.
      {false, "v1.2.0", 1},
      {false, "1.2", 1},
      {false, "1.2.0 ", 1},
  };
  LocalHttpServer server;
  server.Respond(200, R"({"version":"1.2.0"})");
  for (const Case& c : cases) {
    Settings::ResetForTesting();
    UseServer(server);
    // 0 makes the launch check due again after the time recorded by the case before. A skipped
    // release still counts as an answered check, so the time is recorded below.
    Settings::SetInteger("updateLastCheck", 0);
    // Set again for each case, since a skipped version is saved to the file and outlasts the
    // settings reset.
    UpdateManager::SkipVersion(c.skipped);
    mNow += 100;
    c.user ? UpdateManager::CheckNow() : UpdateManager::CheckAtLaunch();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(UpdateWindows().size(), c.windows) << c.user << " " << c.skipped;
    EXPECT_EQ(Settings::GetInteger("updateLastCheck", 0), mNow);
    EXPECT_TRUE(mDialogs.isEmpty());
    CloseUpdateWindows();
  }
}

TEST_F(UpdateManagerTest, ARequestWhileACheckRunsIsDroppedAndTheCheckKeepsItsMode) {
  LocalHttpServer server;
  UseServer(server);
  server.Respond({200, R"({"version":"1.0"})", {}, 200});
  // The launch check is in flight when the two requests by hand arrive. A queued request would
  // reach the server as a second one, and a change of mode would show the up-to-date dialog, as
  // 1.0 is older than 1.1.0.
  UpdateManager::CheckAtLaunch();
  UpdateManager::CheckNow();
  UpdateManager::CheckNow();
  ASSERT_TRUE(Settled());
  EXPECT_EQ(server.Requests().size(), 1);
  EXPECT_TRUE(mDialogs.isEmpty());  // handled as the automatic check it was

  // Two menu checks in quick succession: one check, one answer.
  UpdateManager::CheckNow();
  UpdateManager::CheckNow();
  ASSERT_TRUE(Settled());
  // The total since the server started: one request from the launch check and one from this pair.
  EXPECT_EQ(server.Requests().size(), 2);
  EXPECT_EQ(mDialogs.size(), 1);
}

// Help > Check for Updates… against a feed that drips: the check fails at
// its deadline with a dialog, and the next check runs.
TEST_F(UpdateManagerTest, ADrippingFeedFailsAtTheDeadlineAndTheNextCheckRuns) {
  LocalHttpServer server(
      [](QTcpSocket* socket, const LocalHttpServer::Request&) { LocalHttpServer::ReplyDripping(socket, 50); });
  UseServer(server);
  // The deadline has to cover the whole answer. A limit that began anew with each piece received
  // would not end this check.
  UpdateManager::SetTimeoutForTesting(500);
  const QString failed =
      "Mossglint could not check for updates. | The update server did not answer in time. Please check your "
      "internet connection and try again.";
  // The second turn proves that a timed-out check is no longer in flight; otherwise the new
  // request would be dropped and the server's count would stay at 1.
  for (int i = 1; i <= 2; ++i) {
    UpdateManager::CheckNow();
    ASSERT_TRUE(Settled()) << i;
    EXPECT_EQ(server.Requests().size(), i);
    ASSERT_EQ(mDialogs.size(), i);
    EXPECT_EQ(mDialogs.last(), failed);
  }
}

TEST_F(UpdateManagerTest, ANewerReleaseOpensANewWindowEachTime) {
  LocalHttpServer server;
  UseServer(server);
  server.Respond(200, R"({"version":"2.0"})");
  for (int i = 1; i <= 2; ++i) {
    UpdateManager::CheckNow();
    ASSERT_TRUE(Settled());
    // Windows stay open between the turns, so their number equals the checks answered so far.
    EXPECT_EQ(UpdateWindows().size(), i);
  }
}

TEST_F(UpdateManagerTest, SettingsAreStoredAndSavedAtOnce) {
  EXPECT_EQ(UpdateManager::FeedURL(), "https://mossglint.invalid/mossglint/latest.json");
  EXPECT_EQ(UpdateManager::CurrentVersion(), "1.1.0");
  EXPECT_TRUE(UpdateManager::AutoCheckEnabled());
  UpdateManager::SetAutoCheckEnabled(false);
  UpdateManager::SkipVersion("1.3.0");
  // The reset drops the values held in memory, so whatever is read next was already saved by the
  // setters.
  Settings::ResetForTesting();  // what reached the file
  EXPECT_EQ(Settings::GetInteger("updateCheckEnabled", -1), 0);
  EXPECT_FALSE(UpdateManager::AutoCheckEnabled());
  EXPECT_EQ(Settings::GetString("updateSkipVersion", ""), "1.3.0");
  UpdateManager::SetAutoCheckEnabled(true);
  Settings::ResetForTesting();
  EXPECT_EQ(Settings::GetInteger("updateCheckEnabled", -1), 1);

  Settings::SetString("updateFeedURL", " http://x ");
  // The address comes back with its spaces; they are disregarded when deciding whether a feed is
  // set up, as a later test shows.
  EXPECT_EQ(UpdateManager::FeedURL(), " http://x ");
}

TEST_F(UpdateManagerTest, TheAppChecksAtLaunchAndTheHelpMenuChecksNow) {
  // Counter and address must be in place before Opening, which starts the launch check at once.
  CountSends();
  Settings::SetString("updateFeedURL", "https://feed.example/latest.json");
  App::Instance()->Opening();
  EXPECT_EQ(mSends, 1);
  MainWindow::Instance();
  MainMenuBar::Instance()->Item("HelpCheckForUpdates")->trigger();
  EXPECT_EQ(mSends, 2);
  // Two sends but one dialog: the launch check fails silently and the one from the menu reports
  // it.
  ASSERT_EQ(mDialogs.size(), 1);
  EXPECT_EQ(mDialogs[0],
            "Mossglint could not check for updates. | The update server could not be reached. Please check your "
            "internet connection and try again.");
}

// An empty address, or one under the reserved .invalid domain (the default
// one among them), reaches no one: nothing is sent, a check by hand says that no feed
// is set up and where to set one, and the launch check says and records
// nothing. Only a real address's failure is blamed on the connection.
TEST_F(UpdateManagerTest, WithoutAFeedACheckByHandSaysSoAndNothingIsSent) {
  struct Case {
    std::optional<const char*> feed;  // none: the default address
    bool setUp;
  };
  // The last label of the host decides, in any case and with a final dot or leading spaces
  // disregarded. "mossglint.invalid.example" ends in "example" and so counts as a real address.
  const Case cases[] = {
      {{}, false},
      {"https://updates.invalid/latest.json", false},
      {"HTTPS://Feed.INVALID./latest.json", false},
      {" https://invalid/x.json", false},
      {"https://mossglint.invalid.example/latest.json", true},
      {"https://invalid.example/latest.json", true},
      {"  ", false},
  };
  const QString noFeed =
      "No update feed is set up. | This copy of Mossglint has no address to ask about new releases. "
      "To check for updates, set \"updateFeedURL\" in " +
      Settings::SettingsFile() + " to the address of an update feed.";
  const QString failed =
      "Mossglint could not check for updates. | The update server could not be reached. Please "
      "check your internet connection and try again.";
  for (const Case& c : cases) {
    const char* label = c.feed.value_or("(default)");
    Settings::ResetForTesting();
    if (c.feed) Settings::SetString("updateFeedURL", *c.feed);
    EXPECT_EQ(UpdateManager::FeedIsSetUp(UpdateManager::FeedURL()), c.setUp) << label;
    mSends = 0;
    mDialogs.clear();
    CountSends();
    UpdateManager::CheckAtLaunch();
    EXPECT_EQ(mSends, c.setUp ? 1 : 0) << label;
    EXPECT_TRUE(mDialogs.isEmpty()) << label;
    UpdateManager::CheckNow();
    EXPECT_EQ(mSends, c.setUp ? 2 : 0) << label;
    EXPECT_EQ(mDialogs, QStringList{c.setUp ? failed : noFeed}) << label;
    // Neither an unsent check nor a failed one leaves a time behind.
    EXPECT_EQ(Settings::GetInteger("updateLastCheck", -7), -7) << label;
    EXPECT_FALSE(UpdateManager::Checking()) << label;
  }

  // Through the Help menu of the running app.
  Settings::ResetForTesting();
  // The counter of the last case is still installed, and with the default address back in force
  // both the launch and the menu item must leave it at 0.
  mSends = 0;
  mDialogs.clear();
  App::Instance()->Opening();
  MainWindow::Instance();
  MainMenuBar::Instance()->Item("HelpCheckForUpdates")->trigger();
  EXPECT_EQ(mSends, 0);
  EXPECT_EQ(mDialogs, QStringList{noFeed});
}

}  // namespace
