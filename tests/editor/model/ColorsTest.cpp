/*
 * Checks colour arithmetic and string helpers against fixed expected values. The
 * appearance-dependent colour checks run under a scoped light or dark override, so each block must
 * end before the next sets its own. The remaining tests set no appearance.
 */
#include "platform/Appearance.h"
#include "editor/model/Appearance.h"
#include "editor/model/Colors.h"
#include "editor/model/StringHelpers.h"

#include <gtest/gtest.h>

using namespace DerizeVizo;

namespace {

// Overrides the appearance for one scope; the destructor clears the override so later tests don't
// inherit it. The leading :: is needed because DerizeVizo has an Appearance too.
class DarkMode {
 public:
  explicit DarkMode(bool dark) { ::Appearance::SetDarkForTesting(dark); }
  ~DarkMode() { ::Appearance::SetDarkForTesting(std::nullopt); }
};

}  // namespace

TEST(Colors, LuminanceAndInvertedModeColor) {
  EXPECT_DOUBLE_EQ(Luminence(0x00999999), 0.6);
  EXPECT_DOUBLE_EQ(Luminence(kWhite), 1.0);
  // Greys 0x99 and 0x9A straddle the luminance switch at 0.6, hence the jump from B5 to 58. White
  // with a non-zero top byte doesn't count as kWhite and gives 4C4C4C, not black.
  struct Case {
    Color in, out;
  } cases[] = {{0x00999999, 0x00B5B5B5}, {0x009A9A9A, 0x00585858}, {0x00FF0000, 0x00FF7777}, {0x0000FF00, 0x0059FF59},
               {0x000000FF, 0x009494FF}, {0x00808080, 0x00ACACAC}, {0x00E9EFFA, 0x00505256}, {0x00000001, 0x00B2B2B2},
               {kBlack, kWhite},         {kWhite, kBlack},         {0x80FFFFFF, 0x004C4C4C}};
  for (const auto& c : cases) EXPECT_EQ(InvertedModeColor(c.in), c.out) << std::hex << c.in;
}

TEST(Colors, ArithmeticIsOpaque) {
  // The midpoint 127.5 truncates to 0x7F.
  EXPECT_EQ(LerpColor(kBlack, kWhite, 0.5), 0x007F7F7Fu);
  EXPECT_EQ(LerpColor(0x00FF0000, 0x000000FF, 0.5), 0x007F007Fu);
  EXPECT_EQ(InvertColor(0x00336699), 0x00CC9966u);
  EXPECT_EQ(InvertColor(0x80336699), 0x00CC9966u);
  EXPECT_EQ(DarkerColor(kWhite, 30, false), 0x00E1E1E1u);
  // Channels clamp: 16 - 30 gives 0, and 240 + 30 below gives 255.
  EXPECT_EQ(DarkerColor(0x00101010, 30, false), kBlack);
  EXPECT_EQ(LighterColor(0x00F0F0F0, 30, false), kWhite);
  EXPECT_EQ(DarkerColor(0x80FFFFFF, 0, false), kWhite);
  EXPECT_DOUBLE_EQ(Lerp(0, 10, 1.5), 15);
  EXPECT_EQ(ColorText(0x00FF8000), u"&h00FF8000");
}

TEST(Colors, DarkAppearanceInvertsOnlyWhenAsked) {
  {
    DarkMode light(false);
    EXPECT_EQ(DarkerColor(0x00F0F0F0, 30, true), 0x00D2D2D2u);
    EXPECT_EQ(AdjustColorForDarkMode(kBlack), kBlack);
    EXPECT_EQ(AdjustColorForDarkMode(0x00FF0000), 0x00FF0000u);
  }
  {
    DarkMode dark(true);
    // Dark mode swaps the direction: 240 + 30 clamps to white.
    EXPECT_EQ(DarkerColor(0x00F0F0F0, 30, true), kWhite);
    EXPECT_EQ(LighterColor(0x00F0F0F0, 30, true), 0x00D2D2D2u);
    EXPECT_EQ(DarkerColor(0x00F0F0F0, 30, false), 0x00D2D2D2u);
    EXPECT_EQ(AdjustColorForDarkMode(0x00FF0000), 0x00FF7777u);
    EXPECT_EQ(AdjustColorForDarkMode(kBlack), DerizeVizo::Appearance::TextColor());
    EXPECT_EQ(AdjustColorForDarkMode(kWhite), DerizeVizo::Appearance::FillColor());
  }
}

TEST(StringHelpers, PrefixAndReverse) {
  EXPECT_EQ(LongestCommonPrefixIndex(u"Hello"_qs, u"HELP"_qs), 3);
  EXPECT_EQ(LongestCommonPrefixIndex(u"abc"_qs, QString()), 0);
  EXPECT_EQ(LongestCommonPrefixIndex(u"abc"_qs, u"abc"_qs), 3);
  EXPECT_EQ(LongestCommonPrefixIndex(u"abc"_qs, u"abcdef"_qs), 3);
  // Counts whole characters, not UTF-16 units: the shared emoji is one.
  EXPECT_EQ(LongestCommonPrefixIndex(u"\U0001F600x"_qs, u"\U0001F600y"_qs), 1);
  EXPECT_EQ(Reverse(u"abc"_qs), u"cba");
  EXPECT_EQ(Reverse(u"a"_qs), u"a");
  EXPECT_EQ(Reverse(QString()), QString());
  EXPECT_EQ(Reverse(u"a\U0001F600b"_qs), u"b\U0001F600a");
}
