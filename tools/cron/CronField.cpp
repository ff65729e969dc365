/*
 * Answers questions about one parsed field from its table of flags and its day forms. Count, IsAll
 * and List walk the same range from Minimum to Maximum, and Steps works on the list that List
 * builds.
 */
#include "tools/cron/CronField.h"

// One flag more than Maximum lets a value be its own index.
CronField::CronField(const QString& label, qint64 minimum, qint64 maximum)
    : Label(label), Maximum(maximum), Minimum(minimum), Values(static_cast<size_t>(maximum + 1), false) {}

qint64 CronField::Count() const {
  qint64 count = 0;
  for (qint64 v = Minimum; v <= Maximum; ++v) {
    if (Values[static_cast<size_t>(v)]) ++count;
  }
  return count;
}

bool CronField::HasSpecials() const {
  return LastDay || LastWeekday || LastOffset >= 0 || !NearestWeekdays.empty() || !LastDays.empty() || !NthDays.empty();
}

bool CronField::IsAll() const {
  if (HasSpecials()) return false;
  for (qint64 v = Minimum; v <= Maximum; ++v) {
    if (!Values[static_cast<size_t>(v)]) return false;
  }
  return true;
}

std::vector<qint64> CronField::List() const {
  std::vector<qint64> list;
  for (qint64 v = Minimum; v <= Maximum; ++v) {
    if (Values[static_cast<size_t>(v)]) list.push_back(v);
  }
  return list;
}

// On false, first and step are left untouched. For minutes 0, 15, 30, 45 the gap is 15 and 45 + 15
// passes 59, so first is 0 and step 15.
bool CronField::Steps(qint64& first, qint64& step) const {
  const std::vector<qint64> list = List();
  if (list.size() < 2) return false;
  const qint64 gap = list[1] - list[0];
  if (gap < 2) return false;
  for (size_t i = 2; i < list.size(); ++i) {
    if (list[i] - list[i - 1] != gap) return false;
  }
  // A series that stops before the top of the range is a bounded range with
  // a step (0-30/10), not an open-ended one.
  if (list.back() + gap <= Maximum) return false;
  first = list[0];
  step = gap;
  return true;
}
