#include "base/CodePoints.h"

#include <gtest/gtest.h>

namespace {

// "a😀b": the emoji is one code point but two UTF-16 units.
const QString kMixed = QString::fromUtf8(
    "a\xF0\x9F\x98\x80"
    "b\xC3\xA9");

TEST(CodePoints, CountsCodePointsNotUnits) {
  EXPECT_EQ(CodePoints::Count(QString()), 0);
  EXPECT_EQ(CodePoints::Count(kMixed), 4);
  EXPECT_EQ(kMixed.size(), 5);
  // A lone surrogate is still one character.
  EXPECT_EQ(CodePoints::Count(QString(QChar(0xD800))), 1);
}

TEST(CodePoints, NextStepsOverPairsAndReadsLoneHalvesAsReplacement) {
  QString text = kMixed;
  text += QChar(0xDC00);  // a low half with nothing before it
  text += QChar(0xD83D);  // a high half at the very end
  std::u32string read;
  for (qsizetype i = 0; i < text.size();) read += CodePoints::Next(text, i);
  EXPECT_EQ(read, std::u32string(U"a\U0001F600b\u00E9\uFFFD\uFFFD"));
  QString split;
  split += QChar(0xD83D);
  split += u'x';
  qsizetype at = 0;
  EXPECT_EQ(CodePoints::Next(split, at), U'\uFFFD');
  EXPECT_EQ(at, 1);
}

TEST(CodePoints, Utf32RoundTrip) {
  const std::u32string wide = CodePoints::ToUtf32(kMixed);
  ASSERT_EQ(wide.size(), 4u);
  EXPECT_EQ(wide[1], U'\U0001F600');
  EXPECT_EQ(CodePoints::FromUtf32(wide), kMixed);
}

TEST(CodePoints, MidByCodePoints) {
  struct Case {
    qsizetype start, length;
    const char* expected;
  };
  const Case cases[] = {
      {0, 1, "a"},
      {1, 1, "\xF0\x9F\x98\x80"},
      {1, 2,
       "\xF0\x9F\x98\x80"
       "b"},
      {2, -1, "b\xC3\xA9"},
      {3, 10, "\xC3\xA9"},
      {9, 2, ""},
      {-3, 1, "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePoints::Mid(kMixed, c.start, c.length), QString::fromUtf8(c.expected))
        << "start " << c.start << " length " << c.length;
  }
}

}  // namespace
