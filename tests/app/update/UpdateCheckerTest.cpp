// The checker against a server of the test's own on 127.0.0.1.
#include "app/update/UpdateChecker.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <optional>

namespace {

using Outcome = UpdateKit::Checker::Outcome;

// Runs one check of `server`'s feed for version 1.1.0 of "MGL" and waits for
// its handler.
struct CheckRun {
  // The running version is always 1.1.0, so feeds in the cases below are newer, equal or older
  // against that.
  explicit CheckRun(const QString& url, const QString& product = "MGL") : checker(url, "1.1.0", product) {}

  // Gives false if the handler has not been called in time. calls is not reset, so a second Run on
  // the same object would return at once; each check gets its own CheckRun.
  bool Run(int timeoutMs = 10000) {
    // The handler holds this, so the object has to stay where it is until the check has ended.
    checker.Start([this](UpdateKit::Checker& done) {
      ++calls;
      EXPECT_EQ(&done, &checker);
    });
    return WaitUntil([this] { return calls > 0; }, timeoutMs);
  }

  UpdateKit::Checker checker;
  int calls = 0;
};

TEST(UpdateChecker, AnswersOfTheServerEndInTheirOutcome) {
  struct Case {
    int status;
    const char* body;
    Outcome result;
    const char* message;
    const char* version;  // of the release kept, or nullptr for none
  };
  // The status is judged before the body: 404 fails although its body names a release, and 204
  // fails although it is a success code. "v1.1" equals 1.1.0, so a leading v and a missing last
  // part make no difference. A feed without a product is accepted, but "mgl" is not "MGL".
  const Case cases[] = {
      {200, R"({"version":"1.2.0","product":"MGL"})", Outcome::NewerRelease, "", "1.2.0"},
      {200, R"({"version":"1.1.0","product":"MGL"})", Outcome::UpToDate, "", "1.1.0"},
      {200, R"({"version":"1.0.9"})", Outcome::UpToDate, "", "1.0.9"},
      {200, R"({"version":"v1.1"})", Outcome::UpToDate, "", "v1.1"},
      {404, R"({"version":"1.2.0"})", Outcome::Failed, "The update server answered with status 404.", nullptr},
      {204, "", Outcome::Failed, "The update server answered with status 204.", nullptr},
      {500, "", Outcome::Failed, "The update server answered with status 500.", nullptr},
      {200, "", Outcome::Failed, "The update information could not be read.", nullptr},
      {200, "{\"version\":", Outcome::Failed, "The update information could not be read.", nullptr},
      {200, R"({"product":"MGL"})", Outcome::Failed, "The update information could not be read.", nullptr},
      {200, R"({"version":"1.2.0","product":"mgl"})", Outcome::Failed,
       "The update information is for a different product.", nullptr},
  };
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  for (const Case& c : cases) {
    // One server serves all the cases; its answer is replaced before each new checker starts.
    server.Respond(c.status, c.body);
    CheckRun run(server.Url());
    ASSERT_TRUE(run.Run()) << c.status << " " << c.body;
    EXPECT_EQ(run.calls, 1);
    EXPECT_EQ(run.checker.Result, c.result) << c.status << " " << c.body;
    EXPECT_EQ(run.checker.ErrorMessage, c.message) << c.status << " " << c.body;
    // The release is kept when the program is up to date as well; only a failed check leaves none.
    if (c.version == nullptr) {
      EXPECT_FALSE(run.checker.Release) << c.body;
    } else {
      ASSERT_TRUE(run.checker.Release) << c.body;
      EXPECT_EQ(run.checker.Release->Version, c.version);
    }
  }
}

// A body far larger than a feed, or one that never ends, whatever its
// framing, is cut off at the limit as it arrives and fails the check naming
// the limit; the status still decides first.
TEST(UpdateChecker, BodiesPastTheFeedLimitFail) {
  struct Case {
    int status;
    std::optional<LocalHttpServer::Endless> endless;
    QByteArray body;  // when not endless
    const char* message;
  };
  const char* const tooMuch = "The update server sent more than 256 KB, which is too much for update information.";
  // The JSON around the notes takes 28 bytes, so this body is 28 over the limit although its notes
  // alone would just fit.
  const QByteArray padded = R"({"version":"2.0","notes":")" + QByteArray(UpdateKit::Checker::kFeedLimit, 'n') + "\"}";
  // The counterpart within the limit: -40 + 28 leaves it 12 bytes short, and it must be read as
  // usual.
  const QByteArray fits =
      R"({"version":"2.0","notes":")" + QByteArray(UpdateKit::Checker::kFeedLimit - 40, 'n') + "\"}";
  // The 404 body is four times the limit, yet the message names the status, which shows the order
  // of the two checks.
  const Case cases[] = {
      {200, LocalHttpServer::Endless::Unframed, {}, tooMuch},
      {200, LocalHttpServer::Endless::HugeLength, {}, tooMuch},
      {200, LocalHttpServer::Endless::Chunked, {}, tooMuch},
      {200, std::nullopt, padded, tooMuch},
      {404, std::nullopt, QByteArray(4 * UpdateKit::Checker::kFeedLimit, ' '),
       "The update server answered with status 404."},
      {200, std::nullopt, fits, ""},
  };
  for (const Case& c : cases) {
    // Shared with the server's handler, so the count stays valid however long a reply goes on
    // writing. It stays 0 for the cases with a plain body, where the last check holds by itself.
    auto written = std::make_shared<qint64>(0);
    // Taking c by reference is fine here: the cases outlive the server, which is gone at the end
    // of each round.
    LocalHttpServer server([&c, written](QTcpSocket* socket, const LocalHttpServer::Request&) {
      if (c.endless)
        LocalHttpServer::ReplyEndless(socket, *c.endless, {}, "a", written);
      else
        LocalHttpServer::Reply(socket, c.status, c.body);
    });
    CheckRun run(server.Url());
    ASSERT_TRUE(run.Run()) << c.message;
    EXPECT_EQ(run.calls, 1);
    EXPECT_EQ(run.checker.ErrorMessage, c.message) << c.body.size();
    // Read as it arrives: the server got no further than the socket
    // buffers allow past the limit.
    EXPECT_LT(*written, 24 * 1024 * 1024) << c.message;
  }
}

// A server that sends a byte now and then never lets Qt's time-out of
// silence run out: the check's one deadline ends it all the same.
TEST(UpdateChecker, AServerThatDripsFailsAtTheDeadline) {
  for (qint64 announced : {-1, 100000}) {
    LocalHttpServer server([announced](QTcpSocket* socket, const LocalHttpServer::Request&) {
      LocalHttpServer::ReplyDripping(socket, 50, announced);
    });
    CheckRun run(server.Url());
    // Well below the 8000 allowed to Run, so a check that missed its deadline shows up as a failed
    // wait, not as a slow pass.
    run.checker.SetTimeout(600);
    ASSERT_TRUE(run.Run(8000)) << announced;
    EXPECT_EQ(run.checker.Result, Outcome::Failed);
    EXPECT_EQ(run.checker.ErrorMessage, "The update server did not answer in time.");
    EXPECT_FALSE(run.checker.Release);
  }
}

TEST(UpdateChecker, SendsItsUserAgentAndDoesNotFollowARedirect) {
  LocalHttpServer target;
  target.Respond(200, R"({"version":"9.0"})");
  LocalHttpServer server;
  // The target offers 9.0, so following the redirect would end in a newer release instead of this
  // failure.
  server.Respond({301, "", {"Location: " + target.Url().toLatin1()}, 0});
  CheckRun run(server.Url("/mossglint/latest.json"));
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.checker.Result, Outcome::Failed);
  EXPECT_EQ(run.checker.ErrorMessage, "The update server answered with status 301.");
  // The outcome alone would not show a redirect that was followed and then dropped; the target's
  // empty request list does.
  EXPECT_TRUE(target.Requests().isEmpty());
  ASSERT_EQ(server.Requests().size(), 1);
  const LocalHttpServer::Request& request = server.Requests()[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.target, "/mossglint/latest.json");
  // Product, running version and platform, in that form.
  EXPECT_EQ(request.Header("User-Agent"), "MGL/1.1.0 (linux)") << request.head.toStdString();
}

TEST(UpdateChecker, WithoutAProductItSendsAppAndAcceptsAnyProduct) {
  LocalHttpServer server;
  server.Respond(200, R"({"version":"1.2","product":"OTHER"})");
  // With an empty product the feed's "OTHER" is not compared, and "App" takes the product's place
  // in the user agent.
  CheckRun run(server.Url(), "");
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.checker.Result, Outcome::NewerRelease);
  ASSERT_EQ(server.Requests().size(), 1);
  EXPECT_EQ(server.Requests()[0].Header("User-Agent"), "App/1.1.0 (linux)");
}

TEST(UpdateChecker, AServerThatStaysSilentFailsAtTheTimeOut) {
  LocalHttpServer server;
  server.Respond({200, R"({"version":"2.0"})", {}, -1});
  CheckRun run(server.Url());
  // Shortened so that the test need not wait for the default, which is only compared as a constant
  // at the end.
  run.checker.SetTimeout(300);
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.checker.Result, Outcome::Failed);
  EXPECT_EQ(run.checker.ErrorMessage, "The update server did not answer in time.");
  EXPECT_EQ(UpdateKit::Checker::kTimeoutMilliseconds, 15000);
}

TEST(UpdateChecker, ARefusedConnectionFailsWithTheClientsSentence) {
  QString url;
  {
    // Lives just long enough to get a port of its own; once it is gone, nothing is expected to
    // listen there and the connection is refused.
    LocalHttpServer closed;
    url = closed.Url();
  }
  CheckRun run(url);
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.checker.Result, Outcome::Failed);
  // The wording comes from the network client and may differ between systems, so only its presence
  // and the closing full stop are checked.
  EXPECT_FALSE(run.checker.ErrorMessage.isEmpty());
  EXPECT_TRUE(run.checker.ErrorMessage.endsWith('.')) << run.checker.ErrorMessage.toStdString();
}

TEST(UpdateChecker, AddressesThatAreNotHttpFailAtOnceWithoutASend) {
  const char* const addresses[] = {"",          "file:///etc/passwd", "ftp://127.0.0.1/feed.json",
                                   "not a url", "https://",           "javascript:alert(1)"};
  for (const char* address : addresses) {
    int sends = 0;
    // Takes the place of the real send, so that an address wrongly let through is counted and
    // nothing reaches the network.
    UpdateKit::Checker checker(address, "1.1.0", "MGL", [&sends](const QNetworkRequest&) -> QNetworkReply* {
      ++sends;
      return nullptr;
    });
    int calls = 0;
    checker.Start([&calls](UpdateKit::Checker&) { ++calls; });
    // No event loop has run since Start, so the handler can only have been called within it.
    // Callers must be ready for that.
    EXPECT_EQ(calls, 1) << address;  // inside Start
    EXPECT_EQ(sends, 0) << address;
    EXPECT_EQ(checker.Result, Outcome::Failed);
    EXPECT_EQ(checker.ErrorMessage, "The update server could not be reached.");
  }
}

TEST(UpdateChecker, ASendThatFailsAtOnceCallsTheHandlerInsideStart) {
  // The send function gets the finished request, so the user agent can be checked without a
  // server. Its null means that no reply could be made.
  UpdateKit::Checker checker("https://mossglint.invalid/mossglint/latest.json", "1.1.0", "MGL",
                             [](const QNetworkRequest& request) -> QNetworkReply* {
                               EXPECT_EQ(request.header(QNetworkRequest::UserAgentHeader).toString(),
                                         "MGL/1.1.0 (linux)");
                               return nullptr;
                             });
  // Empty until the handler runs; an empty optional never equals an outcome, so the comparison
  // below also proves the call.
  std::optional<Outcome> seen;
  checker.Start([&seen](UpdateKit::Checker& done) { seen = done.Result; });
  EXPECT_EQ(seen, Outcome::Failed);
  EXPECT_EQ(checker.ErrorMessage, "The update server could not be reached.");
}

// A reply that fails on the next turn of the event loop with `message`.
class FailingReply : public QNetworkReply {
 public:
  explicit FailingReply(const QString& message) {
    open(QIODevice::ReadOnly);
    // With this as the context, the timer is dropped if the reply is deleted before the next turn.
    QTimer::singleShot(0, this, [this, message] {
      setError(QNetworkReply::UnknownNetworkError, message);
      emit errorOccurred(QNetworkReply::UnknownNetworkError);
      // Set before finished is emitted, so a slot that asks isFinished gets true.
      setFinished(true);
      emit finished();
    });
  }
  // Required by QNetworkReply; there is no transfer to stop.
  void abort() override {}

 protected:
  // -1 means there is nothing to read, so the check has only the error to go by.
  qint64 readData(char*, qint64) override { return -1; }
};

TEST(UpdateChecker, AClientErrorKeepsItsMessageOrSaysTheServerCouldNotBeReached) {
  // An empty message gets the general sentence, one without a full stop gets one, and one that has
  // it does not get a second.
  const std::pair<const char*, const char*> cases[] = {
      {"", "The update server could not be reached."},
      {"Host feed.example not found", "Host feed.example not found."},
      {"Network unreachable.", "Network unreachable."},
  };
  for (const auto& [message, expected] : cases) {
    UpdateKit::Checker checker(
        "https://feed.example/latest.json", "1.1.0", "MGL",
        [message = QString(message)](const QNetworkRequest&) -> QNetworkReply* { return new FailingReply(message); });
    int calls = 0;
    checker.Start([&calls](UpdateKit::Checker&) { ++calls; });
    // The reply fails only on a later turn of the event loop, unlike a null reply, which ends the
    // check inside Start.
    EXPECT_EQ(calls, 0);  // not inside Start
    ASSERT_TRUE(WaitUntil([&] { return calls > 0; }));
    EXPECT_EQ(checker.Result, Outcome::Failed);
    EXPECT_EQ(checker.ErrorMessage, expected);
  }
}

TEST(UpdateChecker, ACancelledCheckIgnoresItsLateReply) {
  LocalHttpServer server;
  // Answers after a delay of 200, which leaves time to cancel while the request is under way.
  server.Respond({200, R"({"version":"2.0"})", {}, 200});
  CheckRun run(server.Url());
  run.checker.Start([&run](UpdateKit::Checker&) { ++run.calls; });
  // Without this wait the cancel could come before anything was sent, and no late reply would be
  // tested.
  ASSERT_TRUE(WaitUntil([&] { return !server.Requests().isEmpty(); }));
  run.checker.Cancel();
  // The condition never holds, so this just keeps events running for 600, three times the server's
  // delay; the result is meant to be ignored.
  WaitUntil([] { return false; }, 600);  // past the server's answer
  EXPECT_EQ(run.calls, 0);
  // Although the server offers 2.0. A cancelled check thus reads the same as one that found
  // nothing newer, and only the missing release tells them apart.
  EXPECT_EQ(run.checker.Result, Outcome::UpToDate);
  EXPECT_FALSE(run.checker.Release);
}

TEST(UpdateChecker, AStartOverAnotherCallsOnlyTheSecondHandler) {
  LocalHttpServer slow;
  slow.Respond({200, R"({"version":"3.0"})", {}, 200});
  LocalHttpServer quick;
  quick.Respond(200, R"({"version":"1.0"})");
  UpdateKit::Checker checker(slow.Url(), "1.1.0", "MGL");
  int first = 0;
  int second = 0;
  checker.Start([&first](UpdateKit::Checker&) { ++first; });
  // Makes sure that the first check is really under way when the second one replaces it.
  ASSERT_TRUE(WaitUntil([&] { return !slow.Requests().isEmpty(); }));
  // The address can be changed between starts; the next Start uses the new one.
  checker.FeedURL = quick.Url();
  checker.Start([&second](UpdateKit::Checker&) { ++second; });
  ASSERT_TRUE(WaitUntil([&] { return second > 0; }));
  // Long enough for the slow answer, due after 200, to arrive and do harm if it were still
  // listened to.
  WaitUntil([] { return false; }, 500);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // 1.0 is older than 1.1.0; the slow server's 3.0 would have made this a newer release.
  EXPECT_EQ(checker.Result, Outcome::UpToDate);
  EXPECT_EQ(checker.Release->Version, "1.0");
}

TEST(UpdateChecker, AStartWithoutAHandlerStillSetsTheOutcome) {
  LocalHttpServer server;
  server.Respond(200, R"({"version":"1.5"})");
  UpdateKit::Checker checker(server.Url(), "1.1.0", "MGL");
  checker.Start(nullptr);
  // With no handler to count, the kept release is the sign that the check has ended.
  ASSERT_TRUE(WaitUntil([&] { return checker.Release != nullptr; }));
  EXPECT_EQ(checker.Result, Outcome::NewerRelease);
}

TEST(UpdateChecker, TheHandlerMayStartTheNextCheck) {
  LocalHttpServer server;
  server.Respond(200, R"({"version":"1.5"})");
  UpdateKit::Checker checker(server.Url(), "1.1.0", "MGL");
  int calls = 0;
  // Named with its full type because the lambda passes itself on, which auto would not allow. It
  // is held by reference and so must outlive both checks.
  std::function<void(UpdateKit::Checker&)> handler = [&](UpdateKit::Checker& done) {
    // Only the first call starts another check; without the condition the checks would follow each
    // other without end.
    if (++calls == 1) done.Start(handler);
  };
  checker.Start(handler);
  ASSERT_TRUE(WaitUntil([&] { return calls == 2; }));
  // Two requests show that the second call came from a check of its own, not from the first one
  // reporting twice.
  EXPECT_EQ(server.Requests().size(), 2);
  EXPECT_EQ(checker.Result, Outcome::NewerRelease);
}

}  // namespace
