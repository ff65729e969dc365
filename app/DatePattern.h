#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates written with Unicode date-format patterns ("EEE, MMM d", "h:mm a",
// "EEEE, MMMM d, yyyy", "yyyy-MM-dd HH:mm"), which differ from Qt's own
// pattern letters (Qt's "h" is a 24-hour field unless "AP" follows, and it
// has no "E" or "a"). Letters understood:
//   y  year (yy: last two digits; y, yyy, yyyy...: at least that many digits)
//   M  month: M, MM numbers; MMM short name; MMMM full name
//   d  day of the month: d, dd
//   E  weekday: E, EE, EEE short name; EEEE full name
//   H  hour 0-23, h hour 1-12: one or two letters (two pad with a zero)
//   m  minute, s second: one or two letters
//   a  the locale's AM or PM text
// Text in single quotes is copied ('' writes one quote); every other
// character is copied as it stands. Names come from `locale`.
namespace DatePattern {

QString Format(const QDateTime& moment, const QString& pattern, const QLocale& locale = QLocale());

}  // namespace DatePattern
