#include "base/CalendarWeeks.h"

namespace CalendarWeeks {

int DayOfWeek(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

int WeekOfYear(const QDate& date) {
  const QDate first(date.year(), 1, 1);
  // Whole weeks from 1 January, and one more once the date's weekday comes
  // before the one 1 January fell on.
  return (date.dayOfYear() + 6) / 7 + (DayOfWeek(date) < DayOfWeek(first) ? 1 : 0);
}

}  // namespace CalendarWeeks
