/*
 * Writes a number as text in two steps: the pattern is parsed into prefix, suffix, grouping and
 * digit counts, then plain ASCII digits are trimmed, padded, grouped and joined with the default
 * locale's separators. Both overloads share these steps and differ in how they get the digits. NaN
 * and infinity skip the second step but keep prefix and suffix.
 */
#include "base/NumberFormat.h"

#include <QLocale>

#include <algorithm>

#include <cmath>

namespace {

struct Pattern {
  QString Prefix;
  QString Suffix;
  bool Grouping = false;
  int MinIntegerDigits = 0;
  int MinDecimals = 0;
  int MaxDecimals = 0;
};

bool IsPatternChar(QChar c) { return c == '#' || c == '0' || c == ',' || c == '.'; }

Pattern Parse(const QString& text) {
  Pattern p;
  qsizetype first = 0;
  while (first < text.size() && !IsPatternChar(text[first])) ++first;
  // In a text without pattern characters `first` is already at the end, so all of it becomes the
  // prefix and the suffix stays empty.
  qsizetype last = text.size();
  while (last > first && !IsPatternChar(text[last - 1])) --last;
  p.Prefix = text.left(first);
  p.Suffix = text.mid(last);
  bool afterPoint = false;
  for (qsizetype i = first; i < last; ++i) {
    const QChar c = text[i];
    if (c == '.') {
      afterPoint = true;
    } else if (c == ',') {
      if (!afterPoint) p.Grouping = true;
    } else if (c == '0') {
      if (afterPoint) {
        ++p.MinDecimals;
        ++p.MaxDecimals;
      } else {
        ++p.MinIntegerDigits;
      }
    } else if (c == '#') {
      if (afterPoint) ++p.MaxDecimals;
    }
  }
  return p;
}

// `digits` and `decimals` hold ASCII digits only; builds the localised text.
QString Assemble(const Pattern& p, bool negative, QString digits, QString decimals) {
  while (digits.size() > 1 && digits.startsWith('0')) digits.remove(0, 1);
  // Without a "0" before the point a zero integer part vanishes: 0.5 with "#.0" gives ".5".
  if (digits == "0" && p.MinIntegerDigits == 0) digits.clear();
  while (digits.size() < p.MinIntegerDigits) digits.prepend('0');
  while (decimals.size() > p.MinDecimals && decimals.endsWith('0')) decimals.chop(1);

  const QLocale locale;
  QString integer;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: 1234567 gets a separator at i = 1 and i = 4.
    if (p.Grouping && i > 0 && (digits.size() - i) % 3 == 0) integer += locale.groupSeparator();
    integer += digits[i];
  }
  const bool zero = !std::any_of(digits.begin(), digits.end(), [](QChar c) { return c != '0'; }) &&
                    !std::any_of(decimals.begin(), decimals.end(), [](QChar c) { return c != '0'; });
  QString result = p.Prefix;
  // The sign follows the prefix: -5 with "$0" gives "$-5".
  if (negative && !zero) result += locale.negativeSign();
  result += integer;
  if (!decimals.isEmpty()) result += locale.decimalPoint() + decimals;
  return result + p.Suffix;
}

}  // namespace

namespace NumberFormat {

QString Format(qint64 value, const QString& pattern) {
  const Pattern p = Parse(pattern);
  const bool negative = value < 0;
  // Through the unsigned magnitude, so the smallest qint64 is written too.
  const quint64 magnitude = negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
  // Assemble drops decimals but adds none, so the zeros the pattern demands are supplied here.
  return Assemble(p, negative, QString::number(magnitude), QString(p.MinDecimals, '0'));
}

QString Format(double value, const QString& pattern) {
  const Pattern p = Parse(pattern);
  if (std::isnan(value)) return p.Prefix + QLocale().toString(value) + p.Suffix;
  if (std::isinf(value)) return p.Prefix + (value < 0 ? QLocale().negativeSign() : QString()) + "∞" + p.Suffix;
  const bool negative = std::signbit(value);
  // Rounds to the most decimals; Assemble then trims zeros down to the least: 2.5 with "0.0##"
  // goes from "2.500" to "2.5".
  const QString fixed = QString::number(std::fabs(value), 'f', p.MaxDecimals);
  const qsizetype point = fixed.indexOf('.');
  const QString digits = point < 0 ? fixed : fixed.left(point);
  const QString decimals = point < 0 ? QString() : fixed.mid(point + 1);
  return Assemble(p, negative, digits, decimals);
}

}  // namespace NumberFormat
