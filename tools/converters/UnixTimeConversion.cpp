#include "tools/converters/UnixTimeConversion.h"

#include "base/CalendarWeeks.h"
#include "base/ZoneTimes.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <limits>

const QString UnixTimeConversion::kEnterMessage = QStringLiteral("Enter a timestamp or a date.");
const QString UnixTimeConversion::kUnreadableMessage = QStringLiteral("Can't read that as a timestamp or date.");

namespace {

const char* const kWeekdayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Reads text that IsNumberText accepted. std::from_chars ignores the C
// locale, so "." is the decimal point whatever the user's settings; a lone
// "." or "-." has no digits and reads as 0.
double ReadNumber(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  const char* begin = bytes.constData();
  const char* end = begin + bytes.size();
  const bool negative = begin != end && *begin == '-';
  const char* digits = negative ? begin + 1 : begin;
  if (end - digits == 1 && *digits == '.') return negative ? -0.0 : 0.0;
  double value = 0;
  const auto result = std::from_chars(begin, end, value, std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) {
    // Hundreds of digits: far outside the accepted range either way.
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  return value;
}

// Qt numbers the year before 1 as -1; ISO 8601 (and the Gregorian leap rule
// carried backwards) calls it 0.
qint64 AstronomicalYear(const QDate& date) {
  const int year = date.year();
  return year < 0 ? year + 1 : year;
}

bool IsLeapYear(qint64 year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Whole milliseconds of an instant. Milliseconds typed by the user went
// through a division by 1,000; multiplying back can land a hair below the
// integer they typed (1760000000123 would show ...122), so a product within
// a few units of the last place of an integer is taken as that integer.
qint64 WholeMillis(double seconds) {
  const double millis = seconds * 1000.0;
  const double nearest = std::round(millis);
  const double magnitude = std::abs(millis);
  const double unit = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
  if (std::abs(millis - nearest) <= 4 * unit) return static_cast<qint64>(nearest);
  return static_cast<qint64>(std::floor(millis));
}

}  // namespace

UnixTimeConversion::UnixTimeConversion()
    : UnixTimeConversion([] { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; },
                         [] { return QTimeZone::systemTimeZone(); }) {}

UnixTimeConversion::UnixTimeConversion(Clock clock, ZoneSource localZone)
    : mClock(std::move(clock)), mLocalZone(std::move(localZone)) {}

double UnixTimeConversion::Now() const { return mClock(); }

QString UnixTimeConversion::NowText() const { return QString::number(static_cast<qint64>(std::floor(Now()))); }

QTimeZone UnixTimeConversion::LocalZone() const { return mLocalZone(); }

UnixTimeConversion::Outcome UnixTimeConversion::Unreadable() const {
  Outcome outcome;
  for (int i = 0; i < kFieldCount; ++i) outcome.fields.append(QString());
  outcome.status = kUnreadableMessage;
  outcome.isError = true;
  return outcome;
}

UnixTimeConversion::Outcome UnixTimeConversion::Convert(const QString& input, int unitIndex) const {
  const QString text = input.trimmed();
  if (text.isEmpty()) {
    Outcome outcome;
    for (int i = 0; i < kFieldCount; ++i) outcome.fields.append(QString());
    outcome.status = kEnterMessage;
    return outcome;
  }

  double instant = 0;
  if (IsNumberText(text)) {
    const double number = ReadNumber(text);
    if (unitIndex == kSeconds) {
      instant = number;
    } else if (unitIndex == kMillis) {
      instant = number / 1000.0;
    } else {
      instant = std::abs(number) >= kAutoMillisFrom ? number / 1000.0 : number;
    }
  } else {
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) moment = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!moment.isValid()) return Unreadable();
    if (moment.timeSpec() == Qt::LocalTime) {
      // A text without a zone is a local time of the zone we were given,
      // not of whatever zone the process happens to run in; one the clocks
      // skip is no time there.
      const ZoneTimes::Local local = ZoneTimes::FromLocal(LocalZone(), moment.date(), moment.time());
      if (local.kind == ZoneTimes::Local::Kind::Skipped) return Unreadable();
      instant = static_cast<double>(local.instant) + moment.time().msec() / 1000.0;
    } else {
      instant = static_cast<double>(moment.toMSecsSinceEpoch()) / 1000.0;
    }
  }

  if (!(std::abs(instant) <= kLargestSeconds)) return Unreadable();

  Outcome outcome;
  outcome.fields = ShowTime(instant);
  return outcome;
}

QStringList UnixTimeConversion::ShowTime(double seconds) const {
  const qint64 whole = static_cast<qint64>(std::floor(seconds));
  const QDateTime local = ZoneTimes::WallClock(LocalZone(), whole);
  const QDateTime utc = QDateTime::fromSecsSinceEpoch(whole, QTimeZone::utc());
  const QDate localDate = local.date();

  QStringList fields;
  fields.append(Stamp(local, QStringLiteral(" ")) + QStringLiteral(" (") + OffsetText(local) + QStringLiteral(")"));
  fields.append(Stamp(utc, QStringLiteral("T")) + QStringLiteral("Z"));
  fields.append(Describe(seconds - Now()));
  fields.append(QString::number(whole));
  fields.append(QString::number(WholeMillis(seconds)));
  fields.append(QString::number(localDate.dayOfYear()));
  fields.append(QString::number(CalendarWeeks::WeekOfYear(localDate)));
  // Qt counts Monday as 1 and Sunday as 7; the names start on Sunday.
  fields.append(QString::fromLatin1(kWeekdayNames[localDate.dayOfWeek() % 7]));
  fields.append(IsLeapYear(AstronomicalYear(localDate)) ? QStringLiteral("true") : QStringLiteral("false"));
  return fields;
}

bool UnixTimeConversion::IsNumberText(const QString& text) {
  qsizetype start = 0;
  if (!text.isEmpty() && text[0] == QLatin1Char('-')) start = 1;
  if (start >= text.size()) return false;
  int points = 0;
  for (qsizetype i = start; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'.') {
      ++points;
    } else if (c < u'0' || c > u'9') {
      return false;
    }
  }
  return points <= 1;
}

QString UnixTimeConversion::Stamp(const QDateTime& moment, const QString& separator) {
  const QDate date = moment.date();
  const QTime time = moment.time();
  return Pad(AstronomicalYear(date), 4) + QLatin1Char('-') + Pad(date.month(), 2) + QLatin1Char('-') +
         Pad(date.day(), 2) + separator + Pad(time.hour(), 2) + QLatin1Char(':') + Pad(time.minute(), 2) +
         QLatin1Char(':') + Pad(time.second(), 2);
}

QString UnixTimeConversion::OffsetText(const QDateTime& moment) {
  const qint64 offset = moment.offsetFromUtc();
  const qint64 magnitude = offset < 0 ? -offset : offset;
  return QStringLiteral("UTC") + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) + Pad(magnitude / 3600, 2) +
         QLatin1Char(':') + Pad((magnitude % 3600) / 60, 2);
}

QString UnixTimeConversion::Pad(qint64 value, qint64 width) {
  // Only years before year 0 come here negative; the sign goes before the
  // zeros, as ISO 8601 writes such years (-0044).
  if (value < 0) return QLatin1Char('-') + Pad(-value, width);
  QString digits = QString::number(value);
  while (digits.size() < width) digits.prepend(QLatin1Char('0'));
  return digits;
}

QString UnixTimeConversion::Describe(double delta) {
  const double b = std::abs(delta);
  if (b < 5) return QStringLiteral("just now");

  struct Band {
    double below;
    double unitSeconds;
    const char* word;
  };
  static const Band kBands[] = {
      {60, 1, "second"},
      {3600, 60, "minute"},
      {86400, 3600, "hour"},
      {2592000, 86400, "day"},
      {31536000, 2592000, "month"},
      {std::numeric_limits<double>::infinity(), 31536000, "year"},
  };
  const Band* band = &kBands[0];
  while (!(b < band->below)) ++band;
  const qint64 n = static_cast<qint64>(std::floor(b / band->unitSeconds));
  QString text = QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(band->word);
  if (n != 1) text += QLatin1Char('s');
  return delta < 0 ? text + QStringLiteral(" ago") : QStringLiteral("in ") + text;
}

qint64 UnixTimeConversion::Detect(const QString& text) {
  const QStringView trimmed = QStringView(text).trimmed();
  const qsizetype n = trimmed.size();
  if (n < 9 || n > 13) return 0;
  for (QChar c : trimmed) {
    if (c.unicode() < u'0' || c.unicode() > u'9') return 0;
  }
  return (n == 10 || n == 13) ? 85 : 60;
}
