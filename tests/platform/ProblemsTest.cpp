/*
 * Checks how an exception passed to Problems becomes a dialog: what its text says, how further
 * exceptions are swallowed while it is open and for 180 ticks after it closes, and how a throwing
 * button handler leaves later handlers working. The fixture replaces the clock and the message box
 * with hooks, so a test moves time by setting mNow and reads the dialogs from mShown.
 */
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Problems.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QtTest/QTest>

#include <stdexcept>

namespace {

class NamedFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Shown {
  QString message;
  QString explanation;
};

class ProblemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Problems::ResetForTesting();
    Ticks::SetSourceForTesting([this] { return mNow; });
    Dialogs::SetMessageHookForTesting([this](const QString& m, const QString& e) {
      mShown.push_back({m, e});
      // Runs inside the hook, so whatever a test puts in OnShow happens while the dialog counts as
      // open.
      if (OnShow) OnShow();
    });
  }
  void TearDown() override {
    // Both hooks capture this fixture, so they must be gone before it is destroyed.
    Ticks::SetSourceForTesting({});
    Dialogs::SetMessageHookForTesting({});
    Problems::ResetForTesting();
  }

  static std::exception_ptr Failure(const char* message) { return std::make_exception_ptr(NamedFailure(message)); }

  double mNow = 1000;
  std::vector<Shown> mShown;
  std::function<void()> OnShow;
};

TEST_F(ProblemsTest, FirstExceptionShowsTheDialogWithClassAndMessage) {
  EXPECT_TRUE(Problems::UnhandledException(Failure("the disk is full")));
  ASSERT_EQ(mShown.size(), 1u);
  EXPECT_EQ(mShown[0].message, "Mossglint ran into a problem.");
  EXPECT_EQ(mShown[0].explanation,
            "Something unexpected happened, so the last action may not have finished. Mossglint will keep running."
            "\n\n(anonymous namespace)::NamedFailure: the disk is full");
  EXPECT_FALSE(Problems::ReportingError());
  // The dialog closed at tick 1000, where the clock still stands, and 1000 + 180 = 1180.
  EXPECT_EQ(Problems::QuietUntilTicks(), 1180);
}

TEST_F(ProblemsTest, ExceptionsWhileTheDialogIsOpenAreSwallowed) {
  OnShow = [&] {
    EXPECT_TRUE(Problems::ReportingError());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Problems::UnhandledException(Failure("again")));
    mNow += 600;  // the user reads for ten seconds
  };
  Problems::UnhandledException(Failure("first"));
  EXPECT_EQ(mShown.size(), 1u);
  // The quiet period counts from the closing of the dialog, not its opening: 1000 + 600 + 180 =
  // 1780.
  EXPECT_EQ(Problems::QuietUntilTicks(), 1780);
}

TEST_F(ProblemsTest, QuietPeriodEndsWhenTheCounterReachesIt) {
  Problems::UnhandledException(Failure("first"));
  mNow = 1179.9;
  Problems::UnhandledException(Failure("within three seconds"));
  EXPECT_EQ(mShown.size(), 1u);
  // The end is exclusive: 1179.9 is still quiet, 1180 shows a dialog again.
  mNow = 1180;
  Problems::UnhandledException(Failure("exactly at the end"));
  EXPECT_EQ(mShown.size(), 2u);
}

TEST_F(ProblemsTest, EmptyMessageAndForeignExceptions) {
  Problems::UnhandledException(std::make_exception_ptr(std::logic_error("")));
  ASSERT_EQ(mShown.size(), 1u);
  EXPECT_TRUE(mShown[0].explanation.endsWith("\n\nstd::logic_error: ")) << mShown[0].explanation.toStdString();
  EXPECT_EQ(Problems::ClassName(std::make_exception_ptr(42)), "int");
  EXPECT_EQ(Problems::Message(std::make_exception_ptr(42)), "");
}

TEST_F(ProblemsTest, AnExceptionFromAButtonsHandlerReachesTheDialogAndTheAppGoesOn) {
  QPushButton button("Fail");
  int after = 0;
  Guarded::Connect(&button, &QPushButton::clicked, &button, [] { throw NamedFailure("button broke"); });
  // The button is not checkable, so clicked passes false and each click adds 1; a wrong argument
  // would add 10.
  Guarded::Connect(&button, &QPushButton::clicked, &button, [&](bool checked) { after += checked ? 10 : 1; });
  button.show();
  QTest::mouseClick(&button, Qt::LeftButton);
  ASSERT_EQ(mShown.size(), 1u);
  EXPECT_TRUE(mShown[0].explanation.endsWith("NamedFailure: button broke"));
  EXPECT_EQ(after, 1);
  // The clock has not moved, so this failure falls in the quiet period: no second dialog, yet the
  // second handler runs again.
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(mShown.size(), 1u);
  EXPECT_EQ(after, 2);
}

}  // namespace
