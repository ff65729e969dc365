/*
 * Tests the random number generator from input checks to joined text. A request carries minimum,
 * maximum and count as text; Generate validates them in a fixed order and only then asks the
 * factory for a random source. With repeats allowed, values are drawn directly from the range.
 * Without repeats, it shuffles a pool for spans up to 100000 and beyond that redraws values
 * already taken. Scripted ranges pin the exact draws of each method, and runs with the real engine
 * confirm that large results are distinct and in range.
 */
#include "tools/generators/RandomNumberGenerator.h"

#include "tests/support/QtPrinters.h"
#include "tests/tools/generators/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>

namespace {

using Problem = RandomNumberGenerator::Problem;

// The bounds stay text so that tests can pass malformed input; by default repeats are allowed and
// values are joined by newlines.
RandomNumberGenerator::Request Ask(const char* min, const char* max, const char* count, bool unique = false,
                                   int separator = 0) {
  return {QString::fromLatin1(min), QString::fromLatin1(max), QString::fromLatin1(count), unique, separator};
}

// Spaces around the number and one leading minus are accepted, with 1 to 15 digits. Leading zeros
// count towards the 15, so sixteen digits are refused even when the value is 1; the minus does not
// count.
TEST(RandomNumberGenerator, IntegerText) {
  for (const char* yes : {"5", " 5 ", "-5", "-0", "007", "999999999999999", "-999999999999999", "000000000000001"}) {
    EXPECT_TRUE(RandomNumberGenerator::IsIntegerText(QString::fromLatin1(yes))) << yes;
  }
  for (const char* no : {"", " ", "-", "+5", "5.0", "1,000", "1e3", "--5", "- 5", "1 000", "1000000000000000",
                         "0000000000000001", "-1000000000000000"}) {
    EXPECT_FALSE(RandomNumberGenerator::IsIntegerText(QString::fromLatin1(no))) << no;
  }
  // U+0665 is a digit in Unicode but not in ASCII, so a check by Unicode digit class would wrongly
  // accept it.
  EXPECT_FALSE(RandomNumberGenerator::IsIntegerText(QStringLiteral("\u0665")));
}

// Several requests break more than one rule to fix the order: number format, then minimum above
// maximum, then count range, then too few distinct values. For example 5 to 1 with count 0 reports
// the bounds, not the count.
TEST(RandomNumberGenerator, ChecksInOrderFirstFailureWins) {
  const struct {
    RandomNumberGenerator::Request request;
    Problem problem;
  } cases[] = {
      {Ask("x", "1", "0"), Problem::kNotWholeNumbers},          {Ask("1", "", "5"), Problem::kNotWholeNumbers},
      {Ask("1", "100", "+5"), Problem::kNotWholeNumbers},       {Ask("5", "1", "0"), Problem::kMinAboveMax},
      {Ask("1", "100", "0"), Problem::kCountOutOfRange},        {Ask("1", "100", "10001"), Problem::kCountOutOfRange},
      {Ask("1", "100", "-3", true), Problem::kCountOutOfRange}, {Ask("7", "7", "2", true), Problem::kTooFewValues},
      {Ask("1", "100", "101", true), Problem::kTooFewValues},   {Ask("7", "7", "2"), Problem::kNone},
      {Ask("1", "100", "100", true), Problem::kNone},           {Ask("1", "100000", "10000"), Problem::kNone},
  };
  for (const auto& c : cases) {
    auto script = std::make_shared<RangeScript>();
    const auto result = RandomNumberGenerator::Generate(c.request, ScriptedFactory(script));
    EXPECT_EQ(result.problem, c.problem) << c.request.min.toStdString() << " " << c.request.max.toStdString() << " "
                                         << c.request.count.toStdString();
    // A failed check makes no generator at all.
    EXPECT_EQ(script->made, c.problem == Problem::kNone ? 1 : 0);
  }
}

TEST(RandomNumberGenerator, ReadsBoundsAsNumbersAndSpanAcrossTheWholeRange) {
  auto result = RandomNumberGenerator::Generate(Ask(" -0 ", "007", "3"));
  EXPECT_EQ(result.min, 0);
  EXPECT_EQ(result.max, 7);
  // The span includes both ends: 7 - 0 + 1 = 8. For the widest bounds it is 2 * 999999999999999 +
  // 1, which needs 64 bits.
  EXPECT_EQ(result.span, 8);

  result = RandomNumberGenerator::Generate(Ask("-999999999999999", "999999999999999", "3"));
  EXPECT_EQ(result.span, 1999999999999999);
  EXPECT_EQ(result.problem, Problem::kNone);
}

TEST(RandomNumberGenerator, RepeatsAllowedDrawsEachFromTheWholeRange) {
  auto script = std::make_shared<RangeScript>();
  script->values = {3, 3, -2, 9};
  const auto result = RandomNumberGenerator::Generate(Ask("-2", "9", "4", false, 1), ScriptedFactory(script));
  EXPECT_EQ(result.text, "3, 3, -2, 9");
  EXPECT_EQ(script->calls, (std::vector<RangeCall>(4, RangeCall{-2, 9})));
}

// Draws are pool indexes, not values. Step i draws from i to the last index, so places already
// filled are out of reach and three numbers cost exactly three draws.
TEST(RandomNumberGenerator, SmallSpanShufflesAPoolForward) {
  auto script = std::make_shared<RangeScript>();
  script->values = {4, 1, 4};  // pool 10..14
  const auto result = RandomNumberGenerator::Generate(Ask("10", "14", "3", true, 2), ScriptedFactory(script));
  // swap(0,4): 14 11 12 13 10; swap(1,1): 11; swap(2,4): 14 11 10 13 12.
  EXPECT_EQ(result.text, "14 11 10");
  EXPECT_EQ(script->calls, (std::vector<RangeCall>{{0, 4}, {1, 4}, {2, 4}}));
}

// The bounds of the draws reveal the method used: indexes from 0 for the pool, real values from
// the minimum for the taken set. In the second run the repeated 5 is dropped twice, so three
// numbers take five draws.
TEST(RandomNumberGenerator, PoolUpToASpanOf100000TakenSetBeyond) {
  auto pool = std::make_shared<RangeScript>();
  RandomNumberGenerator::Generate(Ask("1", "100000", "2", true), ScriptedFactory(pool));
  EXPECT_EQ(pool->calls.front(), (RangeCall{0, 99999}));

  auto taken = std::make_shared<RangeScript>();
  taken->values = {5, 5, 100001, 5, 7};
  const auto result = RandomNumberGenerator::Generate(Ask("1", "100001", "3", true), ScriptedFactory(taken));
  EXPECT_EQ(result.text, "5\n100001\n7");
  EXPECT_EQ(taken->calls, (std::vector<RangeCall>(5, RangeCall{1, 100001})));
}

TEST(RandomNumberGenerator, DistinctValuesWithTheRealEngine) {
  // The count equals the span, so the result must be a permutation: sorted, it is 1 to 10000
  // without gaps.
  auto all = RandomNumberGenerator::Generate(Ask("1", "10000", "10000", true));
  QList<qint64> sorted = all.numbers;
  std::sort(sorted.begin(), sorted.end());
  for (qint64 i = 0; i < 10000; ++i) ASSERT_EQ(sorted[i], i + 1);
  EXPECT_NE(all.numbers, sorted) << "no shuffle took place";

  // These two maxima lie on either side of the switch between the two methods.
  for (const char* max : {"100000", "100001"}) {
    const auto result = RandomNumberGenerator::Generate(Ask("1", max, "10000", true));
    EXPECT_EQ(QSet<qint64>(result.numbers.begin(), result.numbers.end()).size(), 10000) << max;
  }

  // A pool for this span would need almost 2 * 10^15 entries, so a run this wide depends on the
  // taken set.
  const auto wide = RandomNumberGenerator::Generate(Ask("-999999999999999", "999999999999999", "10000", true));
  EXPECT_EQ(QSet<qint64>(wide.numbers.begin(), wide.numbers.end()).size(), 10000);
  for (qint64 n : wide.numbers) {
    ASSERT_TRUE(n >= -999999999999999 && n <= 999999999999999);
  }
}

TEST(RandomNumberGenerator, NewGeneratorEveryRun) {
  auto script = std::make_shared<RangeScript>();
  const auto factory = ScriptedFactory(script);
  RandomNumberGenerator::Generate(Ask("1", "6", "1"), factory);
  RandomNumberGenerator::Generate(Ask("1", "6", "1"), factory);
  EXPECT_EQ(script->made, 2);
}

TEST(RandomNumberGenerator, SeparatorsJoinWithoutATrailingOne) {
  auto script = std::make_shared<RangeScript>();
  // The four runs share one script and take three values each, in order.
  script->values = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
  const auto factory = ScriptedFactory(script);
  EXPECT_EQ(RandomNumberGenerator::Generate(Ask("1", "3", "3", false, 0), factory).text, "1\n2\n3");
  EXPECT_EQ(RandomNumberGenerator::Generate(Ask("1", "3", "3", false, 1), factory).text, "1, 2, 3");
  EXPECT_EQ(RandomNumberGenerator::Generate(Ask("1", "3", "3", false, 2), factory).text, "1 2 3");
  // An unknown separator falls back to the newline.
  EXPECT_EQ(RandomNumberGenerator::Generate(Ask("1", "3", "3", false, -1), factory).text, "1\n2\n3");
}

}  // namespace
