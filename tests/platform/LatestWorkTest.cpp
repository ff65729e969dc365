/*
 * Checks how background work is run, superseded, cancelled, failed and destroyed. Run takes two
 * functions: the first computes a value on another thread, and the second receives it by reference
 * on the thread that called Run. Promises hold a worker at a chosen point where the order of
 * events matters, and WaitForWork lets the results arrive before they are checked. The fixture
 * collects error reports in a vector instead of showing them.
 */
#include "platform/Dialogs.h"
#include "platform/LatestWork.h"
#include "platform/Problems.h"
#include "tests/support/WaitForWork.h"

#include <gtest/gtest.h>

#include <QString>
#include <QThread>

#include <future>
#include <stdexcept>
#include <vector>

using ViewTesting::WaitForWork;

namespace {

class LatestWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Problems::ResetForTesting();
    Dialogs::SetMessageHookForTesting(
        [this](const QString&, const QString& explanation) { mReports.push_back(explanation); });
  }
  void TearDown() override {
    // The hook captures this fixture, so it must go before the fixture does, or a later report
    // would write into a destroyed vector.
    Dialogs::SetMessageHookForTesting({});
    Problems::ResetForTesting();
  }

  std::vector<QString> mReports;
};

TEST_F(LatestWorkTest, WorkRunsOffThisThreadAndItsResultComesBackOnIt) {
  LatestWork work;
  QThread* ranOn = nullptr;
  QThread* deliveredOn = nullptr;
  QString delivered;
  work.Run(
      [&ranOn] {
        ranOn = QThread::currentThread();
        return QStringLiteral("converted");
      },
      [&](QString& result) {
        deliveredOn = QThread::currentThread();
        delivered = result;
      });
  // Holds however fast the worker is, since delivery needs this thread, which has not waited yet.
  EXPECT_TRUE(work.Busy());
  EXPECT_EQ(LatestWork::Outstanding(), 1);
  ASSERT_TRUE(WaitForWork());
  EXPECT_FALSE(work.Busy());
  EXPECT_EQ(delivered, "converted");
  EXPECT_NE(ranOn, QThread::currentThread());
  EXPECT_EQ(deliveredOn, QThread::currentThread());
}

// The first piece of work is held until the others have been started and
// cancelled, so it is surely running when they supersede it.
TEST_F(LatestWorkTest, OnlyTheNewestWorkDeliversAndCancelDropsEverything) {
  struct Case {
    const char* name;
    bool cancelAtEnd;
    std::vector<int> delivered;
  } cases[] = {
      {"a newer run wins", false, {3}},
      {"cancel after them all", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LatestWork work;
    std::promise<void> release;
    // A shared_future can be copied into the closure, which a plain future cannot.
    std::shared_future<void> released = release.get_future().share();
    std::vector<int> delivered;
    std::atomic<int> ran{0};
    auto record = [&delivered](int& n) { delivered.push_back(n); };
    work.Run(
        [released, &ran] {
          released.wait();
          ++ran;
          return 1;
        },
        record);
    work.Run(
        [&ran] {
          ++ran;
          return 2;
        },
        record);  // dropped before it starts
    work.Run(
        [&ran] {
          ++ran;
          return 3;
        },
        record);
    if (c.cancelAtEnd) work.Cancel();
    // Released only after every Run and Cancel call. Without Cancel, 1 is computed but dropped, 2
    // never starts and 3 is delivered, so at most two functions run.
    release.set_value();
    ASSERT_TRUE(WaitForWork());
    EXPECT_EQ(delivered, c.delivered);
    EXPECT_FALSE(work.Busy());
    // The work still waiting when a newer one came never ran.
    EXPECT_LE(ran.load(), 2);
  }
}

TEST_F(LatestWorkTest, AFailureIsReportedOnTheOwnersThreadAndNothingIsDelivered) {
  LatestWork work;
  bool delivered = false;
  // The explicit int is needed: a body that only throws would deduce void, which does not fit a
  // receiver taking int&.
  work.Run([]() -> int { throw std::runtime_error("the input ran out"); }, [&delivered](int&) { delivered = true; });
  ASSERT_TRUE(WaitForWork());
  EXPECT_FALSE(delivered);
  ASSERT_EQ(mReports.size(), 1u);
  EXPECT_TRUE(mReports[0].endsWith("std::runtime_error: the input ran out")) << mReports[0].toStdString();
  // The worker goes on with the next piece of work.
  int result = 0;
  work.Run([] { return 7; }, [&result](int& n) { result = n; });
  ASSERT_TRUE(WaitForWork());
  EXPECT_EQ(result, 7);
}

TEST_F(LatestWorkTest, DestroyingItWaitsForRunningWorkAndDeliversNothing) {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool delivered = false;
  auto finished = std::make_shared<std::atomic<bool>>(false);
  {
    LatestWork work;
    work.Run(
        [&started, released, finished] {
          started.set_value();
          released.wait();
          finished->store(true);
          return 1;
        },
        [&delivered](int&) { delivered = true; });
    // Makes sure the work is running, not just queued, when the destructor comes.
    started.get_future().wait();
    // Must precede the closing brace: the destructor waits for the work, which would otherwise
    // never be released.
    release.set_value();
  }
  EXPECT_TRUE(finished->load());
  EXPECT_EQ(LatestWork::Outstanding(), 0);
  // Gives a delivery still queued for this thread its chance to run, so the check below would
  // catch it.
  QCoreApplication::processEvents();
  EXPECT_FALSE(delivered);
}

}  // namespace
