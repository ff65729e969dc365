#pragma once

#include <QDate>

// Weeks as the application counts them everywhere it shows one: a week
// begins on Sunday, and week 1 is the one that holds 1 January, however few
// of its days fall in the year. So a year has 53 or 54 weeks, and the first
// days of January are never in the last week of the year before, unlike
// QDate::weekNumber's ISO weeks.
namespace CalendarWeeks {

// 1 for Sunday to 7 for Saturday (QDate::dayOfWeek gives 7 for Sunday).
int DayOfWeek(const QDate& date);
int WeekOfYear(const QDate& date);

}  // namespace CalendarWeeks
