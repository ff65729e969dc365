/*
 * Checks the reading and rolling of dice notation. Roll() returns an empty text on success and
 * fills in the total and the detail; otherwise it returns the message to show and leaves the
 * detail as it was. Tests with fixed results pass a factory whose generator deals faces from a
 * RangeScript and records the ranges asked for. The tests of limits use the default generator and
 * so check ranges instead of exact totals.
 */
#include "tools/generators/DiceNotation.h"

#include "tests/support/QtPrinters.h"
#include "tests/tools/generators/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

const char* const kEmpty = "Enter dice notation such as 2d6+3.";
const char* const kTwoOperators = "Two operators in a row. Check the + and - signs.";
const char* const kEndsWithOperator = "The notation can't end with + or -.";
const char* const kTooManyTerms = "Use at most 20 terms.";
const char* const kDiceCount = "Roll between 1 and 100 dice at a time.";
const char* const kSides = "Dice need between 2 and 1,000,000 sides.";

// The joiner goes only between terms, so the text never ends with an operator.
QString Repeat(const QString& term, int times, const QString& joiner = "+") {
  QStringList parts;
  for (int i = 0; i < times; ++i) parts.append(term);
  return parts.join(joiner);
}

TEST(DiceNotation, EveryMessage) {
  // Many rows fix which message wins when several could apply. "1++" reports the double operator,
  // not the trailing one, and 21 unreadable terms report their number, not the first bad term.
  // Within a term the dice count is checked before the sides ("0d1"); across terms the leftmost
  // fault decides, as "0d6+2d1" and its reverse show. The quoted term appears in lower case: "2X6"
  // is reported as '2x6'.
  const struct {
    QString notation;
    QString message;
  } cases[] = {
      {"", kEmpty},
      {"    ", kEmpty},
      {"1++2", kTwoOperators},
      {"+-3", kTwoOperators},
      {"--1", kTwoOperators},
      {"1++", kTwoOperators},
      {"2d6+", kEndsWithOperator},
      {"+", kEndsWithOperator},
      {"-", kEndsWithOperator},
      {Repeat("1", 21), kTooManyTerms},
      {Repeat("x", 21), kTooManyTerms},
      {"2X6", "Can't understand '2x6'."},
      {"2D6+X", "Can't understand 'x'."},
      {"2d6\t+3", "Can't understand '2d6\t'."},
      {"2d6+\n3", "Can't understand '\n3'."},
      {QStringLiteral("2d6+\u00A03"), QStringLiteral("Can't understand '\u00A03'.")},
      {"d", "Can't understand 'd'."},
      {"2d", "Can't understand '2d'."},
      {"dd6", "Can't understand 'dd6'."},
      {"2d6d6", "Can't understand '2d6d6'."},
      {"1.5", "Can't understand '1.5'."},
      {"2d6*2", "Can't understand '2d6*2'."},
      {"1e3", "Can't understand '1e3'."},
      {"1d0000000006", "Can't understand '1d0000000006'."},
      {"0000000001d6", "Can't understand '0000000001d6'."},
      {"1234567890", "Can't understand '1234567890'."},
      {QStringLiteral("1d\U0001F3B2"), QStringLiteral("Can't understand '1d\U0001F3B2'.")},
      {"0d6", kDiceCount},
      {"00d6", kDiceCount},
      {"101d6", kDiceCount},
      {"d0", kSides},
      {"d1", kSides},
      {"d01", kSides},
      {"d1000001", kSides},
      {"0d1", kDiceCount},
      {"0d6+2d1", kDiceCount},
      {"2d1+0d6", kSides},
      {"2d6+x", "Can't understand 'x'."},
  };
  for (const auto& c : cases) {
    qint64 total = 123;
    // A marker that any write on the failing path would replace.
    QString detail = "untouched";
    EXPECT_EQ(DiceNotation::Roll(c.notation, total, detail), c.message) << c.notation.toStdString();
    EXPECT_EQ(detail, "untouched");
  }
}

TEST(DiceNotation, RollsWithFacesInOrder) {
  // For "3d6-1d4-2" the faces are dealt left to right: 6 + 2 + 5 - 3 - 2 = 8. A leading minus
  // stays in the detail while a leading plus is dropped, and constants keep their digits as typed,
  // such as 007. Spaces vanish even inside numbers, so "1 0 d 6" rolls ten dice.
  const struct {
    QString notation;
    std::deque<qint64> faces;
    qint64 total;
    QString detail;
  } cases[] = {
      {"2d6+3", {4, 1}, 8, "[4, 1] + 3"},
      {"3d6-1d4-2", {6, 2, 5, 3}, 8, "[6, 2, 5] - [3] - 2"},
      {"-1d4", {2}, -2, "-[2]"},
      {"+d20", {17}, 17, "[17]"},
      {"2 D 6", {3, 3}, 6, "[3, 3]"},
      {"7", {}, 7, "7"},
      {"0", {}, 0, "0"},
      {"-0", {}, 0, "-0"},
      {"2d6+007", {5, 2}, 14, "[5, 2] + 007"},
      {"1 0 d 6", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 10, "[1, 1, 1, 1, 1, 1, 1, 1, 1, 1]"},
      {"d1000000", {1000000}, 1000000, "[1000000]"},
      {"1d2000-5", {1999}, 1994, "[1999] - 5"},
  };
  for (const auto& c : cases) {
    auto script = std::make_shared<RangeScript>();
    script->values = c.faces;
    qint64 total = 0;
    QString detail;
    ASSERT_EQ(DiceNotation::Roll(c.notation, total, detail, ScriptedFactory(script)), "") << c.notation.toStdString();
    EXPECT_EQ(total, c.total) << c.notation.toStdString();
    EXPECT_EQ(detail, c.detail) << c.notation.toStdString();
    // The script must be used up: a face left over would mean fewer dice were rolled than the
    // notation asks for.
    EXPECT_EQ(script->values.size(), 0u) << "not every face was drawn";
  }
}

TEST(DiceNotation, FacesAreDrawnFromOneToTheSides) {
  auto script = std::make_shared<RangeScript>();
  qint64 total = 0;
  QString detail;
  ASSERT_EQ(DiceNotation::Roll("2d6+d20", total, detail, ScriptedFactory(script)), "");
  // Both bounds are part of the range, and each die is a draw of its own.
  EXPECT_EQ(script->calls, (std::vector<RangeCall>{{1, 6}, {1, 6}, {1, 20}}));
}

TEST(DiceNotation, OneNewGeneratorPerRollOnlyOnceTheWholeTextPasses) {
  auto script = std::make_shared<RangeScript>();
  const auto factory = ScriptedFactory(script);
  qint64 total = 0;
  QString detail;
  DiceNotation::Roll("2d6", total, detail, factory);
  DiceNotation::Roll("2d6", total, detail, factory);
  EXPECT_EQ(script->made, 2);
  DiceNotation::Roll("2d6+", total, detail, factory);
  DiceNotation::Roll(Repeat("1", 21), total, detail, factory);
  // The count stays at 2 because both texts fail before a generator is asked for.
  EXPECT_EQ(script->made, 2);
}

TEST(DiceNotation, LimitsAtTheirEdges) {
  qint64 total = 0;
  QString detail;
  // Twenty of the largest constants need more than 32 bits.
  ASSERT_EQ(DiceNotation::Roll(Repeat("999999999", 20), total, detail), "");
  EXPECT_EQ(total, 19999999980);
  ASSERT_EQ(DiceNotation::Roll(Repeat("999999999", 20, "-"), total, detail), "");
  // The first term is added and the other 19 are subtracted, which leaves -18 times the constant.
  EXPECT_EQ(total, -999999999LL * 18);

  // Twenty terms of the largest dice: 2,000 faces, each in range.
  ASSERT_EQ(DiceNotation::Roll(Repeat("100d1000000", 20), total, detail), "");
  // Each term lists 100 faces with 99 commas between them, so 20 terms have 1,980 commas, and one
  // more per term gives the 2,000 faces.
  EXPECT_EQ(detail.count(',') + 20, 2000);
  EXPECT_GE(total, 2000);
  EXPECT_LE(total, 2000LL * 1000000);

  ASSERT_EQ(DiceNotation::Roll("100d2", total, detail), "");
  EXPECT_GE(total, 100);
  EXPECT_LE(total, 200);
  ASSERT_EQ(DiceNotation::Roll("d2", total, detail), "");
}

TEST(DiceNotation, DigitRuns) {
  for (const char* yes : {"0", "6", "007", "999999999", "000000000"}) {
    EXPECT_TRUE(DiceNotation::IsDigits(QString::fromLatin1(yes))) << yes;
  }
  // The limit is on length, not value: ten digits fail even for 0000000006. Nine digits at most
  // keep a number within 32 bits.
  for (const char* no : {"", "1234567890", "0000000006", "1a", " 1", "-1", "+1", "1.0"}) {
    EXPECT_FALSE(DiceNotation::IsDigits(QString::fromLatin1(no))) << no;
  }
  // U+FF16 is the fullwidth six, which Unicode counts as a decimal digit; only the ASCII digits
  // may pass.
  EXPECT_FALSE(DiceNotation::IsDigits(QStringLiteral("\uFF16")));
}

}  // namespace
