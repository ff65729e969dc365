#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// A time zone's rule for every year, as a POSIX TZ text writes it:
// "EST5EDT,M3.2.0,M11.1.0" (standard time five hours west of UTC, daylight
// time from the second Sunday of March to the first Sunday of November,
// both at 02:00 local time), "AEST-10AEDT,M10.1.0,M4.1.0/3", "JST-9",
// "<+0545>-5:45". Zone files end with one, which holds after the last
// change they write down.
class PosixZoneRule {
 public:
  // Nothing for a text that is no rule, or has anything after one.
  static std::optional<PosixZoneRule> Parse(QByteArrayView text);

  struct State {
    qint64 offset = 0;  // seconds east of UTC
    bool daylight = false;
    QByteArray abbreviation;
  };
  // The state at `instant`, whole seconds since 1970 in UTC.
  State At(qint64 instant) const;
  // The first instant after `instant` at which the state changes; nothing
  // for a rule without daylight time.
  std::optional<qint64> NextChange(qint64 instant) const;

 private:
  // A day of a year and the local time of day the change happens at.
  struct Change {
    enum class Kind { JulianNoLeap, ZeroBased, MonthWeekDay } kind = Kind::MonthWeekDay;
    int day = 0;  // Jn's n, n's n, or Mm.w.d's d (0 = Sunday)
    int month = 0;
    int week = 0;  // 1 to 5, 5 being the last such weekday of the month
    qint64 time = 7200;
  };
  struct Event {
    qint64 instant = 0;
    bool toDaylight = false;
  };

  // Both changes of the years around `instant`, in time order.
  int Events(qint64 instant, Event (&events)[10]) const;
  qint64 Instant(qint64 year, const Change& change, qint64 offsetBefore) const;
  static std::optional<Change> ParseChange(QByteArrayView& text);

  QByteArray mStandardName;
  QByteArray mDaylightName;
  qint64 mStandardOffset = 0;
  qint64 mDaylightOffset = 0;
  bool mHasDaylight = false;
  Change mStart;
  Change mEnd;
};
