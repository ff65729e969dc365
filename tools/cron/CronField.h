#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// One parsed field of a cron expression: which values of its range it
// selects and which of the Quartz day forms it holds. `Values` is indexed by
// the value itself (0 to Maximum), so testing one value is one read; entries
// below Minimum exist but are never set. The day-of-week field is always
// indexed 0 = Sunday to 6 = Saturday, whatever the dialect it was written in.
class CronField {
 public:
  CronField(const QString& label, qint64 minimum, qint64 maximum);

  // Number of selected values from Minimum to Maximum.
  qint64 Count() const;
  // True when the field holds any Quartz day form ("?" does not count).
  bool HasSpecials() const;
  // Every value selected and no day form.
  bool IsAll() const;
  // The selected values, ascending.
  std::vector<qint64> List() const;
  // True when the values are an evenly spaced series with a step of at least
  // 2 that runs to the top of the range (*/15, 5/15, 9,17 of an hour); the
  // series' first value and step are then written out.
  bool Steps(qint64& first, qint64& step) const;

  bool Any = false;              // "?"
  QString Label;                 // starts every message about the field
  bool LastDay = false;          // "L" in the day of month
  std::vector<qint64> LastDays;  // nL in the day of week: weekday 0-6
  qint64 LastOffset = -1;        // L-n in the day of month, -1 for none
  bool LastWeekday = false;      // "LW"
  qint64 Maximum = 0;
  qint64 Minimum = 0;
  std::vector<qint64> NearestWeekdays;  // nW: the day n
  std::vector<qint64> NthDays;          // n#k: weekday * 10 + k
  bool Star = false;                    // the text begins with "*"
  QString Text;                         // as written; empty when not written
  std::vector<bool> Values;
};
