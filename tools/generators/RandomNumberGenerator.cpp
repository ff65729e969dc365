/*
 * Checks a request given as text and, if it holds up, draws the numbers and joins them. The checks
 * run in a fixed order and the first failure returns at once, before a random range is made.
 * Distinct values come from a partly shuffled pool or, for wide spans, from drawing again on a
 * repeat.
 */
#include "tools/generators/RandomNumberGenerator.h"

#include <QSet>
#include <QStringList>

#include <utility>
#include <vector>

// Accepts ASCII digits with at most one minus in front. A plus sign, a lone "-" and an empty text
// fail; leading zeros count towards the 15 digits.
bool RandomNumberGenerator::IsIntegerText(const QString& text) {
  QString rest = text.trimmed();
  if (rest.startsWith(QLatin1Char('-'))) rest.remove(0, 1);
  if (rest.isEmpty() || rest.size() > kMaxDigits) return false;
  for (QChar c : rest) {
    if (c.unicode() < u'0' || c.unicode() > u'9') return false;
  }
  return true;
}

QString RandomNumberGenerator::SeparatorText(int separator) {
  switch (separator) {
    case kComma:
      return QStringLiteral(", ");
    case kSpace:
      return QStringLiteral(" ");
    default:
      return QStringLiteral("\n");
  }
}

RandomNumberGenerator::Result RandomNumberGenerator::Generate(const Request& request,
                                                              const RandomSource::RangeFactory& newRange) {
  Result result;
  if (!IsIntegerText(request.min) || !IsIntegerText(request.max) || !IsIntegerText(request.count)) {
    result.problem = Problem::kNotWholeNumbers;
    return result;
  }
  // Checked above: at most 15 digits, so these conversions cannot fail.
  result.min = request.min.trimmed().toLongLong();
  result.max = request.max.trimmed().toLongLong();
  result.count = request.count.trimmed().toLongLong();
  if (result.max < result.min) {
    result.problem = Problem::kMinAboveMax;
    return result;
  }
  if (result.count < 1 || result.count > kMaxCount) {
    result.problem = Problem::kCountOutOfRange;
    return result;
  }
  // Both ends belong to the range, hence the 1: from 1 to 100 there are 100 values.
  result.span = result.max - result.min + 1;
  if (request.unique && result.span < result.count) {
    result.problem = Problem::kTooFewValues;
    return result;
  }

  const std::unique_ptr<RandomSource::Range> random = newRange();
  result.numbers.reserve(result.count);
  if (!request.unique) {
    for (qint64 i = 0; i < result.count; ++i) {
      result.numbers.append(random->Between(result.min, result.max));
    }
  } else if (result.span <= kPoolSpanLimit) {
    // The first Count steps of a forward Fisher-Yates shuffle.
    std::vector<qint64> pool(static_cast<size_t>(result.span));
    for (qint64 i = 0; i < result.span; ++i) pool[static_cast<size_t>(i)] = result.min + i;
    for (qint64 i = 0; i < result.count; ++i) {
      // Drawing from i onwards leaves the picked values alone. With the pool 5 6 7 8, i = 0 and j
      // = 2 give 7 6 5 8; 7 is taken, and the next draw covers 6 5 8.
      const qint64 j = random->Between(i, result.span - 1);
      std::swap(pool[static_cast<size_t>(i)], pool[static_cast<size_t>(j)]);
      result.numbers.append(pool[static_cast<size_t>(i)]);
    }
  } else {
    // Count is under a tenth of such a span, so repeats are rare.
    QSet<qint64> taken;
    taken.reserve(result.count);
    // This ends because the span has over 100000 values and at most 10000 are wanted.
    while (result.numbers.size() < result.count) {
      const qint64 value = random->Between(result.min, result.max);
      if (taken.contains(value)) continue;
      taken.insert(value);
      result.numbers.append(value);
    }
  }

  QStringList texts;
  texts.reserve(result.numbers.size());
  for (qint64 n : result.numbers) texts.append(QString::number(n));
  result.text = texts.join(SeparatorText(request.separator));
  return result;
}
