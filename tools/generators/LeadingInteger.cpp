/*
 * Turns the leading digits of a text into a 64-bit number in one pass, stopping at the range's
 * ends instead of overflowing.
 */
#include "tools/generators/LeadingInteger.h"

#include <limits>

namespace LeadingInteger {

qint64 Read(const QString& text) {
  const QString trimmed = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+'))) {
    negative = trimmed[i] == QLatin1Char('-');
    ++i;
  }
  // Accumulate towards the sign's side so that the smallest value fits.
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  constexpr qint64 kMin = std::numeric_limits<qint64>::min();
  qint64 value = 0;
  for (; i < trimmed.size(); ++i) {
    const char16_t c = trimmed[i].unicode();
    if (c < u'0' || c > u'9') break;
    const int digit = c - u'0';
    if (negative) {
      // Tested before the multiplication, since signed overflow is undefined. From
      // -922337203685477580, digit 8 still fits as exactly kMin, while digit 9 returns here.
      if (value < (kMin + digit) / 10) return kMin;
      value = value * 10 - digit;
    } else {
      if (value > (kMax - digit) / 10) return kMax;
      value = value * 10 + digit;
    }
  }
  return value;
}

}  // namespace LeadingInteger
