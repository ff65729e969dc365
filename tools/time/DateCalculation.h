#pragma once

#include "tools/time/TimeSource.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The Date Calculator's calendar: typed dates, differences, moving a date by
// an amount, and facts about a date. Dates are calendar dates (Gregorian for
// every year, 1 to 9999), reckoned at 00:00 UTC, so any two are a whole
// number of 86,400-second days apart whatever the daylight-saving rules.
namespace DateCalculation {

enum class Unit { Days = 0, Weeks = 1, Months = 2, Years = 3, BusinessDays = 4 };

inline const QString kFirstDateError = QStringLiteral("Enter the first date like 2026-10-19, or click Today.");
inline const QString kEndDateError = QStringLiteral("Enter the end date like 2026-12-25, or click Today.");
inline const QString kTooFar = QStringLiteral("That is too far away to calculate.");

// Today's date on the computer's clock, in its own zone.
QDate TodayUtc(const TimeSource& time);

// "today" in any case, year-month-day with "-" or "/" (years 1 to 9999), or
// a date Qt's own text formats read; `date` is written only on success.
bool ParseDate(const QString& text, const TimeSource& time, QDate& date);
// The amount field: optional "-" or "+" and digits; any other text is 0. A
// number beyond every unit's reach comes back as a magnitude of 10,000,000
// with its sign, which the reach check refuses, so nothing overflows.
qint64 ReadAmount(const QString& text);

bool IsLeap(qint64 year);
qint64 DaysInMonth(qint64 year, qint64 month);
// "Sunday" to "Saturday", whatever the locale.
QString DayName(const QDate& date);
// "Thursday, January 1, 2026".
QString FullDate(const QDate& date);
// Monday-to-Friday days among `days` consecutive days from `start`.
qint64 CountWeekdays(const QDate& start, qint64 days);
// "Today", "Tomorrow", "Yesterday", "In 1,000 days", "3 days ago".
QString RelativeText(qint64 days);
// Seconds since 1970 of the date's 00:00 UTC.
qint64 UnixTime(const QDate& date);

// The calendar difference from `start` to `end` (not before it).
struct Interval {
  qint64 years = 0;
  qint64 months = 0;
  qint64 days = 0;
};
Interval Between(const QDate& start, const QDate& end);
// "2 months, 6 days"; "0 days" for none.
QString IntervalText(const Interval& interval);

// label + ":" padded with blanks to 24 characters, then the value.
void Add(QStringList& lines, const QString& label, const QString& value);

void DifferenceLines(QDate start, QDate end, bool includeEnd, QStringList& lines);
// False (nothing appended) when the amount is beyond the unit's reach or
// the result falls outside the years 1 to 9999.
bool AddLines(const QDate& start, qint64 amount, Unit unit, QStringList& lines);
void AboutLines(const QDate& date, const QDate& today, QStringList& lines);

}  // namespace DateCalculation
