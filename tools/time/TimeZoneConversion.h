#pragma once

#include "tools/time/TimeSource.h"

#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QtGlobal>

// The Time Zone Converter's reading of a local time in a source zone and its
// table of that instant in a list of zones.
namespace TimeZoneConversion {

inline const QString kDefaultList = QStringLiteral(
    "local;America/Los_Angeles;America/New_York;Europe/London;Europe/Paris;Asia/Kolkata;Asia/Tokyo;Australia/Sydney");
inline const QString kUnknownZone = QStringLiteral("This computer does not know that time zone.");
inline const QString kUnreadable = QStringLiteral("Enter a time like 2026-10-19 14:30, or click Now.");
inline const QString kTooFar = QStringLiteral("That date is too far away. Use a year from 1 to 9998.");
inline constexpr double kEarliest = -62000000000.0;
inline constexpr double kLatest = 253402000000.0;

// Reads "2026-10-19 14:30[:15] [am|pm]" (or "T" between, "/" for "-", a
// date alone, empty or "now") as local time in `zone`; `seconds` is written
// only on success. A time in a daylight-saving gap or a repeated hour is
// read at the zone's standard time, as Qt reads it, in every year: in most
// zones a skipped time moves on by the gap and a repeated one takes its
// later instant.
bool ParseTime(const QString& text, const QTimeZone& zone, double now, double& seconds);

// "same time", "+5 h 30 m", "-8 h".
QString DifferenceText(qint64 seconds);
// "Working hours" 9-16, "Early or late" 7, 8 and 17-21, else "Night".
QString HoursText(qint64 hour);

// One row of the table.
struct Row {
  QString identifier;
  QStringList cells;  // zone, time, date, offset, difference, hours
};

struct Outcome {
  bool isError = false;
  QString status;
  QList<Row> rows;  // only when there is no error
};

// Converts `text`, read in the zone of `source`, into every zone of `zones`.
Outcome Convert(const QString& text, const QString& source, const QStringList& zones, bool hour24,
                const TimeSource& time);

// The present in the source zone (or the computer's zone when the source is
// unknown), as "yyyy-MM-dd HH:mm".
QString NowText(const QString& source, const TimeSource& time);

// Non-empty pieces of a stored list.
QStringList SplitList(const QString& stored);

}  // namespace TimeZoneConversion
