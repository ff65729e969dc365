#pragma once

#include "tools/generators/RandomSource.h"

#include <QString>

// Dice notation such as 2d6+3: up to 20 terms joined by + and -, each a dice
// term (count, "d", sides) or a whole number. Rolling either succeeds, giving
// a total and a detail that lists every face, or returns one sentence that
// says what is wrong. Each roll makes its own generator.
class DiceNotation {
 public:
  static constexpr int kMaxTerms = 20;
  static constexpr qint64 kMaxDice = 100;
  static constexpr qint64 kMaxSides = 1000000;
  static constexpr int kMaxDigits = 9;

  // Returns empty text on success, with `total` and `detail` written;
  // otherwise the message, and neither is to be used.
  static QString Roll(const QString& notation, qint64& total, QString& detail,
                      const RandomSource::RangeFactory& newRange = RandomSource::NewRange);

  // 1 to 9 ASCII digits.
  static bool IsDigits(const QString& text);
};
