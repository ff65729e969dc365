/*
 * Tests the conversion functions under the number base tool without its window, mostly by running
 * tables of cases through one call each. Parsing returns an error message, empty on success, and
 * hands the number back through a reference that a failure must not touch. Writing is the reverse
 * and gives upper-case digits with a minus sign in front, so the round-trip test can feed its
 * output straight back to the parser. Bit counts work on the magnitude, and the two detection
 * functions look at the prefix of a text to tell whether to claim it and which field should get
 * it.
 */
#include "tools/converters/NumberBaseConversion.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using NumberBaseConversion::BitsNeeded;
using NumberBaseConversion::DetectScore;
using NumberBaseConversion::ParseNumber;
using NumberBaseConversion::PrefixBase;
using NumberBaseConversion::ToBase;

// The two ends are not symmetric: the magnitude of kMin is 2^63, one more than kMax. Code that
// negates a value in qint64 breaks on kMin alone, so it appears in every table that handles signs.
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

TEST(NumberBaseParse, ReadsWhatTheUserTypes) {
  struct Case {
    const char* text;
    qint64 base;
    qint64 expected;
  };
  // Covers what is tolerated: separators, outer blanks, either case, and a sign, which comes
  // before the prefix as in -0x10. The largest magnitudes show that 2^63 is accepted only with a
  // minus sign.
  const Case cases[] = {
      {"255", 10, 255},
      {"ff", 16, 255},
      {"0xff", 16, 255},
      {"0XFF", 16, 255},
      {"0b101", 16, 0xB101},  // only the field's own prefix is dropped
      {"0b101", 2, 5},
      {"0o17", 8, 15},
      {"1_000,000", 10, 1000000},
      {"1 000 000", 10, 1000000},
      {"  1000000 \t", 10, 1000000},
      {"-FF", 16, -255},
      {"+7", 10, 7},
      {"-0", 10, 0},
      {"-0x10", 16, -16},
      {"zz", 36, 35 * 36 + 35},
      {"9223372036854775807", 10, kMax},
      {"-9223372036854775808", 10, kMin},
      {"-8000000000000000", 16, kMin},
      {"-1Y2P0IJ32E8E8", 36, kMin},
      {"1Y2P0IJ32E8E7", 36, kMax},
  };
  for (const Case& c : cases) {
    // No case expects 12345, so a parse that reports success without storing a number is caught.
    qint64 value = 12345;
    EXPECT_EQ(ParseNumber(QString::fromUtf8(c.text), c.base, value), QString()) << c.text;
    EXPECT_EQ(value, c.expected) << c.text << " in base " << c.base;
  }
}

TEST(NumberBaseParse, FailuresNameTheProblemAndKeepTheValue) {
  struct Case {
    const char* text;
    qint64 base;
    const char* message;
  };
  // Digits are named in upper case whatever was typed, so 0xff in base 10 reads the 0 and then
  // complains about 'X'. A sign counts only once and only at the front; anywhere else it is a bad
  // digit. A sign, separator or prefix with nothing after it counts as no digits.
  const Case cases[] = {
      {"", 10, "Enter some digits."},
      {"-", 10, "Enter some digits."},
      {"+", 10, "Enter some digits."},
      {"_", 10, "Enter some digits."},
      {"0x", 16, "Enter some digits."},
      {"0xff", 10, "'X' is not a valid base 10 digit."},
      {"--5", 10, "'-' is not a valid base 10 digit."},
      {"5-", 10, "'-' is not a valid base 10 digit."},
      {"12a", 10, "'A' is not a valid base 10 digit."},
      {"2", 2, "'2' is not a valid base 2 digit."},
      {"1.5", 10, "'.' is not a valid base 10 digit."},
      // A character outside the Basic Multilingual Plane is named whole.
      {"1\xF0\x9F\x98\x80", 10, "'\xF0\x9F\x98\x80' is not a valid base 10 digit."},
      {"9223372036854775808", 10, "That number is too large for a signed 64-bit integer."},
      {"-9223372036854775809", 10, "That number is too large for a signed 64-bit integer."},
      {"10000000000000000", 16, "That number is too large for a signed 64-bit integer."},
      {"1Y2P0IJ32E8E8", 36, "That number is too large for a signed 64-bit integer."},
      // A bad digit after the value is already too large still reports the size:
      // characters are tested one by one, from the left.
      {"99999999999999999999x", 10, "That number is too large for a signed 64-bit integer."},
      {"x99999999999999999999", 10, "'X' is not a valid base 10 digit."},
  };
  for (const Case& c : cases) {
    qint64 value = 42;
    EXPECT_EQ(ParseNumber(QString::fromUtf8(c.text), c.base, value), QString::fromUtf8(c.message)) << c.text;
    // No partial result may leak out, even when several good digits came before the bad one.
    EXPECT_EQ(value, 42) << c.text;
  }
}

TEST(NumberBaseWrite, SignAndMagnitudeInEveryBase) {
  struct Case {
    qint64 value;
    qint64 base;
    const char* expected;
  };
  // Base 36 runs through the letters: 255 = 7 * 36 + 3 gives 73, and 35 gives Z. Bases outside 2
  // to 36 give an empty text, not an error.
  const Case cases[] = {
      {255, 10, "255"},
      {255, 16, "FF"},
      {255, 2, "11111111"},
      {255, 8, "377"},
      {255, 36, "73"},
      {0, 2, "0"},
      {0, 36, "0"},
      {-10, 16, "-A"},
      {-255, 2, "-11111111"},
      {kMax, 16, "7FFFFFFFFFFFFFFF"},
      {kMax, 36, "1Y2P0IJ32E8E7"},
      {kMin, 16, "-8000000000000000"},
      {kMin, 2, "-1000000000000000000000000000000000000000000000000000000000000000"},
      {kMin, 8, "-1000000000000000000000"},
      {kMin, 10, "-9223372036854775808"},
      {kMin, 36, "-1Y2P0IJ32E8E8"},
      {35, 36, "Z"},
      {5, 1, ""},
      {5, 37, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToBase(c.value, c.base), QString::fromUtf8(c.expected)) << c.value << " in base " << c.base;
  }
}

TEST(NumberBaseWrite, EveryBaseReadsBackWhatItWrites) {
  const qint64 values[] = {kMin, kMin + 1, -1, 0, 1, 36, 1000003, kMax - 1, kMax};
  for (qint64 base = 2; base <= 36; ++base) {
    for (qint64 v : values) {
      qint64 back = 0;
      // ASSERT stops at the first text that cannot be read, since comparing the value after that
      // would say nothing.
      ASSERT_EQ(ParseNumber(ToBase(v, base), base, back), QString()) << v << " base " << base;
      EXPECT_EQ(back, v) << "base " << base;
    }
  }
}

TEST(NumberBaseBits, BitLengthOfTheMagnitude) {
  struct Case {
    qint64 value;
    qint64 bits;
  };
  // Zero still counts as one bit. The sign adds nothing, so -256 needs 9 bits just as 256 does,
  // and only kMin reaches 64; its neighbour kMin + 1 fits in 63.
  const Case cases[] = {{0, 1},   {1, 1},    {-1, 1},    {2, 2},     {255, 8},
                        {256, 9}, {-256, 9}, {kMax, 63}, {kMin, 64}, {kMin + 1, 63}};
  for (const Case& c : cases) EXPECT_EQ(BitsNeeded(c.value), c.bits) << c.value;
}

TEST(NumberBaseDetect, ClaimsOnlyPrefixedShortTexts) {
  struct Case {
    QString text;
    qint64 score;
  };
  // The prefix and 68 digits make 70 characters, the longest text still claimed; one more digit
  // gives 0. Blanks around it are not counted.
  const QString seventy = QStringLiteral("0x") + QString(68, QLatin1Char('f'));
  // Only the prefix and the length decide: 0x alone and 0xZZ score 60 although neither can be
  // parsed. A sign in front makes the score 0.
  const Case cases[] = {
      {QStringLiteral("0x1F"), 60},
      {QStringLiteral("0X1F"), 60},
      {QStringLiteral("0b1010"), 60},
      {QStringLiteral("0B11"), 60},
      {QStringLiteral("0o17"), 60},
      {QStringLiteral("0O7"), 60},
      {QStringLiteral("  0x1f\n"), 60},
      {QStringLiteral("0x"), 60},
      {QStringLiteral("0b"), 60},
      {QStringLiteral("0o"), 60},
      {QStringLiteral("0xZZ"), 60},
      {QStringLiteral("0b12"), 60},
      {QStringLiteral("-0x1F"), 0},
      {QStringLiteral("+0b1"), 0},
      {QStringLiteral("x1F"), 0},
      {QStringLiteral("1F"), 0},
      {QStringLiteral("255"), 0},
      {QStringLiteral("0d10"), 0},
      {QStringLiteral("#FF"), 0},
      {QString(), 0},
      {QStringLiteral(" \t\n "), 0},
      {seventy, 60},
      {seventy + QLatin1Char('f'), 0},
      {QStringLiteral("  ") + seventy + QStringLiteral("\n"), 60},
      // Length is counted in characters: 68 emoji after the prefix make 70.
      {QStringLiteral("0x") + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(68), 60},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectScore(c.text), c.score) << c.text.toStdString();
}

TEST(NumberBaseDetect, PrefixNamesTheFieldForReceivedText) {
  struct Case {
    const char* text;
    int base;
  };
  // Unlike the score, this looks past a sign, so -0x10 names base 16. Without a known prefix the
  // answer is 10, even for an empty text.
  const Case cases[] = {{"0x1F", 16}, {" 0X1f\n", 16}, {"0b101", 2}, {"0O17", 8}, {"-0x10", 16},
                        {"255", 10},  {"", 10},        {"x1F", 10},  {"0d10", 10}};
  for (const Case& c : cases) EXPECT_EQ(PrefixBase(QString::fromUtf8(c.text)), c.base) << c.text;
}

}  // namespace
