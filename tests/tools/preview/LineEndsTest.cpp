#include "tools/preview/LineEnds.h"

#include <gtest/gtest.h>

namespace {

TEST(LineEndsTest, EveryLineEndToLineFeed) {
  EXPECT_EQ(LineEnds::ToLineFeeds(""), "");
  EXPECT_EQ(LineEnds::ToLineFeeds("a\rb\r\nc\nd\r"), "a\nb\nc\nd\n");
  EXPECT_EQ(LineEnds::ToLineFeeds("\r\r\n\n"), "\n\n\n");
}

// Typed lines (lone CR) become LF; CR LF pairs of a loaded file stay.
TEST(LineEndsTest, OnlyLoneCarriageReturnsChange) {
  EXPECT_EQ(LineEnds::LoneCarriageReturnsToLineFeeds(""), "");
  EXPECT_EQ(LineEnds::LoneCarriageReturnsToLineFeeds("a\rb\r\nc\nd\r"), "a\nb\r\nc\nd\n");
  EXPECT_EQ(LineEnds::LoneCarriageReturnsToLineFeeds("\r\r\n"), "\n\r\n");
}

}  // namespace
