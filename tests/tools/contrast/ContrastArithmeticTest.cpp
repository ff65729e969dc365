/*
 * Checks the colour arithmetic with plain values and no window: reading and writing hex,
 * luminance, contrast ratio, blending, the search for a passing text colour, and the wording shown
 * for a ratio. The subjects build on one another, since a search result is a blend whose ratio
 * against the background must reach 4.5. Expected colours are compared exactly, while luminances
 * and ratios that need rounding get a small tolerance.
 */
#include "tools/contrast/ContrastArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ContrastArithmetic;

Rgb Grey(int n) { return {n, n, n}; }
Rgb Hex(const char* text) {
  Rgb color;
  // A text that fails to parse is recorded as a failure with the text itself, but the calling test
  // runs on.
  EXPECT_TRUE(HexColor::Parse(QString::fromLatin1(text), &color)) << text;
  return color;
}

TEST(ContrastArithmeticTest, HexTextIsReadAndWrittenInOneForm) {
  // Three different channel values, so a rejected text that had already overwritten one channel
  // would show.
  const Rgb untouched{1, 2, 3};
  for (const char* bad : {"##336699", "#abcd", "# 336699", "#12345g", "0x336699", "#", ""}) {
    Rgb color = untouched;
    EXPECT_FALSE(HexColor::Parse(QString::fromLatin1(bad), &color)) << bad;
    EXPECT_EQ(color, untouched) << bad;
  }
  EXPECT_EQ(Hex(" #AbC "), (Rgb{170, 187, 204}));
  EXPECT_EQ(Hex("abc"), (Rgb{170, 187, 204}));
  EXPECT_EQ(Hex("#336699"), (Rgb{51, 102, 153}));
  EXPECT_EQ(HexColor::Of({255, 0, 10}), "#FF000A");
  EXPECT_EQ(HexColor::Of({0, 0, 0}), "#000000");
  EXPECT_EQ(HexColor::Of(Hex("#abc")), "#AABBCC");
}

// The WCAG figures, and ratios just either side of the thresholds.
TEST(ContrastArithmeticTest, LuminanceAndRatios) {
  EXPECT_EQ(Luminance(Grey(255)), 1);
  EXPECT_EQ(Luminance(Grey(0)), 0);
  // Grey 10 (0.0392) lies on the straight part of the curve and grey 11 (0.0431) on the power
  // part, so the two lines pin the switch between them.
  EXPECT_NEAR(Luminance(Grey(10)), 10 / 255.0 / 12.92, 1e-12);
  EXPECT_NEAR(Luminance(Grey(11)), std::pow((11 / 255.0 + 0.055) / 1.055, 2.4), 1e-12);
  EXPECT_DOUBLE_EQ(ContrastRatio(Grey(0), Grey(255)), 21);
  EXPECT_DOUBLE_EQ(ContrastRatio(Grey(255), Grey(0)), 21);
  EXPECT_DOUBLE_EQ(ContrastRatio(Hex("#1E90FF"), Hex("#1E90FF")), 1);
  const struct {
    const char* text;
    const char* background;
    double ratio;
  } cases[] = {
      {"#595959", "#FFFFFF", 7.0047}, {"#9F9F9F", "#121212", 7.0778}, {"#777777", "#FFFFFF", 4.4781},
      {"#767676", "#FFFFFF", 4.5422}, {"#007FB1", "#FFFFFF", 4.496},  {"#00AD22", "#FFFFFF", 2.9998},
  };
  for (const auto& c : cases) EXPECT_NEAR(ContrastRatio(Hex(c.text), Hex(c.background)), c.ratio, 5e-4) << c.text;
}

TEST(ContrastArithmeticTest, BlendTruncates) {
  EXPECT_EQ(Blend(Grey(0), Grey(255), 0.5), Grey(127));
  EXPECT_EQ(Blend(Grey(255), Grey(0), 0.5), Grey(127));
  EXPECT_EQ(Blend(Grey(119), Grey(0), 0.01), Grey(117));  // 117.81, not 118
}

TEST(ContrastArithmeticTest, SearchFindsTheNearestPassingTextColour) {
  const struct {
    Rgb text;
    Rgb background;
    Rgb result;
  } cases[] = {
      {Grey(119), Grey(255), Grey(117)},           // step 1, toward black
      {Grey(255), Grey(255), Grey(117)},           // step 54
      {Grey(85), Hex("#121212"), Hex("#7D7D7D")},  // toward white, step 24
      {Grey(128), Grey(128), Grey(23)},            // luminance 0.2159 > 0.18: toward black, step 82
      {Hex("#1E90FF"), Grey(255), Hex("#1877D3")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(HexColor::Of(c.text).toStdString() + " on " + HexColor::Of(c.background).toStdString());
    // The last case takes 17 steps of one percent toward black: 0.83 of each channel is left, and
    // 255 * 0.83 = 211.65 is cut to 211, the D3 of the result.
    const Rgb result = PassingTextColor(c.text, c.background);
    EXPECT_EQ(result, c.result);
    EXPECT_GE(ContrastRatio(result, c.background), 4.5);
  }
}

TEST(ContrastArithmeticTest, RatingsAndRatioTextUseTheUnroundedRatio) {
  EXPECT_EQ(Rating(7), "Excellent. Passes every level.");
  EXPECT_EQ(Rating(6.999), "Good. Passes AA for all text.");
  // 4.496 prints as 4.50 further down, yet it is below 4.5 and so rates as large text only.
  EXPECT_EQ(Rating(4.496), "Only suitable for large text and graphics.");
  EXPECT_EQ(Rating(2.9998), "Too low for text.");
  EXPECT_EQ(RatioText(4.5422), "4.54 : 1");
  EXPECT_EQ(RatioText(4.496), "4.50 : 1");
  EXPECT_EQ(RatioText(21), "21.00 : 1");
}

}  // namespace
