/*
 * Reads and writes signed 64-bit values as a sign and a magnitude in a given base, and recognises
 * prefixed numbers in pasted text. Reading and writing both work on an unsigned magnitude and
 * apply the sign separately, which lets -2^63 pass both ways.
 */
#include "tools/converters/NumberBaseConversion.h"

#include "base/CodePoints.h"

#include <limits>

namespace NumberBaseConversion {

namespace {

// A digit's position is its value, so "F" is 15.
const QLatin1StringView kDigits("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

constexpr quint64 kMaxPositive = static_cast<quint64>(std::numeric_limits<qint64>::max());
constexpr quint64 kMaxNegative = kMaxPositive + 1;

quint64 Magnitude(qint64 value) {
  // Negating in unsigned arithmetic keeps -2^63 representable.
  return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

}  // namespace

// The order of the steps decides what is accepted. Separators go first, so "- 5" reads as -5, and
// the sign goes before the prefix, so "-0xFF" works in base 16.
QString ParseNumber(const QString& text, qint64 base, qint64& value) {
  QString digits = text.trimmed();
  digits.remove(QLatin1Char('_'));
  digits.remove(QLatin1Char(','));
  digits.remove(QLatin1Char(' '));
  digits = digits.toUpper();

  bool negative = false;
  if (digits.startsWith(QLatin1Char('-'))) {
    negative = true;
    digits.remove(0, 1);
  } else if (digits.startsWith(QLatin1Char('+'))) {
    digits.remove(0, 1);
  }

  // Only the field's own prefix is dropped: in base 16 "0b1" is the digits 0, B, 1, or 177.
  if ((base == 16 && digits.startsWith(QLatin1StringView("0X"))) ||
      (base == 2 && digits.startsWith(QLatin1StringView("0B"))) ||
      (base == 8 && digits.startsWith(QLatin1StringView("0O")))) {
    digits.remove(0, 2);
  }

  if (digits.isEmpty()) return QStringLiteral("Enter some digits.");

  const quint64 limit = negative ? kMaxNegative : kMaxPositive;
  const quint64 radix = static_cast<quint64>(base);
  quint64 magnitude = 0;
  // By code points, so that a message names a whole emoji, not half of it.
  for (const char32_t c : CodePoints::ToUtf32(digits)) {
    const qsizetype d = c < 128 ? kDigits.indexOf(QLatin1Char(static_cast<char>(c))) : -1;
    if (d < 0 || d >= base) {
      return QStringLiteral("'") + CodePoints::FromUtf32(std::u32string_view(&c, 1)) +
             QStringLiteral("' is not a valid base ") + QString::number(base) + QStringLiteral(" digit.");
    }
    const quint64 digit = static_cast<quint64>(d);
    // Tested before multiplying, as the product could wrap around. For 9223372036854775808 without
    // a sign the last digit is 8: (limit - 8) / 10 ends in 579, the magnitude so far in 580, so it
    // is refused.
    if (magnitude > (limit - digit) / radix) {
      return QStringLiteral("That number is too large for a signed 64-bit integer.");
    }
    magnitude = magnitude * radix + digit;
  }

  value = negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
  return QString();
}

QString ToBase(qint64 value, qint64 base) {
  if (base < 2 || base > 36) return QString();
  quint64 magnitude = Magnitude(value);
  if (magnitude == 0) return QStringLiteral("0");
  const quint64 radix = static_cast<quint64>(base);
  // 64 binary digits and a sign at most.
  QChar buffer[65];
  // Remainders come lowest digit first, so the buffer is filled from its end.
  int start = 65;
  while (magnitude != 0) {
    buffer[--start] = kDigits[static_cast<qsizetype>(magnitude % radix)];
    magnitude /= radix;
  }
  if (value < 0) buffer[--start] = QLatin1Char('-');
  return QString(buffer + start, 65 - start);
}

qint64 BitsNeeded(qint64 value) {
  quint64 magnitude = Magnitude(value);
  qint64 bits = 0;
  while (magnitude != 0) {
    ++bits;
    magnitude >>= 1;
  }
  // Zero has no set bit but still counts as 1; 255 gives 8 and 256 gives 9.
  return bits < 1 ? 1 : bits;
}

qint64 DetectScore(const QString& text) {
  // Over 140 units is over 70 characters, however they pair up.
  if (QStringView(text).trimmed().size() > 140) return 0;
  const QString t = text.trimmed().toLower();
  if (CodePoints::Count(t) > 70) return 0;
  if (t.startsWith(QLatin1StringView("0x")) || t.startsWith(QLatin1StringView("0b")) ||
      t.startsWith(QLatin1StringView("0o"))) {
    return 60;
  }
  return 0;
}

int PrefixBase(const QString& text) {
  QString t = text.trimmed().toLower();
  // A sign is accepted here but not by DetectScore: "-0x1F" gives 16 here and a score of 0 there.
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
  if (t.startsWith(QLatin1StringView("0x"))) return 16;
  if (t.startsWith(QLatin1StringView("0b"))) return 2;
  if (t.startsWith(QLatin1StringView("0o"))) return 8;
  return 10;
}

}  // namespace NumberBaseConversion
