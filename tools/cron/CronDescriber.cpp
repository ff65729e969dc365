/*
 * Turns a parsed cron schedule into one English sentence. Describe joins a time phrase with the
 * day, month and year phrases, and those three come back empty when they have nothing to restrict,
 * which drops them from the sentence. The helpers test a field's values for known shapes, such as
 * an even step or an unbroken run, before falling back to a plain list; the first match decides
 * the wording, so the order of the tests matters. No state is kept between calls; the one side
 * channel is TimePhrase's repeating flag, which Describe needs for its closing "every day".
 */
#include "tools/cron/CronDescriber.h"

#include "tools/cron/CronField.h"
#include "tools/cron/CronSchedule.h"

namespace CronDescriber {

namespace {

QString Decimal(qint64 value) { return QString::number(value); }

QStringList Decimals(const std::vector<qint64>& values) {
  QStringList texts;
  for (const qint64 v : values) texts << Decimal(v);
  return texts;
}

// Values is indexed by the value itself, not by its distance from Minimum.
bool SelectsValue(const CronField& field, qint64 value) { return field.Values[static_cast<size_t>(value)]; }

}  // namespace

QString Pad2(qint64 n) { return n < 10 ? QStringLiteral("0") + Decimal(n) : Decimal(n); }

// The unit is passed in the singular and always gets an "s", so the wording suits an n of 2 or
// more.
QString EveryN(qint64 n, const QString& unit) {
  return QStringLiteral("every ") + Decimal(n) + QStringLiteral(" ") + unit + QStringLiteral("s");
}

// Puts commas between all items but the last: 1, 5, 9 gives "1, 5 and 9", and two items give "1
// and 5".
QString AndList(const QStringList& items) {
  if (items.isEmpty()) return QString();
  if (items.size() == 1) return items.first();
  return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// Expects ascending values. A pair of neighbours is deliberately not a run, so callers list it as
// "x and y"; HourSpan adds the pair case for itself.
bool Contiguous(const std::vector<qint64>& values) {
  if (values.size() < 3) return false;
  for (size_t i = 1; i < values.size(); ++i) {
    if (values[i] != values[i - 1] + 1) return false;
  }
  return true;
}

// Serves minutes and seconds alike. A step of 15 from 5 gives "every 15 minutes, starting at
// minute 5"; 9, 10, 11 gives "every minute from 9 through 11"; 5 and 12 gives "at minutes 5 and
// 12".
QString MinuteListPhrase(const CronField& field, const QString& unit) {
  const std::vector<qint64> list = field.List();
  qint64 start = 0;
  qint64 step = 0;
  if (field.Steps(start, step)) {
    QString phrase = EveryN(step, unit);
    if (start > field.Minimum) phrase += QStringLiteral(", starting at ") + unit + QStringLiteral(" ") + Decimal(start);
    return phrase;
  }
  if (Contiguous(list)) {
    return QStringLiteral("every ") + unit + QStringLiteral(" from ") + Decimal(list.front()) +
           QStringLiteral(" through ") + Decimal(list.back());
  }
  if (list.size() == 1) return QStringLiteral("at ") + unit + QStringLiteral(" ") + Decimal(list.front());
  return QStringLiteral("at ") + unit + QStringLiteral("s ") + AndList(Decimals(list));
}

// Words the hours as stretches of time rather than clock times, for schedules that fire at several
// minutes within them. That is why a span ends at minute 59 of its last hour: 9 and 10 give "from
// 09:00 through 10:59".
QString HourSpan(const CronField& field) {
  const std::vector<qint64> list = field.List();
  if (list.size() == 1) {
    return QStringLiteral("from ") + Pad2(list.front()) + QStringLiteral(":00 through ") + Pad2(list.front()) +
           QStringLiteral(":59");
  }
  if (Contiguous(list) || (list.size() == 2 && list[1] == list[0] + 1)) {
    return QStringLiteral("from ") + Pad2(list.front()) + QStringLiteral(":00 through ") + Pad2(list.back()) +
           QStringLiteral(":59");
  }
  qint64 start = 0;
  qint64 step = 0;
  if (field.Steps(start, step)) {
    QString phrase = EveryN(step, QStringLiteral("hour"));
    if (start > 0) phrase += QStringLiteral(", starting at ") + Pad2(start) + QStringLiteral(":00");
    return phrase;
  }
  // Scattered hours each get their own slot: 1 and 5 give "during 01:00-01:59 and 05:00-05:59".
  QStringList spans;
  for (const qint64 h : list) spans << Pad2(h) + QStringLiteral(":00-") + Pad2(h) + QStringLiteral(":59");
  return QStringLiteral("during ") + AndList(spans);
}

QString SecondsPhrase(const CronSchedule& schedule) {
  if (!schedule.Quartz) return QString();
  const CronField& second = *schedule.Second;
  // Firing only at second 0 is what a schedule without a seconds field does too, so it goes
  // unmentioned.
  if (second.Count() == 1 && SelectsValue(second, 0)) return QString();
  if (second.IsAll()) return QStringLiteral("every second");
  return MinuteListPhrase(second, QStringLiteral("second"));
}

// Sets repeating to true when the phrase already conveys firing all through the hours it covers,
// and to false when it names one minute in chosen hours. The branches go from the least restricted
// hour and minute fields to the most, and later ones rely on the earlier ones having failed.
QString TimePhrase(const CronSchedule& schedule, bool& repeating) {
  const CronField& m = *schedule.Minute;
  const CronField& h = *schedule.Hour;
  const QString s = SecondsPhrase(schedule);
  const std::vector<qint64> minutes = m.List();
  const std::vector<qint64> hours = h.List();
  repeating = false;

  // One second, one minute and one hour merge into a single clock time, such as "at 10:15:30".
  // Second 0 leaves s empty and so falls through to the "at 10:15" form below.
  if (schedule.Quartz && !s.isEmpty() && schedule.Second->Count() == 1 && m.Count() == 1 && h.Count() == 1) {
    return QStringLiteral("at ") + Pad2(hours.front()) + QStringLiteral(":") + Pad2(minutes.front()) +
           QStringLiteral(":") + Pad2(schedule.Second->List().front());
  }
  if (h.IsAll() && m.IsAll()) {
    repeating = true;
    return s.isEmpty() ? QStringLiteral("every minute") : s;
  }

  QString phrase;
  qint64 start = 0;
  qint64 step = 0;
  if (h.IsAll()) {
    repeating = true;
    if (minutes.size() == 1) {
      phrase = minutes.front() == 0
                   ? QStringLiteral("every hour, on the hour")
                   : QStringLiteral("at minute ") + Decimal(minutes.front()) + QStringLiteral(" of every hour");
    } else {
      phrase = MinuteListPhrase(m, QStringLiteral("minute"));
      // A stepped phrase such as "every 15 minutes" stands alone, while "at minutes 5 and 12"
      // needs to be tied to the hour. Only the result of Steps counts here; start and step are not
      // read.
      if (!m.Steps(start, step)) phrase += QStringLiteral(" past every hour");
    }
  } else if (m.IsAll()) {
    repeating = true;
    phrase = QStringLiteral("every minute ") + HourSpan(h);
  } else if (minutes.size() == 1 && hours.size() <= 8 && !Contiguous(hours)) {
    // Up to eight hours are written out as clock times: minute 30 with hours 9 and 17 gives "at
    // 09:30 and 17:30". Two neighbouring hours come here as well, because Contiguous rejects
    // pairs.
    QStringList times;
    for (const qint64 hour : hours) times << Pad2(hour) + QStringLiteral(":") + Pad2(minutes.front());
    phrase = QStringLiteral("at ") + AndList(times);
  } else if (minutes.size() == 1) {
    // What remains is a run of three or more hours, or more than eight hours. Minute 15 with hours
    // 9 to 17, taken as a run, gives "at minute 15, every hour from 09:00 through 17:59".
    const QString at = QStringLiteral("at minute ") + Decimal(minutes.front()) + QStringLiteral(", ");
    if (h.Steps(start, step)) {
      phrase = at + EveryN(step, QStringLiteral("hour"));
      if (start > 0) phrase += QStringLiteral(", starting at ") + Pad2(start) + QStringLiteral(":00");
    } else if (Contiguous(hours)) {
      phrase = at + QStringLiteral("every hour from ") + Pad2(hours.front()) + QStringLiteral(":00 through ") +
               Pad2(hours.back()) + QStringLiteral(":59");
    } else {
      // Many scattered hours: name each hour's slot, as HourSpan does.
      phrase = at + HourSpan(h);
    }
  } else {
    repeating = true;
    phrase = MinuteListPhrase(m, QStringLiteral("minute")) + QStringLiteral(", ") + HourSpan(h);
  }
  return s.isEmpty() ? phrase : s + QStringLiteral(", ") + phrase;
}

// Indexed directly by weekday value with Sunday as 0, so values must already be 0 to 6 in both
// cron dialects; a 7 for Sunday would run past the end.
QStringList DayNames() {
  return {QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
          QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")};
}

// Counted from 0 while month values start at 1, so callers subtract 1.
QStringList MonthNames() {
  return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
          QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
          QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
          QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
}

// Every value outside 1 to 4 reads as "fifth", so callers must pass 1 to 5.
QString OrdinalWord(qint64 n) {
  switch (n) {
    case 1:
      return QStringLiteral("first");
    case 2:
      return QStringLiteral("second");
    case 3:
      return QStringLiteral("third");
    case 4:
      return QStringLiteral("fourth");
    default:
      return QStringLiteral("fifth");
  }
}

// Plain day numbers and the special forms are independent, so each adds its own clause and "and"
// joins them. The result is empty for an Any field, and for one that takes every day and has no
// special form.
QString DomPhrase(const CronField& field) {
  if (field.Any) return QString();
  QStringList clauses;
  if (field.Count() > 0 && !field.IsAll()) {
    const std::vector<qint64> list = field.List();
    qint64 first = 0;
    qint64 step = 0;
    if (field.Steps(first, step)) {
      QString clause = EveryN(step, QStringLiteral("day")) + QStringLiteral(" of the month");
      if (first > 1) clause += QStringLiteral(", starting on day ") + Decimal(first);
      clauses << clause;
    } else if (Contiguous(list)) {
      clauses << QStringLiteral("on days ") + Decimal(list.front()) + QStringLiteral(" through ") +
                     Decimal(list.back());
    } else if (list.size() == 1) {
      clauses << QStringLiteral("on day ") + Decimal(list.front()) + QStringLiteral(" of the month");
    } else {
      clauses << QStringLiteral("on days ") + AndList(Decimals(list)) + QStringLiteral(" of the month");
    }
  }
  if (field.LastDay) clauses << QStringLiteral("on the last day of the month");
  if (field.LastWeekday) clauses << QStringLiteral("on the last weekday of the month");
  // A negative offset means none was given. An offset of 3 reads "on the day 3 days before the end
  // of the month".
  if (field.LastOffset >= 0) {
    clauses << QStringLiteral("on the day ") + Decimal(field.LastOffset) +
                   (field.LastOffset == 1 ? QStringLiteral(" day") : QStringLiteral(" days")) +
                   QStringLiteral(" before the end of the month");
  }
  for (const qint64 n : field.NearestWeekdays) clauses << QStringLiteral("on the weekday nearest day ") + Decimal(n);
  return clauses.join(QStringLiteral(" and "));
}

QString DowPhrase(const CronField& field) {
  if (field.Any) return QString();
  const QStringList names = DayNames();
  QStringList clauses;
  if (field.Count() > 0 && !field.IsAll()) {
    const std::vector<qint64> list = field.List();
    // With ascending, distinct values, the size and the two ends prove the list is exactly 1 to 5.
    // This test must precede Contiguous, which would also accept it and word it as a plain range.
    if (list.size() == 5 && list.front() == 1 && list.back() == 5) {
      clauses << QStringLiteral("on weekdays (Monday through Friday)");
    } else if (list.size() == 2 && list[0] == 0 && list[1] == 6) {
      clauses << QStringLiteral("on weekends (Saturday and Sunday)");
    } else if (Contiguous(list)) {
      clauses << QStringLiteral("on ") + names[list.front()] + QStringLiteral(" through ") + names[list.back()];
    } else {
      QStringList days;
      for (const qint64 v : list) days << names[v];
      clauses << QStringLiteral("on ") + AndList(days);
    }
  }
  for (const qint64 d : field.LastDays)
    clauses << QStringLiteral("on the last ") + names[d] + QStringLiteral(" of the month");
  // Each entry packs weekday times 10 plus occurrence: 23 splits into 2 and 3, "on the third
  // Tuesday of the month".
  for (const qint64 v : field.NthDays) {
    clauses << QStringLiteral("on the ") + OrdinalWord(v % 10) + QStringLiteral(" ") + names[v / 10] +
                   QStringLiteral(" of the month");
  }
  return clauses.join(QStringLiteral(" and "));
}

QString DayPhrase(const CronSchedule& schedule) {
  const CronField& dom = *schedule.Dom;
  const CronField& dow = *schedule.Dow;
  const bool eitherDay = !schedule.Quartz && !dom.Star && !dow.Star;
  // Two restricted standard day fields widen each other; when one of them
  // already takes every day, so does the schedule, whatever the other says.
  if (eitherDay && (dom.IsAll() || dow.IsAll())) return QString();
  // At most one phrase is non-empty when the next test succeeds, so joining them yields that one
  // or nothing. For a standard schedule with day 13 and Friday, the result is "on day 13 of the
  // month, or on Friday (either one is enough)"; in other cases "and" says that both must hold.
  const QString d = DomPhrase(dom);
  const QString w = DowPhrase(dow);
  if (d.isEmpty() || w.isEmpty()) return d + w;
  if (eitherDay) return d + QStringLiteral(", or ") + w + QStringLiteral(" (either one is enough)");
  return d + QStringLiteral(" and ") + w;
}

QString MonthPhrase(const CronSchedule& schedule) {
  const CronField& mon = *schedule.Mon;
  if (mon.IsAll()) return QString();
  const QStringList names = MonthNames();
  const std::vector<qint64> list = mon.List();
  qint64 first = 0;
  qint64 step = 0;
  if (mon.Steps(first, step)) {
    QString phrase = EveryN(step, QStringLiteral("month"));
    if (first > 1) phrase += QStringLiteral(", starting in ") + names[first - 1];
    return phrase;
  }
  // Months 6, 7 and 8 give "from June through August"; only two neighbours are listed by name.
  if (Contiguous(list)) {
    return QStringLiteral("from ") + names[list.front() - 1] + QStringLiteral(" through ") + names[list.back() - 1];
  }
  QStringList months;
  for (const qint64 m : list) months << names[m - 1];
  return QStringLiteral("in ") + AndList(months);
}

QString YearPhrase(const CronSchedule& schedule) {
  // The year field is optional, so the pointer must be tested before use. Steps are not looked
  // for: 2026 and 2028 give "in 2026 and 2028".
  if (!schedule.Year) return QString();
  const CronField& year = *schedule.Year;
  if (year.IsAll()) return QString();
  const std::vector<qint64> list = year.List();
  if (Contiguous(list)) {
    return QStringLiteral("from ") + Decimal(list.front()) + QStringLiteral(" through ") + Decimal(list.back());
  }
  return QStringLiteral("in ") + AndList(Decimals(list));
}

QString Describe(const CronSchedule& schedule) {
  // Tested before Valid, so a reboot schedule gets its sentence whatever that flag says.
  if (schedule.IsReboot) {
    return QStringLiteral("Runs once, each time the system starts up. (@reboot has no repeating schedule.)");
  }
  if (!schedule.Valid) return QString();
  bool repeating = false;
  const QString time = TimePhrase(schedule, repeating);
  const QString days = DayPhrase(schedule);
  const QString months = MonthPhrase(schedule);
  const QString years = YearPhrase(schedule);
  QStringList parts{time};
  for (const QString& part : {days, months, years}) {
    if (!part.isEmpty()) parts << part;
  }
  // Added only when nothing limits the days and the time phrase names fixed times: "At 09:30,
  // every day", but plain "Every 15 minutes".
  if (days.isEmpty() && months.isEmpty() && years.isEmpty() && !repeating) parts << QStringLiteral("every day");
  QString sentence = parts.join(QStringLiteral(", "));
  if (!sentence.isEmpty()) sentence[0] = sentence[0].toUpper();
  return sentence;
}

}  // namespace CronDescriber
