/*
 * Reads a typed local time as an instant and lays that instant out as table rows, one for each
 * known zone. Convert drives it: it finds the source zone, has ParseTime turn the text into
 * seconds since 1970, and then formats the instant per zone with DifferenceText and HoursText.
 * Everything passes through that single instant, so daylight saving is settled separately for each
 * zone. No state is kept between calls; the present and the computer's zone come from the
 * TimeSource.
 */
#include "tools/time/TimeZoneConversion.h"

#include "base/DatePattern.h"
#include "base/ZoneTimes.h"
#include "tools/time/TimeZones.h"

#include <QDateTime>

#include <cmath>
#include <optional>

namespace TimeZoneConversion {
namespace {

// A part of plain ASCII digits (at most nine, more can never pass the range
// checks), or nothing.
std::optional<int> WholeNumber(const QString& part) {
  // Nine digits make at most 999,999,999, which fits an int, so the sum below cannot overflow.
  if (part.isEmpty() || part.size() > 9) return std::nullopt;
  int value = 0;
  for (QChar c : part) {
    if (c.unicode() < u'0' || c.unicode() > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

// Rounds down rather than toward zero, so an instant of -0.5 belongs to second -1, before 1970,
// and not to second 0.
QDateTime InZone(double instant, const QTimeZone& zone) {
  return ZoneTimes::WallClock(zone, static_cast<qint64>(std::floor(instant)));
}

}  // namespace

// Brings the accepted forms to one shape, splits it into date, time and marker, and checks every
// part before writing the result.
bool ParseTime(const QString& text, const QTimeZone& zone, double now, double& seconds) {
  QString t = text.trimmed();
  if (t.isEmpty() || t.compare(QLatin1String("now"), Qt::CaseInsensitive) == 0) {
    seconds = now;
    return true;
  }
  // After this "2026/10/19T14:30" reads "2026-10-19 14:30". Both replacements cover the whole
  // text, which is harmless to "am" and "pm" as they contain neither character.
  t.replace(QLatin1Char('T'), QLatin1Char(' ')).replace(QLatin1Char('t'), QLatin1Char(' '));
  t.replace(QLatin1Char('/'), QLatin1Char('-'));
  // Splits at every single blank, so two in a row leave an empty piece, which fails as a time.
  const QStringList pieces = t.split(QLatin1Char(' '));
  const QStringList dateParts = pieces[0].split(QLatin1Char('-'));
  if (dateParts.size() != 3) return false;
  const auto year = WholeNumber(dateParts[0]);
  const auto month = WholeNumber(dateParts[1]);
  const auto day = WholeNumber(dateParts[2]);
  if (!year || !month || !day) return false;
  // A date alone means midnight at its start.
  int hour = 0, minute = 0, second = 0;
  if (pieces.size() >= 2) {
    const QStringList timeParts = pieces[1].split(QLatin1Char(':'));
    if (timeParts.size() != 2 && timeParts.size() != 3) return false;
    const auto h = WholeNumber(timeParts[0]);
    const auto m = WholeNumber(timeParts[1]);
    const auto s = timeParts.size() == 3 ? WholeNumber(timeParts[2]) : std::optional<int>(0);
    if (!h || !m || !s) return false;
    hour = *h, minute = *m, second = *s;
  }
  if (pieces.size() >= 3) {
    const QString marker = pieces[2].toLower();
    // 2 pm becomes 14, 12 pm stays 12 and 12 am becomes 0. An hour already past 12 is left as it
    // is.
    if (marker == QLatin1String("pm") && hour < 12) hour += 12;
    if (marker == QLatin1String("am") && hour == 12) hour = 0;
  }
  if (*year < 1 || *year > 9998 || *month < 1 || *month > 12 || *day < 1 || *day > 31) return false;
  if (hour > 23 || minute > 59 || second > 59) return false;
  const QDate date(*year, *month, *day);
  // The ranges above let February 30 through; the calendar check stops it.
  if (!date.isValid()) return false;
  // A local time in a daylight-saving gap is moved on by the gap, and of a
  // repeated hour the standard time one is taken, as QDateTime takes them
  // within the zone data's years; after them the zone's rule tells.
  seconds = static_cast<double>(ZoneTimes::FromLocal(zone, date, QTime(hour, minute, second)).instant);
  return true;
}

QString DifferenceText(qint64 seconds) {
  if (seconds == 0) return QStringLiteral("same time");
  // Works on the magnitude so that quotient and remainder are not negative, and puts the sign in
  // front. 19,800 gives 5 h and a rest of 1,800, so "+5 h 30 m"; -1,800 gives "-0 h 30 m". Seconds
  // short of a minute are dropped.
  const qint64 a = seconds < 0 ? -seconds : seconds;
  QString text =
      (seconds < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(a / 3600) + QStringLiteral(" h");
  const qint64 minutes = (a % 3600) / 60;
  if (minutes > 0) text += QLatin1Char(' ') + QString::number(minutes) + QStringLiteral(" m");
  return text;
}

QString HoursText(qint64 hour) {
  // Judged by the hour alone, so 16:59 is still working time and 17:00 is not.
  if (hour >= 9 && hour <= 16) return QStringLiteral("Working hours");
  if (hour == 7 || hour == 8 || (hour >= 17 && hour <= 21)) return QStringLiteral("Early or late");
  return QStringLiteral("Night");
}

Outcome Convert(const QString& text, const QString& source, const QStringList& zones, bool hour24,
                const TimeSource& time) {
  Outcome outcome;
  const QTimeZone local = time.LocalZone();
  const std::optional<QTimeZone> sourceZone = TimeZones::ZoneFor(source, local);
  // Rows are added only after the last call of this, so a failed outcome has none.
  const auto fail = [&outcome](const QString& message) {
    outcome.isError = true;
    outcome.status = message;
    return outcome;
  };
  if (!sourceZone) return fail(kUnknownZone);
  double instant = 0;
  if (!ParseTime(text, *sourceZone, time.Now(), instant)) return fail(kUnreadable);
  if (instant < kEarliest || instant > kLatest) return fail(kTooFar);
  // Taken at the converted instant, as a zone's offset changes over the year. With the source at
  // -14,400 and a row's zone at 3,600, the difference is 18,000, or "+5 h".
  const qint64 sourceOffset = TimeZones::WallClockAt(*sourceZone, instant).offset;
  // Built once, as every row uses the same two patterns.
  const DatePattern::Formatter timeText(hour24 ? QStringLiteral("HH:mm") : QStringLiteral("h:mm a"));
  const DatePattern::Formatter dateText(QStringLiteral("EEE, MMM d"));
  outcome.rows.reserve(zones.size());
  for (const QString& identifier : zones) {
    const std::optional<QTimeZone> zone = TimeZones::ZoneFor(identifier, local);
    // An unknown zone loses its row without failing the table, which is why the status counts the
    // rows and not the zones asked for.
    if (!zone) continue;
    const TimeZones::WallClock there = TimeZones::WallClockAt(*zone, instant);
    outcome.rows.append({identifier,
                         {TimeZones::DisplayName(identifier, local), timeText.Format(there.date, there.time),
                          dateText.Format(there.date, there.time), TimeZones::OffsetText(there.offset),
                          DifferenceText(there.offset - sourceOffset), HoursText(there.time.hour())}});
  }
  outcome.status = QStringLiteral("Showing ") + text.trimmed() + QStringLiteral(" in ") + TimeZones::CityName(source) +
                   QStringLiteral(" as local time in ") + QString::number(outcome.rows.size()) +
                   QStringLiteral(" zones.");
  return outcome;
}

// The text has a form ParseTime accepts, so it can serve as input; its seconds are cut off, not
// rounded.
QString NowText(const QString& source, const TimeSource& time) {
  const QTimeZone local = time.LocalZone();
  const QTimeZone zone = TimeZones::ZoneFor(source, local).value_or(local);
  return DatePattern::Format(InZone(time.Now(), zone), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Doubled or trailing semicolons add nothing: "local;;Asia/Tokyo;" gives two entries.
QStringList SplitList(const QString& stored) { return stored.split(QLatin1Char(';'), Qt::SkipEmptyParts); }

}  // namespace TimeZoneConversion
