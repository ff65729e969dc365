#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

class CronField;

// The texts of the cron parser's two tables: a field's plain reading and a
// run's date and distance from now. Always English, whatever the system's
// language; only the grouping of very long distances follows the locale.
namespace CronDisplay {

// How plain values of a field are written.
enum class Kind : qint64 { Number = 0, Month = 4, Weekday = 5 };

// "every value (0 to 59)", "Mon, Tue, Wed", "1, 15;  last day", ...
QString FieldMeaning(const CronField& field, Kind kind);
// "Mon Jan 6, 2025   09:05", with ":00" seconds when asked, read in the
// value's own zone.
QString FormatWhen(const QDateTime& time, bool showSeconds);
// "now", "in 45 seconds", "in 1 h 30 min", "in 2 days 3 h", "in 1,000 days".
QString FromNow(double seconds);
QString Pad2(qint64 n);

}  // namespace CronDisplay
