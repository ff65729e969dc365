// TOML dates and times: offset and local date-times, local dates and local
// times, to the nanosecond.

#include "toml/TKException.h"
#include "toml/TKParser.h"

#include <QDate>

#include <cmath>

namespace TOMLDeck {
namespace {

// The captured text begins with its dot, which mid(1) removes. Padding to nine digits lets the
// result be read directly as nanoseconds: ".0015" becomes "001500000", that is 1500000.
qint64 FractionToNanoseconds(const QString& fraction) {
  if (fraction.isEmpty()) return 0;
  // ".5" is half a second; digits past the ninth are dropped.
  QString digits = fraction.mid(1).left(9);
  while (digits.size() < 9) digits.append(QLatin1Char('0'));
  return digits.toLongLong();
}

}  // namespace

// Groups 1 to 6 are the fields, 7 the fraction with its dot and 8 the zone; RegExMatchToDateTime
// depends on this numbering. The i flag admits a lower-case t and z.
const QRegularExpression& RxDateTimeString() {
  static const QRegularExpression rxDateTimeString(QStringLiteral(
      R"((?mi-Us)^(\d{4})-(\d{2})-(\d{2})[T\x20](\d{2}):(\d{2}):(\d{2})(\.\d{1,})?(Z|[-+]\d{2}:\d{2})?$)"));
  return rxDateTimeString;
}

const QRegularExpression& RxLocalDateString() {
  static const QRegularExpression rxLocalDateString(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
  return rxLocalDateString;
}

const QRegularExpression& RxTimeString() {
  static const QRegularExpression rxTimeString(QStringLiteral(R"(^(\d{2}):(\d{2}):(\d{2})(\.\d{1,})?$)"));
  return rxTimeString;
}

TKLocalTime RegExMatchToLocalTime(const QRegularExpressionMatch& m) {
  // The last captured index is 4 only when a fraction was present; without one it is 3.
  const qint64 nanos = m.lastCapturedIndex() + 1 == 5 ? FractionToNanoseconds(m.captured(4)) : 0;
  return TKLocalTime(m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toLongLong(), nanos);
}

TKDateTime RegExMatchToDateTime(const QRegularExpressionMatch& m) {
  // Count is 7 with neither fraction nor zone, 8 with a fraction only and 9 whenever a zone is
  // present. A zone without a fraction leaves group 7 empty, hence the extra test for nanos.
  const int count = m.lastCapturedIndex() + 1;
  const int year = m.captured(1).toInt();
  const int month = m.captured(2).toInt();
  const int day = m.captured(3).toInt();
  const int hour = m.captured(4).toInt();
  const int minute = m.captured(5).toInt();
  const int second = m.captured(6).toInt();
  const qint64 nanos = count >= 8 && !m.captured(7).isEmpty() ? FractionToNanoseconds(m.captured(7)) : 0;
  if (month < 1 || month > 12) throw TKException(QStringLiteral("Month is out of range"));
  if (!QDate::isValid(year, month, day)) throw TKException(QStringLiteral("Day is out of range"));
  // The time's own checks.
  TKLocalTime(hour, minute, second, nanos);
  std::optional<int> offset;
  if (count == 9) {
    const QString zone = m.captured(8);
    if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0) {
      offset = 0;
    } else {
      const int hours = zone.mid(1, 2).toInt();
      const int minutes = zone.mid(4, 2).toInt();
      if (hours > 23 || minutes > 59) throw TKException(QStringLiteral("Offset is out of range"));
      // "-07:30" gives -(7 * 3600 + 30 * 60) = -27000 seconds.
      offset = (zone.startsWith(QLatin1Char('-')) ? -1 : 1) * (hours * 3600 + minutes * 60);
    }
  }
  return TKDateTime(year, month, day, hour, minute, second, nanos, offset);
}

// Scans ahead for the end of a possible date or time, then matches the text against the three
// patterns. On false, pos and value are unchanged, so the caller can try another kind of value.
// Once the shape matches, a field out of range raises an error with the row added instead of
// returning false.
bool TKParser::MaybeParseDateTime(Pos& pos, TKValue& value) {
  bool separator = false;
  bool nonDigit = false;
  Pos i = pos;
  for (; i <= mLast; ++i) {
    const char c = At(i);
    if (c >= '0' && c <= '9') continue;
    if (c == '-' || c == '+' || c == 'Z' || c == 'z' || c == ':' || c == '.') {
      nonDigit = true;
      continue;
    }
    if (c == ' ' || c == 'T' || c == 't') {
      // The first space or T may join a date to its time; a second one ends the value. In
      // "1979-05-27 07:32:00 # x" the scan stops at the space before the comment.
      if (separator) break;
      separator = true;
      nonDigit = true;
      continue;
    }
    if (c == '\t' || c == '\n' || c == '#' || c == ',') {
      // Digits alone up to the terminator are a plain number, not a date.
      if (nonDigit) break;
      return false;
    }
    return false;
  }
  // Eight characters is the length of "07:32:00", the shortest form accepted.
  if (i - pos < 8) return false;
  const QString text = GetChunk(pos, i - 1).trimmed();
  try {
    QRegularExpressionMatch m = RxTimeString().match(text);
    if (m.hasMatch()) {
      value = TKValue::FromLocalTime(RegExMatchToLocalTime(m));
    } else if (RxLocalDateString().match(text).hasMatch()) {
      const int year = text.mid(0, 4).toInt();
      const int month = text.mid(5, 2).toInt();
      const int day = text.mid(8, 2).toInt();
      if (month < 1 || month > 12) throw TKException(QStringLiteral("Month is out of range"));
      if (!QDate::isValid(year, month, day)) throw TKException(QStringLiteral("Day is out of range"));
      value = TKValue::FromDateTime(TKDateTime(year, month, day, 0, 0, 0, 0, std::nullopt));
    } else if ((m = RxDateTimeString().match(text)).hasMatch()) {
      value = TKValue::FromDateTime(RegExMatchToDateTime(m));
    } else {
      return false;
    }
  } catch (const TKException& e) {
    // A field out of range is a fault of the text like any other.
    RaiseException(e.Message() + QStringLiteral(" on row ") + QString::number(RowNumber));
  }
  // Moves to the terminator itself, which is left for the caller to read.
  pos = i;
  return true;
}

}  // namespace TOMLDeck
