// The calendar side of CronSchedule: which dates pass the day and year
// fields, and the forward walk over local calendar fields that finds the
// next runs.
#include "tools/cron/CronSchedule.h"

#include "base/ZoneTimes.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace {

bool Has(const CronField& field, qint64 value) {
  return value >= 0 && value < static_cast<qint64>(field.Values.size()) && field.Values[static_cast<size_t>(value)];
}

}  // namespace

qint64 CronSchedule::WeekdayOf(qint64 year, qint64 month, qint64 day) {
  static const qint64 offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) year -= 1;
  const qint64 index = month >= 1 && month <= 12 ? month - 1 : 0;
  const qint64 sum = year + year / 4 - year / 100 + year / 400 + offsets[index] + day;
  return ((sum % 7) + 7) % 7;
}

qint64 CronSchedule::DaysInMonth(qint64 year, qint64 month) {
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  if (month == 2) return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
  return 31;
}

qint64 CronSchedule::LastWeekdayOfMonth(qint64 year, qint64 month) {
  const qint64 last = DaysInMonth(year, month);
  const qint64 weekday = WeekdayOf(year, month, last);
  if (weekday == 6) return last - 1;
  if (weekday == 0) return last - 2;
  return last;
}

qint64 CronSchedule::NearestWeekday(qint64 year, qint64 month, qint64 n) {
  const qint64 last = DaysInMonth(year, month);
  if (n > last) return 0;
  const qint64 weekday = WeekdayOf(year, month, n);
  if (weekday >= 1 && weekday <= 5) return n;
  // The nearest working day never leaves the month: a Saturday the 1st
  // moves on to Monday the 3rd, a Sunday on the last day back to Friday.
  if (weekday == 6) return n == 1 ? 3 : n - 1;
  return n == last ? n - 2 : n + 1;
}

bool CronSchedule::DayMatches(qint64 year, qint64 month, qint64 day) const {
  const qint64 weekday = WeekdayOf(year, month, day);
  if (Quartz) return QuartzDomMatches(year, month, day) && QuartzDowMatches(year, month, day, weekday);
  const bool domHit = Has(*Dom, day);
  const bool dowHit = Has(*Dow, weekday);
  // Classic cron: two restricted day fields widen each other.
  if (Dom->Star || Dow->Star) return domHit && dowHit;
  return domHit || dowHit;
}

bool CronSchedule::QuartzDomMatches(qint64 year, qint64 month, qint64 day) const {
  const CronField& dom = *Dom;
  if (dom.Any) return true;
  if (Has(dom, day)) return true;
  const qint64 last = DaysInMonth(year, month);
  if (dom.LastDay && day == last) return true;
  if (dom.LastOffset >= 0 && day == last - dom.LastOffset) return true;
  if (dom.LastWeekday && day == LastWeekdayOfMonth(year, month)) return true;
  for (const qint64 n : dom.NearestWeekdays) {
    if (day == NearestWeekday(year, month, n)) return true;
  }
  return false;
}

bool CronSchedule::QuartzDowMatches(qint64 year, qint64 month, qint64 day, qint64 weekday) const {
  const CronField& dow = *Dow;
  if (dow.Any) return true;
  if (Has(dow, weekday)) return true;
  const qint64 last = DaysInMonth(year, month);
  for (const qint64 w : dow.LastDays) {
    if (weekday == w && day + 7 > last) return true;
  }
  for (const qint64 v : dow.NthDays) {
    if (weekday == v / 10 && (day - 1) / 7 + 1 == v % 10) return true;
  }
  return false;
}

bool CronSchedule::YearMatches(qint64 year) const {
  if (!Year) return true;
  if (year < 1970 || year > 2099) return false;
  return Has(*Year, year);
}

void CronSchedule::Normalize(qint64& year, qint64& month, qint64& day, qint64& hour, qint64& minute, qint64& second) {
  while (second >= 60) {
    second -= 60;
    minute += 1;
  }
  while (minute >= 60) {
    minute -= 60;
    hour += 1;
  }
  while (hour >= 24) {
    hour -= 24;
    day += 1;
  }
  while (month > 12) {
    month -= 12;
    year += 1;
  }
  while (day > DaysInMonth(year, month)) {
    day -= DaysInMonth(year, month);
    month += 1;
    while (month > 12) {
      month -= 12;
      year += 1;
    }
  }
}

bool CronSchedule::FindNext(qint64& year, qint64& month, qint64& day, qint64& hour, qint64& minute, qint64& second,
                            qint64 maxYear) const {
  qint64 steps = 0;
  for (;;) {
    if (year > maxYear) return false;
    if (++steps > kStepLimit) return false;
    Normalize(year, month, day, hour, minute, second);
    if (year > maxYear) return false;
    // The largest field that fails moves on and the smaller ones restart,
    // so one step passes a whole year, month, day, hour or minute.
    if (!YearMatches(year)) {
      year += 1;
      month = 1;
      day = 1;
      hour = 0;
      minute = 0;
      second = 0;
    } else if (!Has(*Mon, month)) {
      month += 1;
      day = 1;
      hour = 0;
      minute = 0;
      second = 0;
    } else if (!DayMatches(year, month, day)) {
      day += 1;
      hour = 0;
      minute = 0;
      second = 0;
    } else if (!Has(*Hour, hour)) {
      hour += 1;
      minute = 0;
      second = 0;
    } else if (!Has(*Minute, minute)) {
      minute += 1;
      second = 0;
    } else if (Has(*Second, second)) {
      return true;
    } else {
      second += 1;
    }
  }
}

QList<QDateTime> CronSchedule::NextRuns(qint64 count, const QTimeZone& zone, double now) const {
  QList<QDateTime> runs;
  if (IsReboot || !Valid || count <= 0) return runs;
  const QDateTime present = ZoneTimes::WallClock(zone, static_cast<qint64>(std::floor(now)));
  qint64 year = present.date().year();
  qint64 month = present.date().month();
  qint64 day = present.date().day();
  qint64 hour = present.time().hour();
  qint64 minute = present.time().minute();
  qint64 second = present.time().second();
  if (Quartz) {
    second += 1;
  } else {
    second = 0;
    minute += 1;
  }
  const qint64 maxYear = year + kYearsAhead;
  while (runs.size() < count) {
    if (!FindNext(year, month, day, hour, minute, second, maxYear)) break;
    const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    const QTime time(static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second));
    // A local time inside a daylight-saving gap does not exist: no run. Of
    // one the clocks pass twice, the standard-time instant is taken.
    const ZoneTimes::Local local = ZoneTimes::FromLocal(zone, date, time);
    if (date.isValid() && local.kind != ZoneTimes::Local::Kind::Skipped) {
      QDateTime run = QDateTime::fromSecsSinceEpoch(local.instant, zone);
      // Past the zone data's years Qt may read the instant with another
      // offset than the zone's rule; the run then carries the right one.
      if (run.date() != date || run.time() != time) run = ZoneTimes::WallClock(zone, local.instant);
      runs.append(run);
    }
    if (Quartz) {
      second += 1;
    } else {
      minute += 1;
    }
  }
  return runs;
}

QList<QDateTime> CronSchedule::NextRuns(qint64 count, const QTimeZone& zone) const {
  return NextRuns(count, zone, static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}
