/*
 * Reads dates and amounts typed by the user and writes the calculator's answers as lines of text.
 * ParseDate and ReadAmount turn input into values; DifferenceLines, AddLines and AboutLines then
 * append label and value lines to a list the caller supplies, drawing on the smaller helpers for
 * counting, intervals and wording. The functions keep no state between calls, and the current day
 * is taken from the TimeSource passed in. The calendar is limited to the years 1 to 9999, which
 * ParseDate and AddLines both enforce.
 */
#include "tools/time/DateCalculation.h"

#include "base/CalendarWeeks.h"
#include "base/DatePattern.h"
#include "base/NumberFormat.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <optional>
#include <utility>

namespace DateCalculation {
namespace {

// Larger than every limit in AddLines, so an amount cut down to this cap is still refused there
// instead of giving a wrong date.
constexpr qint64 kAmountCap = 10000000;

// Day of week 1 = Sunday ... 7 = Saturday.
int SundayFirst(const QDate& date) { return CalendarWeeks::DayOfWeek(date); }

// Accepts one to nine ASCII digits and nothing else, so a sign, a space or a letter gives no
// value. Nine digits at most also keep the sum far from overflow.
std::optional<qint64> DatePart(const QString& part) {
  if (part.isEmpty() || part.size() > 9) return std::nullopt;
  qint64 value = 0;
  for (QChar c : part) {
    if (c.unicode() < u'0' || c.unicode() > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

bool InRange(const QDate& date) { return date.isValid() && date.year() >= 1 && date.year() <= 9999; }

QString Plural(qint64 n, const char* unit) {
  return QString::number(n) + QLatin1Char(' ') + QLatin1String(unit) + (n == 1 ? QString() : QStringLiteral("s"));
}

QString Grouped(qint64 n) { return NumberFormat::Format(n, QStringLiteral("#,0")); }

}  // namespace

QDate TodayUtc(const TimeSource& time) { return time.LocalNow().date(); }

// `date` is written only on success; after false it still holds what the caller put there.
bool ParseDate(const QString& text, const TimeSource& time, QDate& date) {
  const QString trimmed = text.trimmed();
  if (trimmed.toLower() == QLatin1String("today")) {
    date = TodayUtc(time);
    return true;
  }
  QString dashed = trimmed;
  dashed.replace(QLatin1Char('/'), QLatin1Char('-'));
  const QStringList parts = dashed.split(QLatin1Char('-'));
  // Three parts are read strictly as year, month, day. "2024/3/5" is 5 March 2024, while
  // "1/2/2024" means year 1, month 2, day 2024 and is refused, not reinterpreted.
  if (parts.size() == 3) {
    const auto year = DatePart(parts[0]);
    const auto month = DatePart(parts[1]);
    const auto day = DatePart(parts[2]);
    if (!year || !month || !day) return false;
    if (*year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1) return false;
    // The month must have passed its range check by now, because DaysInMonth uses it as an index.
    if (*day > DaysInMonth(*year, *month)) return false;
    date = QDate(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day));
    return true;
  }
  // Other shapes go to Qt's own locale-free readers of dates with times.
  for (Qt::DateFormat format : {Qt::ISODate, Qt::RFC2822Date, Qt::TextDate}) {
    const QDateTime parsed = QDateTime::fromString(trimmed, format);
    if (parsed.isValid() && InRange(parsed.date())) {
      date = parsed.date();
      return true;
    }
    const QDate plain = QDate::fromString(trimmed, format);
    if (InRange(plain)) {
      date = plain;
      return true;
    }
  }
  return false;
}

// Reads an optional sign followed by digits. Anything else makes the whole amount 0: "12a" and a
// lone "-" both do, with no sign of an error to the caller.
qint64 ReadAmount(const QString& text) {
  QStringView digits(text);
  bool negative = false;
  if (!digits.isEmpty() && (digits[0] == QLatin1Char('-') || digits[0] == QLatin1Char('+'))) {
    negative = digits[0] == QLatin1Char('-');
    digits = digits.mid(1);
  }
  if (digits.isEmpty()) return 0;
  qint64 value = 0;
  for (QChar c : digits) {
    if (c.unicode() < u'0' || c.unicode() > u'9') return 0;
    // Capping at each digit, not at the end, keeps the product within range however many digits
    // are typed.
    value = std::min(value * 10 + (c.unicode() - u'0'), kAmountCap);
  }
  return negative ? -value : value;
}

bool IsLeap(qint64 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12; it indexes the table unchecked.
qint64 DaysInMonth(qint64 year, qint64 month) {
  static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeap(year)) return 29;
  return kLengths[month - 1];
}

QString DayName(const QDate& date) {
  static const char* const kNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return QString::fromLatin1(kNames[SundayFirst(date) - 1]);
}

QString FullDate(const QDate& date) {
  // Midnight is taken in UTC, which has no daylight saving change that could skip that hour on
  // some date.
  return DatePattern::Format(QDateTime(date, QTime(0, 0), QTimeZone::utc()), QStringLiteral("EEEE, MMMM d, yyyy"));
}

// Counts Monday to Friday among `days` days beginning with `start` itself; `days` must not be
// negative. Each full week adds 5, and only the remainder is walked. From a Friday over 10 days:
// one week gives 5, then Friday counts while Saturday and Sunday do not, so the result is 6.
qint64 CountWeekdays(const QDate& start, qint64 days) {
  qint64 count = days / 7 * 5;
  const int first = SundayFirst(start) - 1;
  for (qint64 i = 0; i < days % 7; ++i) {
    const qint64 w = (first + i) % 7;
    if (w != 0 && w != 6) ++count;
  }
  return count;
}

QString RelativeText(qint64 days) {
  if (days == 0) return QStringLiteral("Today");
  if (days == 1) return QStringLiteral("Tomorrow");
  if (days == -1) return QStringLiteral("Yesterday");
  if (days >= 2) return QStringLiteral("In ") + Grouped(days) + QStringLiteral(" days");
  return Grouped(-days) + QStringLiteral(" days ago");
}

// 2440588 is Qt's Julian day for 1 January 1970, so that date gives 0 and earlier ones are
// negative.
qint64 UnixTime(const QDate& date) { return (date.toJulianDay() - 2440588) * 86400; }

// Counts whole months first, then the days left after them; `start` must not be later than `end`.
// From 31 January to 1 March 2023 the month difference is 2, cut to 1 because day 1 comes before
// day 31. One month on, addMonths lands on 28 February, the last day there is, and one day
// remains: 1 month, 1 day.
Interval Between(const QDate& start, const QDate& end) {
  qint64 months = (end.year() - start.year()) * 12LL + (end.month() - start.month());
  if (end.day() < start.day()) --months;
  // Qt's year numbering skips 0, so whole years are counted by month.
  QDate anchor = start.addMonths(static_cast<int>(months));
  if (anchor > end) anchor = start.addMonths(static_cast<int>(--months));
  return {months / 12, months % 12, anchor.daysTo(end)};
}

QString IntervalText(const Interval& interval) {
  QStringList parts;
  if (interval.years > 0) parts << Plural(interval.years, "year");
  if (interval.months > 0) parts << Plural(interval.months, "month");
  if (interval.days > 0) parts << Plural(interval.days, "day");
  return parts.isEmpty() ? QStringLiteral("0 days") : parts.join(QStringLiteral(", "));
}

// Pads label and colon to 24 characters so that the values line up in a monospaced font;
// "Difference:" has 11 and gets 13 spaces.
void Add(QStringList& lines, const QString& label, const QString& value) {
  QString text = label + QLatin1Char(':');
  if (text.size() < 24) text += QString(24 - text.size(), QLatin1Char(' '));
  lines << text + value;
}

void DifferenceLines(QDate start, QDate end, bool includeEnd, QStringList& lines) {
  const bool swapped = end < start;
  // Both dates are copies, so the swap does not reach the caller. Everything below relies on start
  // coming first.
  if (swapped) std::swap(start, end);
  // The counts run up to `stop` without including it, so including the end means moving `stop` one
  // day on. From 1 to 31 January with the end included, `stop` is 1 February and the result is 1
  // month, 31 days in total. The "To" line still shows the real end.
  const QDate stop = includeEnd ? end.addDays(1) : end;
  const qint64 days = start.daysTo(stop);
  const qint64 weekdays = CountWeekdays(start, days);
  lines << QStringLiteral("From  ") + FullDate(start);
  lines << QStringLiteral("To    ") + FullDate(end) + (includeEnd ? QStringLiteral("  (included)") : QString());
  if (swapped) lines << QStringLiteral("      The dates were swapped so the start comes first.");
  lines << QString();
  Add(lines, QStringLiteral("Difference"), IntervalText(Between(start, stop)));
  Add(lines, QStringLiteral("Total days"), Grouped(days));
  Add(lines, QStringLiteral("Weeks and days"),
      QString::number(days / 7) + (days / 7 == 1 ? QStringLiteral(" week, ") : QStringLiteral(" weeks, ")) +
          QString::number(days % 7) + (days % 7 == 1 ? QStringLiteral(" day") : QStringLiteral(" days")));
  Add(lines, QStringLiteral("Weekdays (Mon-Fri)"), Grouped(weekdays));
  Add(lines, QStringLiteral("Weekend days"), Grouped(days - weekdays));
  Add(lines, QStringLiteral("Hours"), Grouped(days * 24));
}

bool AddLines(const QDate& start, qint64 amount, Unit unit, QStringList& lines) {
  // Both tables are indexed by the value of Unit, so their order must follow that of its
  // enumerators.
  static const qint64 kReach[5] = {3000000, 430000, 100000, 8000, 100000};
  static const char* const kWords[5] = {"days", "weeks", "months", "years", "business days"};
  const int index = static_cast<int>(unit);
  const qint64 magnitude = amount < 0 ? -amount : amount;
  // Refusing large amounts up front bounds the day by day loop for business days and keeps the
  // month counts within int: 8,000 years are 96,000 months.
  if (index >= 0 && index < 5 && magnitude > kReach[index]) return false;
  QDate result = start;
  switch (unit) {
    case Unit::Days:
      result = start.addDays(amount);
      break;
    case Unit::Weeks:
      result = start.addDays(amount * 7);
      break;
    case Unit::Months:
      result = start.addMonths(static_cast<int>(amount));
      break;
    case Unit::Years:
      // A 29 February moves to 28 February in a common year, whichever way.
      result = start.addMonths(static_cast<int>(amount * 12));
      break;
    case Unit::BusinessDays: {
      // Steps one day at a time and counts only the weekdays it lands on; the start day itself is
      // not counted. Friday plus 1 passes Saturday and Sunday and ends on Monday. An amount of 0
      // leaves the start as it is, even on a weekend.
      const int step = amount >= 0 ? 1 : -1;
      for (qint64 remaining = magnitude; remaining > 0;) {
        result = result.addDays(step);
        const int day = SundayFirst(result);
        if (day != 1 && day != 7) --remaining;
      }
      break;
    }
  }
  // Qt has no year 0 and the calculator no year past 9999.
  if (!InRange(result)) return false;
  lines << QStringLiteral("Start date:  ") + FullDate(start);
  lines << (amount >= 0 ? QStringLiteral("Add ") : QStringLiteral("Subtract ")) + QString::number(magnitude) +
               QLatin1Char(' ') + QLatin1String(kWords[index]);
  lines << QString();
  lines << QStringLiteral("Result:      ") + FullDate(result);
  lines << QString();
  Add(lines, QStringLiteral("Calendar days apart"), QString::number(qAbs(start.daysTo(result))));
  Add(lines, QStringLiteral("Day of year"), QString::number(result.dayOfYear()));
  Add(lines, QStringLiteral("Week of year"), QString::number(CalendarWeeks::WeekOfYear(result)));
  return true;
}

void AboutLines(const QDate& date, const QDate& today, QStringList& lines) {
  const qint64 unix = UnixTime(date);
  lines << FullDate(date) << QString();
  Add(lines, QStringLiteral("Day of week"), DayName(date));
  Add(lines, QStringLiteral("Day of year"),
      QString::number(date.dayOfYear()) + QStringLiteral(" of ") + QString::number(IsLeap(date.year()) ? 366 : 365));
  Add(lines, QStringLiteral("Week of year"), QString::number(CalendarWeeks::WeekOfYear(date)));
  // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
  Add(lines, QStringLiteral("Quarter"), QStringLiteral("Q") + QString::number((date.month() - 1) / 3 + 1));
  Add(lines, QStringLiteral("Days in month"), QString::number(DaysInMonth(date.year(), date.month())));
  Add(lines, QStringLiteral("Leap year"), IsLeap(date.year()) ? QStringLiteral("Yes") : QStringLiteral("No"));
  // Counted from today to the date, so a later date is positive and reads as "In ... days".
  Add(lines, QStringLiteral("Compared with today"), RelativeText(today.daysTo(date)));
  Add(lines, QStringLiteral("Unix time (00:00 UTC)"), NumberFormat::Format(unix, QStringLiteral("0")));
  // Astronomical Julian days begin at noon, so midnight falls on a half: 1 January 1970 shows
  // 2440587.5. Halves are exact in a double.
  Add(lines, QStringLiteral("Julian day number"),
      NumberFormat::Format(static_cast<double>(unix) / 86400.0 + 2440587.5, QStringLiteral("0.0")));
}

}  // namespace DateCalculation
