// The font configuration read on a thread of its own: the thread waits for
// the application object before it fills Qt's font database, and must let
// go when it is not told (a start that ends early), or the first font would
// wait for it for ever.
#include "platform/FontSetup.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

#include <future>

namespace {

TEST(FontSetupTest, WaitingEndsTheThreadWhenTheApplicationWasNeverAnnounced) {
  FontSetup::StartReading();
  auto waited = std::async(std::launch::async, [] { FontSetup::WaitUntilRead(); });
  ASSERT_EQ(waited.wait_for(std::chrono::minutes(5)), std::future_status::ready) << "the font thread never ended";
  // Told too late, the thread is gone and nothing waits for it.
  FontSetup::ApplicationMade();
  FontSetup::WaitUntilRead();
  EXPECT_FALSE(QFontDatabase::families().isEmpty());
  EXPECT_FALSE(QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family().isEmpty());
}

}  // namespace
