#pragma once

#include "tools/generators/RandomSource.h"

#include <QList>
#include <QString>

// Whole numbers drawn from a closed range, with repeats or as distinct
// values. Bounds have at most 15 digits, so every sum and difference stays
// inside 64 bits. A new generator is made for every run.
class RandomNumberGenerator {
 public:
  // Indexes of the separator selector's segments.
  enum Separator { kNewLine = 0, kComma = 1, kSpace = 2 };

  static constexpr qint64 kMaxCount = 10000;
  static constexpr int kMaxDigits = 15;
  // Distinct values over a span up to this come from a shuffled pool of the
  // whole range; wider spans draw and discard repeats.
  static constexpr qint64 kPoolSpanLimit = 100000;

  // Which check failed, in the order they are made.
  enum class Problem { kNone, kNotWholeNumbers, kMinAboveMax, kCountOutOfRange, kTooFewValues };

  struct Request {
    QString min;
    QString max;
    QString count;
    bool unique = false;
    int separator = kNewLine;
  };

  struct Result {
    Problem problem = Problem::kNone;
    qint64 min = 0;
    qint64 max = 0;
    qint64 count = 0;
    qint64 span = 0;
    QList<qint64> numbers;
    QString text;  // the numbers joined by the separator
  };

  static bool IsIntegerText(const QString& text);
  static QString SeparatorText(int separator);

  static Result Generate(const Request& request, const RandomSource::RangeFactory& newRange = RandomSource::NewRange);
};
