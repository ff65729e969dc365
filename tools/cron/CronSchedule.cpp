/*
 * Turns cron text into lookup tables that the run search can test value by value. Parse tidies the
 * text, expands a shortcut, chooses the dialect from the number of parts, then hands each part to
 * ParseField, which splits it at commas and lets ParseItem mark the selected values. The field
 * number passed along (0 second, 1 minute, 2 hour, 3 day of month, 4 month, 5 day of week, 6 year)
 * decides which names, bounds and special forms apply. The first failure writes ErrorMessage and
 * returns false up the chain, so Valid is set only when everything has passed.
 */
#include "tools/cron/CronSchedule.h"

#include "tools/cron/CronDescriber.h"

namespace {

// The position gives the number: FieldValue adds 1, so JAN at index 0 becomes month 1.
const QStringList& MonthNameList() {
  static const QStringList names = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  return names;
}

// The order matches WeekdayOf, with Sunday at index 0, so an index found here can be compared with
// a computed weekday.
const QStringList& DayNameList() {
  static const QStringList names = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  return names;
}

struct ShortcutEntry {
  const char* name;
  const char* expression;
};

// Each expansion has five parts, so the automatic choice reads it as standard cron, where the 0
// ending @weekly is Sunday.
const ShortcutEntry kShortcuts[] = {
    {"@yearly", "0 0 1 1 *"}, {"@annually", "0 0 1 1 *"}, {"@monthly", "0 0 1 * *"}, {"@weekly", "0 0 * * 0"},
    {"@daily", "0 0 * * *"},  {"@midnight", "0 0 * * *"}, {"@hourly", "0 * * * *"},
};

QString Decimal(qint64 value) { return QString::number(value); }

}  // namespace

CronSchedule CronSchedule::Parse(const QString& text, qint64 dialect) {
  CronSchedule schedule;
  QString s = text.trimmed();
  // Tabs become spaces and runs of spaces shrink to one, because the split below would count an
  // empty part between two spaces as a field.
  s.replace(QLatin1Char('\t'), QLatin1Char(' '));
  while (s.contains(QLatin1String("  "))) s.replace(QLatin1String("  "), QLatin1String(" "));
  if (s.isEmpty()) {
    schedule.ErrorMessage = QStringLiteral("Type a cron expression, for example */15 9-17 * * 1-5");
    return schedule;
  }

  if (s.startsWith(QLatin1Char('@'))) {
    const QString lower = s.toLower();
    // This is valid without any field: Second to Year stay null, so code that reads the fields has
    // to test IsReboot first, as NextRuns does.
    if (lower == QLatin1String("@reboot")) {
      schedule.IsReboot = true;
      schedule.Valid = true;
      return schedule;
    }
    const ShortcutEntry* found = nullptr;
    for (const ShortcutEntry& entry : kShortcuts) {
      if (lower == QLatin1String(entry.name)) found = &entry;
    }
    if (found == nullptr) {
      schedule.ErrorMessage = QStringLiteral("Unknown shortcut ") + s +
                              QStringLiteral(". Try @yearly, @monthly, @weekly, @daily, @hourly or @reboot.");
      return schedule;
    }
    // The shortcut is kept as typed, while s goes on as the expansion and is parsed like any other
    // expression.
    schedule.Shortcut = text.trimmed();
    s = QString::fromLatin1(found->expression);
  }

  const QStringList parts = s.split(QLatin1Char(' '));
  const qint64 n = parts.size();
  // With the automatic dialect, 5 parts mean standard and 6 or 7 mean Quartz. 8 parts also count
  // as Quartz, so the error names the Quartz field counts.
  const bool quartz = dialect == kQuartz || (dialect != kStandard && n >= 6);
  if (quartz && n != 6 && n != 7) {
    schedule.ErrorMessage = QStringLiteral(
                                "Quartz expressions have 6 or 7 fields (second minute hour day-of-month month "
                                "day-of-week [year]) but this has ") +
                            Decimal(n) + QStringLiteral(".");
    return schedule;
  }
  if (!quartz && n != 5) {
    schedule.ErrorMessage =
        QStringLiteral("Standard cron has 5 fields (minute hour day-of-month month day-of-week) but this has ") +
        Decimal(n) + QStringLiteral(".");
    return schedule;
  }
  // This must be set before the first ParseField, since ParseItem, Bounds, FieldValue and SetValue
  // all read it to number the days.
  schedule.Quartz = quartz;

  schedule.Second = std::make_shared<CronField>(QStringLiteral("Second"), 0, 59);
  schedule.Minute = std::make_shared<CronField>(QStringLiteral("Minute"), 0, 59);
  schedule.Hour = std::make_shared<CronField>(QStringLiteral("Hour"), 0, 23);
  schedule.Dom = std::make_shared<CronField>(QStringLiteral("Day of month"), 1, 31);
  schedule.Mon = std::make_shared<CronField>(QStringLiteral("Month"), 1, 12);
  schedule.Dow = std::make_shared<CronField>(QStringLiteral("Day of week"), 0, 6);

  // Index of the next unread part. Quartz uses up part 0 for the seconds, so the minute is part 1
  // there and part 0 in standard cron.
  qsizetype next = 0;
  if (quartz) {
    if (!schedule.ParseField(*schedule.Second, parts[next++], 0)) return schedule;
  } else {
    // FindNext tests the seconds in both dialects; without this mark no standard schedule would
    // ever match.
    schedule.Second->Values[0] = true;
  }
  // The order follows the parts of the expression, and the index plus 1 is the field number given
  // to ParseField.
  CronField* const rest[] = {schedule.Minute.get(), schedule.Hour.get(), schedule.Dom.get(), schedule.Mon.get(),
                             schedule.Dow.get()};
  for (qint64 number = 1; number <= 5; ++number) {
    if (!schedule.ParseField(*rest[number - 1], parts[next++], number)) return schedule;
  }
  // With six parts Year stays null, which YearMatches takes as every year.
  if (quartz && n == 7) {
    schedule.Year = std::make_shared<CronField>(QStringLiteral("Year"), 1970, 2099);
    if (!schedule.ParseField(*schedule.Year, parts[next], 6)) return schedule;
  }
  if (quartz) {
    if (schedule.Dom->Any && schedule.Dow->Any) {
      schedule.ErrorMessage =
          QStringLiteral("Day of month and day of week can't both be ?. Use ? in one and a value or * in the other.");
      return schedule;
    }
    // Only ? sets Any, a * does not: 0 0 12 * * * is refused here although both day fields select
    // every day.
    if (!schedule.Dom->Any && !schedule.Dow->Any) {
      schedule.ErrorMessage = QStringLiteral(
          "In Quartz, one of day of month and day of week must be ? (for example 0 0 12 * * ? or 0 0 12 ? * "
          "MON).");
      return schedule;
    }
  }
  schedule.Valid = true;
  return schedule;
}

QString CronSchedule::Describe() const { return CronDescriber::Describe(*this); }

bool CronSchedule::ParseField(CronField& field, const QString& text, qint64 fieldNumber) {
  field.Text = text;
  field.Star = text.startsWith(QLatin1Char('*'));
  for (const QString& item : text.split(QLatin1Char(','))) {
    if (item.isEmpty()) {
      ErrorMessage = field.Label + QStringLiteral(": there is an empty item in the list (a stray comma).");
      return false;
    }
    if (!ParseItem(field, item, fieldNumber)) return false;
  }
  return true;
}

// Adds one list item to the field. The special day forms are tried first because the general code
// below would reject them as bad numbers; what remains is *, a value or a range, each with an
// optional /step.
bool CronSchedule::ParseItem(CronField& field, const QString& item, qint64 fieldNumber) {
  const QString u = item.toUpper();
  const QString& label = field.Label;

  if (u == QLatin1String("?")) {
    if (!Quartz || (fieldNumber != 3 && fieldNumber != 5)) {
      ErrorMessage = label + QStringLiteral(": ? is only used in the day fields of Quartz expressions.");
      return false;
    }
    field.Any = true;
    for (qint64 v = field.Minimum; v <= field.Maximum; ++v) field.Values[static_cast<size_t>(v)] = true;
    return true;
  }

  if (Quartz && fieldNumber == 3) {
    if (u == QLatin1String("L")) {
      field.LastDay = true;
      return true;
    }
    // Tested before the nW form, which would also catch LW by its last letter and fail on L as a
    // number.
    if (u == QLatin1String("LW")) {
      field.LastWeekday = true;
      return true;
    }
    if (u.startsWith(QLatin1String("L-"))) {
      qint64 n = 0;
      if (!ToNumber(u.mid(2), n) || n < 1 || n > 30) {
        ErrorMessage = label + QStringLiteral(": L-n needs a number from 1 to 30 (got ") + item + QStringLiteral(").");
        return false;
      }
      // Counted back from the month's end: L-3 is the 28th in a month of 31 days and the 27th in
      // one of 30.
      field.LastOffset = n;
      return true;
    }
    if (u.endsWith(QLatin1Char('W'))) {
      qint64 n = 0;
      if (!ToNumber(u.chopped(1), n) || n < 1 || n > 31) {
        ErrorMessage = label + QStringLiteral(": nW needs a day from 1 to 31 (got ") + item + QStringLiteral(").");
        return false;
      }
      field.NearestWeekdays.push_back(n);
      return true;
    }
  }

  if (Quartz && fieldNumber == 5) {
    if (u == QLatin1String("L")) {
      field.LastDays.push_back(6);
      return true;
    }
    if (u.indexOf(QLatin1Char('#'), 1) >= 0) {
      const QStringList pieces = u.split(QLatin1Char('#'));
      qint64 day = 0;
      qint64 k = 0;
      if (pieces.size() != 2 || !DayOfWeekValue(pieces[0], day) || !ToNumber(pieces[1], k) || k < 1 || k > 5) {
        ErrorMessage = label + QStringLiteral(": ") + item +
                       QStringLiteral(" should look like 6#3 (the third Friday) with a day and a number from 1 to 5.");
        return false;
      }
      // Day and occurrence share one number that QuartzDowMatches splits with / 10 and % 10. 6#3
      // gives day 5 and k 3, stored as 53; k stays a single digit because it is at most 5.
      field.NthDays.push_back(day * 10 + k);
      return true;
    }
    if (u.endsWith(QLatin1Char('L')) && u.size() >= 2) {
      qint64 day = 0;
      if (!DayOfWeekValue(u.chopped(1), day)) {
        ErrorMessage = label + QStringLiteral(": ") + item +
                       QStringLiteral(
                           " should look like 6L (the last Friday of the month) with a day from 1 to 7 "
                           "or a day name.");
        return false;
      }
      // Stored as 0 to 6, so 6L and FRIL both add 5, which matches the Friday with no other Friday
      // after it in the month.
      field.LastDays.push_back(day);
      return true;
    }
  }

  QString base = u;
  qint64 step = 1;
  const qsizetype slash = u.indexOf(QLatin1Char('/'));
  const bool stepped = slash >= 0;
  if (stepped) {
    base = u.left(slash);
    if (!ToNumber(u.mid(slash + 1), step) || step < 1) {
      ErrorMessage = label + QStringLiteral(": the step after / must be a whole number of 1 or more (got ") + item +
                     QStringLiteral(").");
      return false;
    }
  }

  // From here to the loop, values are in the numbering the user writes; SetValue turns them into
  // table indexes.
  qint64 lower = 0;
  qint64 upper = 0;
  Bounds(field, fieldNumber, lower, upper);

  qint64 start = 0;
  qint64 end = 0;
  if (base == QLatin1String("*")) {
    start = lower;
    // A standard 7 is Sunday again, so the star ends at 6.
    end = (!Quartz && fieldNumber == 5) ? 6 : upper;
  } else if (base.indexOf(QLatin1Char('-'), 1) >= 0) {
    const QStringList ends = base.split(QLatin1Char('-'));
    if (ends.size() != 2) {
      ErrorMessage = label + QStringLiteral(": ") + item + QStringLiteral(" isn't a valid range.");
      return false;
    }
    if (!FieldValue(field, fieldNumber, ends[0], start)) return false;
    if (!FieldValue(field, fieldNumber, ends[1], end)) return false;
    // Ranges do not wrap. In standard cron FRI-SUN is 5 to 0 and fails, while 5-7 selects Friday,
    // Saturday and Sunday.
    if (end < start) {
      ErrorMessage = label + QStringLiteral(": the range ") + item + QStringLiteral(" goes backwards.");
      return false;
    }
  } else {
    if (!FieldValue(field, fieldNumber, base, start)) return false;
    // A single value with a step runs on to the upper bound: 10/15 in the minutes selects 10, 25,
    // 40 and 55. Without a step it selects itself alone.
    end = stepped ? upper : start;
  }

  for (qint64 v = start; v <= end; v += step) SetValue(field, fieldNumber, v);
  return true;
}

// Gives the limits as written, not as stored: the day-of-week table covers 0 to 6, but Quartz
// writes 1 to 7 and standard cron 0 to 7.
void CronSchedule::Bounds(const CronField& field, qint64 fieldNumber, qint64& lower, qint64& upper) const {
  if (fieldNumber == 5) {
    lower = Quartz ? 1 : 0;
    upper = 7;
    return;
  }
  lower = field.Minimum;
  upper = field.Maximum;
}

// Reads one name or number into the written numbering and checks its bounds. On failure it sets
// ErrorMessage and leaves value unchanged.
bool CronSchedule::FieldValue(const CronField& field, qint64 fieldNumber, const QString& text, qint64& value) {
  const QString t = text.toUpper();
  if (fieldNumber == 4) {
    const qint64 index = NameIndex(MonthNameList(), t);
    if (index >= 0) {
      value = index + 1;
      return true;
    }
  }
  if (fieldNumber == 5) {
    const qint64 index = NameIndex(DayNameList(), t);
    if (index >= 0) {
      // A name must give the same number a user would type: MON is 2 in Quartz and 1 in standard
      // cron.
      value = Quartz ? index + 1 : index;
      return true;
    }
  }
  qint64 number = 0;
  if (!ToNumber(t, number)) {
    const QString quoted = QStringLiteral("\"") + t + QStringLiteral("\"");
    if (fieldNumber == 4 || fieldNumber == 5) {
      ErrorMessage =
          field.Label + QStringLiteral(": ") + quoted + QStringLiteral(" is not a number or a three-letter name.");
    } else {
      ErrorMessage = field.Label + QStringLiteral(": ") + quoted + QStringLiteral(" is not a number.");
    }
    return false;
  }
  qint64 lower = 0;
  qint64 upper = 0;
  Bounds(field, fieldNumber, lower, upper);
  if (number < lower || number > upper) {
    ErrorMessage = field.Label + QStringLiteral(" must be from ") + Decimal(lower) + QStringLiteral(" to ") +
                   Decimal(upper) + QStringLiteral(" (got ") + Decimal(number) + QStringLiteral(").");
    return false;
  }
  value = number;
  return true;
}

// Reads the day of an n#k or nL item. Unlike FieldValue it returns the stored index, 0 for Sunday,
// and writes no message; the caller does that. Numbers follow Quartz, so 6 gives 5.
bool CronSchedule::DayOfWeekValue(const QString& text, qint64& day) const {
  const qint64 index = NameIndex(DayNameList(), text);
  if (index >= 0) {
    day = index;
    return true;
  }
  qint64 number = 0;
  if (ToNumber(text, number) && number >= 1 && number <= 7) {
    day = number - 1;
    return true;
  }
  return false;
}

void CronSchedule::SetValue(CronField& field, qint64 fieldNumber, qint64 v) const {
  if (fieldNumber == 5) {
    // Quartz counts 1 = Sunday; standard cron takes 7 as a second Sunday.
    const qint64 index = Quartz ? v - 1 : (v == 7 ? 0 : v);
    if (index >= 0 && index <= 6) field.Values[static_cast<size_t>(index)] = true;
    return;
  }
  // Other fields are indexed by the value itself, so the 31st is at index 31 and the year 2030 at
  // index 2030.
  if (v >= field.Minimum && v <= field.Maximum) field.Values[static_cast<size_t>(v)] = true;
}

// Accepts ASCII digits only, so a sign, a space or an empty text fails, while 05 reads as 5. Five
// digits at most keep the value within 99999, far from overflow. The result is written only on
// success.
bool CronSchedule::ToNumber(const QString& text, qint64& number) {
  if (text.isEmpty() || text.size() > 5) return false;
  qint64 value = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    value = value * 10 + (c.unicode() - '0');
  }
  number = value;
  return true;
}

// The list must hold capitals, since only the text is converted. Whole names match, so MONDAY
// gives -1.
qint64 CronSchedule::NameIndex(const QStringList& names, const QString& text) {
  const QString upper = text.toUpper();
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (names[i] == upper) return i;
  }
  return -1;
}
