/*
 * Pins down how colour texts turn into red, green and blue channels and how a colour is written
 * back as text. The reader tests pass a parser as a function pointer to one shared checker, so
 * hex, RGB, HSL and HSV are held to the same contract: true with the channels set, or false with
 * them untouched. Number scanning is tested by itself because its splitting rules explain which
 * RGB, HSL and HSV texts are accepted. The later tests cover the hue, luminance and rounding
 * helpers, the texts shown for a colour, and the score that claims a pasted text.
 */
#include "tools/colour/ColorNotation.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <tuple>

namespace {

using Reader = bool (*)(const QString&, qint64&, qint64&, qint64&);

// The channels default to zero so that a refused row can be written as text and false alone; they
// are compared only when ok is true.
struct ReadCase {
  const char* text;
  bool ok;
  qint64 r = 0, g = 0, b = 0;
};

// Runs `reader` on each case; a refused text must leave the channels alone.
void ExpectReads(Reader reader, std::initializer_list<ReadCase> cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Three different start values expose a partial write: a parser that stored the 1 of "rgb(1,
    // 2)" before noticing the missing third number would leave 1 where 7 is expected.
    qint64 r = 7, g = 8, b = 9;
    EXPECT_EQ(reader(QString::fromUtf8(c.text), r, g, b), c.ok);
    if (c.ok)
      EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(c.r, c.g, c.b));
    else
      EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(qint64(7), qint64(8), qint64(9)));
  }
}

// Blanks around the text and one leading # are optional, and then exactly three or six hex digits
// must remain. A short form doubles each digit, so "#abc" is AA BB CC, or 170, 187, 204.
TEST(ColorNotationTest, HexReadsThreeOrSixDigitsOnly) {
  ExpectReads(ColorNotation::ParseHex, {
                                           {"#2E7DD2", true, 46, 125, 210},
                                           {"2e7dd2", true, 46, 125, 210},
                                           {"  #2E7DD2 ", true, 46, 125, 210},
                                           {"\t#abc\n", true, 170, 187, 204},
                                           {"ABC", true, 170, 187, 204},
                                           {"", false},
                                           {"#", false},
                                           {"#ab", false},
                                           {"#abcd", false},
                                           {"##abc", false},
                                           {"0x2E7DD2", false},
                                           {"#2E7DD2FF", false},
                                           {"#2E 7DD2", false},
                                           {"#ggg", false},
                                           {"#\u0661\u0662\u0663", false},  // Arabic-Indic digits are no hex digits
                                       });
}

// In "10-20 30" the dash ends the 10 and is used up as a separator, so 20 is positive; in "10--20
// 30" the second dash stands where a number starts and makes it -20. An exponent is not
// understood, so "1e3" is 1 and 3. A lone point counts as zero, a lone minus as nothing, and
// "1.2.3" yields just 1.2.
TEST(ColorNotationTest, NumbersScanSignsOnlyWhereANumberStarts) {
  const struct {
    const char* text;
    QList<double> numbers;
  } cases[] = {
      {"rgb(46, 125, 210)", {46, 125, 210}},
      {"10-20 30", {10, 20, 30}},
      {"10--20 30", {10, -20, 30}},
      {"-", {}},
      {"1e3", {1, 3}},
      {"12.5%/7", {12.5, 7}},
      {"1.2.3", {1.2}},
      {". -.", {0, 0}},
      {"+5", {5}},
      {"\u0665", {}},  // only ASCII digits count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ColorNotation::Numbers(QString::fromUtf8(c.text)), c.numbers);
  }
  // 400 nines exceed the range of a double and come back as infinity, which leaves it to the
  // parsers to refuse them. Should the list be empty, value(0) gives 0 and the check fails without
  // reading out of bounds.
  EXPECT_TRUE(std::isinf(ColorNotation::Numbers(QString(400, QLatin1Char('9'))).value(0)));
  EXPECT_EQ(ColorNotation::Numbers(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1")),
            QList<double>{0});
}

// The range is checked before rounding: 255.4 is refused although it would round to 255, while
// 254.6 is accepted and becomes 255. Letters merely separate numbers, so "#2E7DD2" splits into 2,
// 7 and 2 and passes as RGB.
TEST(ColorNotationTest, RgbTakesThreeNumbersFrom0To255) {
  ExpectReads(ColorNotation::ParseRGB, {
                                           {"rgb(46, 125, 210)", true, 46, 125, 210},
                                           {"46 125 210", true, 46, 125, 210},
                                           {"46,125,210", true, 46, 125, 210},
                                           {"rgb(12.6, 0, 0)", true, 13, 0, 0},
                                           {"rgb(0.4, 254.6, 255)", true, 0, 255, 255},
                                           {"10-20 30", true, 10, 20, 30},
                                           {"#2E7DD2", true, 2, 7, 2},
                                           {"rgb(255.4, 0, 0)", false},
                                           {"rgb(-1, 0, 0)", false},
                                           {"rgb(1, 2)", false},
                                           {"rgb(1, 2, 3, 4)", false},
                                           {"10--20 30", false},
                                       });
}

// A hue may be any finite number of degrees: 570 wraps to 210 and -30 to 330. Saturation and
// lightness are percentages from 0 to 100 even without the sign, so "1, 0.5" means 1% and 0.5%,
// which is nearly black, and not full saturation at half lightness.
TEST(ColorNotationTest, HslAndHsvWrapTheHueAndBoundThePercentages) {
  ExpectReads(ColorNotation::ParseHSL, {
                                           {"hsl(210, 100%, 50%)", true, 0, 128, 255},
                                           {"hsl(-30, 100%, 50%)", true, 255, 0, 128},
                                           {"hsl(570, 100%, 50%)", true, 0, 128, 255},
                                           {"hsl(0, 0%, 50%)", true, 128, 128, 128},
                                           {"hsl(211, 65%, 50%)", true, 45, 125, 210},
                                           {"210 100 50", true, 0, 128, 255},
                                           {"hsl(210, 1, 0.5)", true, 1, 1, 1},
                                           {"hsl(210, 101%, 50%)", false},
                                           {"hsl(210, 100%, -1%)", false},
                                           {"hsla(210, 100%, 50%, 0.5)", false},
                                       });
  // Whole percentages lose precision: 82% of 255 is 209.1, so this text gives blue 209 although it
  // is also the text shown for a colour whose blue is 210.
  ExpectReads(ColorNotation::ParseHSV, {
                                           {"hsv(210, 100%, 100%)", true, 0, 128, 255},
                                           {"hsv(360, 100%, 100%)", true, 255, 0, 0},
                                           {"hsv(0, 0%, 50%)", true, 128, 128, 128},
                                           {"hsv(211, 78%, 82%)", true, 46, 125, 209},
                                           {"hsv(0, 100%, 101%)", false},
                                       });
}

// A hue of 400 digits is no finite number: it is refused like any unreadable
// text instead of wrapping to NaN and becoming a channel.
TEST(ColorNotationTest, NumbersTooLargeToBeFiniteAreRefused) {
  const QString huge(400, QLatin1Char('9'));
  // qPrintable points into a temporary that lives until the end of the full expression, so the row
  // has to be built inside the call; kept in a variable, its text pointer would dangle.
  ExpectReads(ColorNotation::ParseHSL, {{qPrintable(QStringLiteral("hsl(%1, 50%, 50%)").arg(huge)), false}});
  ExpectReads(ColorNotation::ParseHSV, {{qPrintable(QStringLiteral("-%1 50 50").arg(huge)), false}});
  ExpectReads(ColorNotation::ParseRGB, {{qPrintable(QStringLiteral("1 2 %1").arg(huge)), false}});
  // A large but finite hue still wraps round the circle to some colour.
  qint64 r = -1, g = -1, b = -1;
  // The start values of -1 lie outside the channel range, so a channel that was never written
  // fails the checks below.
  EXPECT_TRUE(ColorNotation::ParseHSL(QString(300, QLatin1Char('9')) + QStringLiteral(" 50 50"), r, g, b));
  for (qint64 channel : {r, g, b}) {
    EXPECT_GE(channel, 0);
    EXPECT_LE(channel, 255);
  }
}

// Figures from Python's colorsys for the same inputs (hls_to_rgb and
// hsv_to_rgb, channels times 255 and rounded).
TEST(ColorNotationTest, HueNotationsAgreeWithColorsys) {
  // The texts carry no prefix, so the same three numbers go through both parsers. For "30, 80%,
  // 40%" the largest HSL channel is 0.72 of 255, or 184, while in HSV it is the value itself, 0.4
  // of 255, or 102. The hue 725 wraps to 5.
  const struct {
    const char* text;
    qint64 hsl[3];
    qint64 hsv[3];
  } cases[] = {
      {"30, 80%, 40%", {184, 102, 20}, {102, 61, 20}},
      {"300, 50%, 25%", {96, 32, 96}, {64, 32, 64}},
      {"725, 40%, 60%", {194, 119, 112}, {153, 97, 92}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    qint64 r = 0, g = 0, b = 0;
    // A refused read would leave the previous row's channels in place, so the test stops here
    // instead of comparing stale numbers.
    ASSERT_TRUE(ColorNotation::ParseHSL(QString::fromLatin1(c.text), r, g, b));
    EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(c.hsl[0], c.hsl[1], c.hsl[2]));
    ASSERT_TRUE(ColorNotation::ParseHSV(QString::fromLatin1(c.text), r, g, b));
    EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(c.hsv[0], c.hsv[1], c.hsv[2]));
  }
}

TEST(ColorNotationTest, HueLinearClampAndHexByte) {
  // Grey has no hue and reports 0. With red as the largest channel the angle can fall below zero
  // and is lifted by 360: for 255, 0, 128 it is -30.12, hence 329.88.
  EXPECT_EQ(ColorNotation::HueOf(128, 128, 128), 0);
  EXPECT_EQ(ColorNotation::HueOf(255, 255, 0), 60);
  EXPECT_EQ(ColorNotation::HueOf(0, 255, 0), 120);
  EXPECT_EQ(ColorNotation::HueOf(0, 0, 255), 240);
  EXPECT_NEAR(ColorNotation::HueOf(255, 0, 128), 329.88, 0.01);
  EXPECT_NEAR(ColorNotation::HueOf(46, 125, 210), 211.0975, 0.0001);

  EXPECT_EQ(ColorNotation::Linear(0), 0);
  // 10 / 255 is 0.0392 and takes the straight part, divided by 12.92; 11 / 255 is 0.0431 and takes
  // the power curve. The two inputs sit on either side of the switch.
  EXPECT_NEAR(ColorNotation::Linear(10), 0.0030353, 1e-7);  // below the 0.03928 threshold
  EXPECT_NEAR(ColorNotation::Linear(11), 0.0033465, 1e-7);  // above it
  EXPECT_NEAR(ColorNotation::Linear(128), 0.2158605, 1e-7);
  EXPECT_EQ(ColorNotation::Linear(255), 1);

  EXPECT_EQ(ColorNotation::Clamp255(-3.2), 0);
  EXPECT_EQ(ColorNotation::Clamp255(12.49), 12);
  EXPECT_EQ(ColorNotation::Clamp255(127.5), 128);
  EXPECT_EQ(ColorNotation::Clamp255(254.6), 255);
  EXPECT_EQ(ColorNotation::Clamp255(300), 255);

  EXPECT_EQ(ColorNotation::HexByte(0), "00");
  EXPECT_EQ(ColorNotation::HexByte(10), "0A");
  EXPECT_EQ(ColorNotation::HexByte(171), "AB");
  EXPECT_EQ(ColorNotation::HexByte(255), "FF");
}

// The texts written for a colour; HSL and HSV against colorsys's
// rgb_to_hls and rgb_to_hsv, rounded.
TEST(ColorNotationTest, ShowWritesEveryNotationAndTheContrast) {
  // Hues are rounded but not wrapped afterwards: 255, 0, 1 has a hue of 359.76 and is written as
  // 360.
  const struct {
    qint64 r, g, b;
    const char* hex;
    const char* hsl;
    const char* hsv;
  } cases[] = {
      {46, 125, 210, "#2E7DD2", "hsl(211, 65%, 50%)", "hsv(211, 78%, 82%)"},
      {255, 0, 1, "#FF0001", "hsl(360, 100%, 50%)", "hsv(360, 100%, 100%)"},
      {12, 200, 90, "#0CC85A", "hsl(145, 89%, 42%)", "hsv(145, 94%, 78%)"},
      {250, 250, 10, "#FAFA0A", "hsl(60, 96%, 51%)", "hsv(60, 96%, 98%)"},
      {1, 2, 3, "#010203", "hsl(210, 50%, 1%)", "hsv(210, 67%, 1%)"},
      {200, 100, 150, "#C86496", "hsl(330, 48%, 59%)", "hsv(330, 50%, 78%)"},
      {90, 40, 240, "#5A28F0", "hsl(255, 87%, 55%)", "hsv(255, 83%, 94%)"},
      {128, 128, 128, "#808080", "hsl(0, 0%, 50%)", "hsv(0, 0%, 50%)"},
      {0, 0, 0, "#000000", "hsl(0, 0%, 0%)", "hsv(0, 0%, 0%)"},
      {255, 255, 255, "#FFFFFF", "hsl(0, 0%, 100%)", "hsv(0, 0%, 100%)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    const ColorNotation::Shown shown = ColorNotation::Show(c.r, c.g, c.b);
    EXPECT_EQ(shown.hex, c.hex);
    EXPECT_EQ(shown.rgb, QStringLiteral("rgb(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b));
    EXPECT_EQ(shown.hsl, c.hsl);
    EXPECT_EQ(shown.hsv, c.hsv);
  }
  // Each ratio is the lighter luminance plus 0.05 over the darker plus 0.05. Here the luminance is
  // about 0.199, giving 1.05 / 0.249 = 4.22 with white and 0.249 / 0.05 = 4.98 with black.
  EXPECT_EQ(ColorNotation::Show(46, 125, 210).contrast, "Contrast: 4.22:1 with white text, 4.98:1 with black text.");
  EXPECT_EQ(ColorNotation::Show(0, 0, 0).contrast, "Contrast: 21.00:1 with white text, 1.00:1 with black text.");
  EXPECT_EQ(ColorNotation::Show(255, 255, 255).contrast, "Contrast: 1.00:1 with white text, 21.00:1 with black text.");
  // Black labels from a luminance above 0.179.
  EXPECT_FALSE(ColorNotation::Show(117, 117, 117).blackLabel);
  // 117 and 118 are the neighbouring greys around the limit, with luminances of about 0.178 and
  // 0.181.
  EXPECT_TRUE(ColorNotation::Show(118, 118, 118).blackLabel);
  EXPECT_TRUE(ColorNotation::Show(46, 125, 210).blackLabel);
  EXPECT_FALSE(ColorNotation::Show(0, 0, 0).blackLabel);
}

TEST(ColorNotationTest, DetectClaimsShortHexAndRgbOrHslTexts) {
  // Exactly 40 characters long and without a closing bracket: the prefix and the length decide,
  // not whether the text can be read. One more character drops the score to 0. Likewise "#zzz" is
  // claimed by its length although the hex parser would refuse its letters.
  const QString rgb40 = QStringLiteral("rgb(") + QString(36, QLatin1Char('1'));
  const struct {
    QString text;
    qint64 score;
  } cases[] = {
      {"#2E7DD2", 85},
      {"  #fff\n", 85},
      {"#zzz", 85},
      {"#\U0001F600\U0001F600\U0001F600", 85},  // three characters, whatever they are
      {"#ffff", 0},
      {"#12345678", 0},
      {"RGB(46, 125, 210)", 80},
      {"hsl(211, 65%, 50%)", 80},
      {"hsv(211, 78%, 82%)", 0},
      {"rgba(0, 0, 0, 0.5)", 0},
      {"#fff\n#000", 0},
      {"", 0},
      {rgb40, 80},
      {rgb40 + QLatin1Char('1'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(ColorNotation::Detect(c.text), c.score);
  }
}

}  // namespace
