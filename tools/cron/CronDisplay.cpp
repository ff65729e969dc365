/*
 * Turns parsed cron fields and run times into the short English texts shown beside them.
 * FieldMeaning reads a CronField and joins its plain values and its Quartz day forms, while
 * FormatWhen and FromNow each word one run, as a date and as a distance. The functions keep no
 * state, and names come from fixed English tables, so the system's language does not change them.
 */
#include "tools/cron/CronDisplay.h"

#include "base/NumberFormat.h"
#include "tools/cron/CronDescriber.h"
#include "tools/cron/CronField.h"

#include <QStringList>

#include <cmath>

namespace CronDisplay {

namespace {

// Indexed from 0 = Sunday, the same order as the day-of-week field's values.
const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The index is not checked, so callers must pass 0 to 6.
QString Weekday(qint64 index) { return QString::fromLatin1(kWeekdays[index]); }

// Longest list of values written out before it is cut with "...".
constexpr int kMostValues = 16;

// The words carry their own leading space, because nothing is put between number and word.
QString Plural(qint64 count, const char* one, const char* many) {
  return QString::number(count) + QString::fromLatin1(count == 1 ? one : many);
}

}  // namespace

QString Pad2(qint64 n) { return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n); }

// "?" is answered first, then a full field. IsAll is false when a day form is present, so such a
// field always reaches the parts below.
QString FieldMeaning(const CronField& field, Kind kind) {
  if (field.Any) return QStringLiteral("no specific value");
  if (field.IsAll()) {
    return QStringLiteral("every value (") + QString::number(field.Minimum) + QStringLiteral(" to ") +
           QString::number(field.Maximum) + QStringLiteral(")");
  }
  QStringList parts;
  if (field.Count() > 0) {
    const QStringList monthNames = CronDescriber::MonthNames();
    QStringList values;
    for (const qint64 v : field.List()) {
      // Tested before adding, so exactly 16 values appear in full and only a 17th brings the dots.
      if (values.size() == kMostValues) {
        values << QStringLiteral("...");
        break;
      }
      if (kind == Kind::Month) {
        // Month values start at 1 and the name list at 0.
        values << monthNames[v - 1].left(3);
      } else if (kind == Kind::Weekday) {
        values << Weekday(v);
      } else {
        values << QString::number(v);
      }
    }
    parts << values.join(QStringLiteral(", "));
  }
  if (field.LastDay) parts << QStringLiteral("last day");
  if (field.LastWeekday) parts << QStringLiteral("last weekday");
  if (field.LastOffset >= 0) parts << QString::number(field.LastOffset) + QStringLiteral(" before the last day");
  for (const qint64 n : field.NearestWeekdays) {
    parts << QStringLiteral("weekday nearest the ") + QString::number(n) + QStringLiteral("th");
  }
  for (const qint64 d : field.LastDays) parts << QStringLiteral("last ") + Weekday(d);
  // The weekday and its occurrence are packed in one number: 53 gives 53 / 10 = 5 and 53 % 10 = 3,
  // written "#3 Fri".
  for (const qint64 x : field.NthDays) {
    parts << QStringLiteral("#") + QString::number(x % 10) + QStringLiteral(" ") + Weekday(x / 10);
  }
  return parts.join(QStringLiteral(";  "));
}

QString FormatWhen(const QDateTime& time, bool showSeconds) {
  const QDate date = time.date();
  const QTime clock = time.time();
  // Qt counts Monday = 1 to Sunday = 7.
  QString text = Weekday(date.dayOfWeek() % 7) + QStringLiteral(" ") + QString::fromLatin1(kMonths[date.month() - 1]) +
                 QStringLiteral(" ") + QString::number(date.day()) + QStringLiteral(", ") +
                 QString::number(date.year()) + QStringLiteral("   ") + Pad2(clock.hour()) + QStringLiteral(":") +
                 Pad2(clock.minute());
  if (showSeconds) text += QStringLiteral(":") + Pad2(clock.second());
  return text;
}

QString FromNow(double seconds) {
  const double rounded = std::round(seconds);
  // Written as a negated test so that NaN, like a past time, also gives "now".
  if (!(rounded >= 1)) return QStringLiteral("now");
  const qint64 s = static_cast<qint64>(rounded);
  if (s < 60) return QStringLiteral("in ") + Plural(s, " second", " seconds");
  // Whole units are cut, not rounded: 119 seconds reads "in 1 minute", and 5400 seconds becomes 90
  // minutes, then "in 1 h 30 min".
  const qint64 m = s / 60;
  if (m < 60) return QStringLiteral("in ") + Plural(m, " minute", " minutes");
  const qint64 h = m / 60;
  if (h < 24) {
    QString text = QStringLiteral("in ") + QString::number(h) + QStringLiteral(" h");
    if (m % 60 > 0) text += QStringLiteral(" ") + QString::number(m % 60) + QStringLiteral(" min");
    return text;
  }
  const qint64 d = h / 24;
  // From 60 days on, the leftover hours are dropped and the day count is grouped.
  if (d < 60) {
    QString text = QStringLiteral("in ") + Plural(d, " day", " days");
    if (h % 24 > 0) text += QStringLiteral(" ") + QString::number(h % 24) + QStringLiteral(" h");
    return text;
  }
  return QStringLiteral("in ") + NumberFormat::Format(d, QStringLiteral("#,0")) + QStringLiteral(" days");
}

}  // namespace CronDisplay
