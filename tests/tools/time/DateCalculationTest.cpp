/*
 * Checks the date arithmetic behind the date calculator: reading dates and amounts, comparing two
 * dates, moving a date by a span and listing facts about one date. The report functions append
 * lines of text to a list the caller owns, so the tests pick values by row and, where a label is
 * padded, from column 24 on. What "today" means comes from a TimeSource, which the tests fix to an
 * instant and a zone. Refused input must leave the caller's date or list as it was.
 */
#include "tools/time/DateCalculation.h"

#include "base/CalendarWeeks.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

using namespace DateCalculation;

// 2026-10-20 03:30 UTC: still 19 October in New York.
TimeSource Clock(double now = 1792467000, const char* zone = "America/New_York") {
  // The zone's name is copied into a byte array and both lambdas capture by value, so the returned
  // source stays usable after this function's parameters are gone.
  const QByteArray id(zone);
  return {[now] { return now; }, [id] { return QTimeZone(id); }};
}

// The year comes first, with - or / between the parts, even mixed, and one-digit months and days
// are fine. Years stand as written, so 26 is the year 26, and those outside 1 to 9999 are refused.
// Forms with a month's name are read too, but not a date followed by a time.
TEST(DateCalculationTest, ParseDateReadsYearMonthDayAndToday) {
  const struct {
    const char* text;
    QDate date;  // invalid: refused
  } cases[] = {
      {"2024/02/29", {2024, 2, 29}},
      {"2000-02-29", {2000, 2, 29}},
      {"2023-02-29", {}},
      {"1900-02-29", {}},
      {"2026-13-01", {}},
      {"2026-00-10", {}},
      {"2026-04-31", {}},
      {"0-01-01", {}},
      {"10000-01-01", {}},
      {"26-10-19", {26, 10, 19}},
      {"10/19/2026", {}},
      {"2026/10-19", {2026, 10, 19}},
      {"2026-1-5", {2026, 1, 5}},
      {"", {}},
      {"   ", {}},
      {"2026--19", {}},
      {"2026-10-19 10:00", {}},
      {"-2026-10-19", {}},
      {"2026-+1-19", {}},
      {"2026-10-19T10:00:00", {}},
      {"Mon Oct 19 2026", {2026, 10, 19}},
      {"19 Oct 2026", {2026, 10, 19}},
      {"nonsense", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // An arbitrary valid date that no case expects, so that a refused text can be seen to leave
    // the caller's variable alone.
    QDate date(1999, 9, 9);
    EXPECT_EQ(ParseDate(QString::fromLatin1(c.text), Clock(), date), c.date.isValid());
    EXPECT_EQ(date, c.date.isValid() ? c.date : QDate(1999, 9, 9));
  }
  // Today is the computer's date, not UTC's.
  QDate today;
  // Upper or lower case and surrounding spaces make no difference to the word.
  ASSERT_TRUE(ParseDate("  TODAY ", Clock(), today));
  EXPECT_EQ(today, QDate(2026, 10, 19));
  // The same instant is 23:30 on the 19th in New York and 12:30 on the 20th in Tokyo.
  EXPECT_EQ(TodayUtc(Clock(1792467000, "Asia/Tokyo")), QDate(2026, 10, 20));
}

// Today's date in years past the zone data (2037) follows each zone's rule:
// half an hour after local midnight on daylight time would still be the
// day before on standard time.
TEST(DateCalculationTest, TodayPastTheZoneData) {
  // In New York 04:30 UTC is 00:30 on 1 July with daylight time (UTC-4) but 23:30 on 30 June
  // without it. Sydney's January row does the same with UTC+11 and UTC+10. Tokyo has no daylight
  // time; its two rows stand on either side of local midnight, 23:30 and 00:30.
  const struct {
    double now;
    const char* zone;
    QDate today;
  } cases[] = {
      {2224729800, "America/New_York", {2040, 7, 1}},   // 2040-07-01 04:30 UTC
      {2210247000, "Australia/Sydney", {2040, 1, 16}},  // 2040-01-15 13:30 UTC
      {2224729800, "Australia/Sydney", {2040, 7, 1}},
      {2224765800, "Asia/Tokyo", {2040, 7, 1}},  // 2040-07-01 14:30 UTC
      {2224765800 + 3600, "Asia/Tokyo", {2040, 7, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TodayUtc(Clock(c.now, c.zone)), c.today) << c.zone << " " << c.now;
    QDate today;
    // The word "today" has to give the same date as TodayUtc, as both depend on the zone's rule.
    ASSERT_TRUE(ParseDate("today", Clock(c.now, c.zone), today));
    EXPECT_EQ(today, c.today);
  }
}

TEST(DateCalculationTest, AmountsNeverOverflow) {
  // The whole text must be an integer with an optional sign; anything else, even a leading space,
  // counts as 0. Larger amounts are cut to 10,000,000 either way, also when they don't fit 64
  // bits. That is still beyond the 3,000,000 days AddLines accepts, so a huge number of days is
  // refused as too far instead of being moved by a wrong amount.
  const struct {
    const char* text;
    qint64 amount;
  } cases[] = {
      {"30", 30},
      {"-30", -30},
      {"+7", 7},
      {"", 0},
      {"abc", 0},
      {"1.5", 0},
      {" 5", 0},
      {"-", 0},
      {"9223372036854775807", 10000000},
      {"-9223372036854775808", -10000000},
      {"99999999999999999999999999", 10000000},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAmount(QString::fromLatin1(c.text)), c.amount) << c.text;
}

TEST(DateCalculationTest, CalendarHelpers) {
  EXPECT_EQ(DayName({2026, 1, 1}), "Thursday");
  EXPECT_EQ(FullDate({2026, 1, 1}), "Thursday, January 1, 2026");
  EXPECT_EQ(FullDate({2026, 12, 25}), "Friday, December 25, 2026");
  EXPECT_EQ(DaysInMonth(2028, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_TRUE(IsLeap(2000));
  EXPECT_FALSE(IsLeap(2100));
  // The start day is counted and the day after the span is not: three days from Friday the 23rd
  // are Friday, Saturday and Sunday, one weekday. The last row is 521,775 whole weeks, so 5 times
  // that many weekdays.
  const struct {
    QDate start;
    qint64 days;
    qint64 weekdays;
  } weeks[] = {{{2026, 10, 19}, 7, 5}, {{2026, 10, 24}, 2, 0}, {{2026, 10, 23}, 3, 1},
               {{2026, 10, 19}, 0, 0}, {{2026, 10, 18}, 6, 5}, {{2026, 10, 19}, 3652425, 2608875}};
  for (const auto& w : weeks) EXPECT_EQ(CountWeekdays(w.start, w.days), w.weekdays) << w.days;
  EXPECT_EQ(RelativeText(0), "Today");
  EXPECT_EQ(RelativeText(1), "Tomorrow");
  EXPECT_EQ(RelativeText(-1), "Yesterday");
  EXPECT_EQ(RelativeText(2), "In 2 days");
  EXPECT_EQ(RelativeText(1000), "In 1,000 days");
  EXPECT_EQ(RelativeText(-1500), "1,500 days ago");
  // Weeks start on Sunday and week 1 is the one with January 1, however short. In 2026 that is a
  // Thursday, so Sunday the 4th opens week 2. 2028 starts on a Saturday and is a leap year, so its
  // last day, a Sunday, opens week 54.
  EXPECT_EQ(CalendarWeeks::WeekOfYear({2026, 1, 1}), 1);
  EXPECT_EQ(CalendarWeeks::WeekOfYear({2026, 1, 4}), 2);
  EXPECT_EQ(CalendarWeeks::WeekOfYear({2026, 12, 31}), 53);
  EXPECT_EQ(CalendarWeeks::WeekOfYear({2028, 12, 31}), 54);
  EXPECT_EQ(UnixTime({1970, 1, 1}), 0);
  // 20,745 days after 1970-01-01, times 86,400 seconds.
  EXPECT_EQ(UnixTime({2026, 10, 19}), 1792368000);
}

TEST(DateCalculationTest, AddPadsLabelsTo24Characters) {
  QStringList lines;
  // The colon counts towards the 24: "Day of year:" is 12 characters and gets 12 spaces. A label
  // of 23 leaves no space at all, and a longer one is kept whole and pushes its value to the
  // right.
  Add(lines, "Day of year", "302");
  Add(lines, QString(23, 'x'), "v");
  Add(lines, QString(30, 'y'), "w");
  EXPECT_EQ(lines, (QStringList{"Day of year:            302", QString(23, 'x') + ":v", QString(30, 'y') + ":w"}));
}

TEST(DateCalculationTest, DifferenceReportWithAndWithoutTheEndDate) {
  QStringList lines;
  // Two months lead to December 19, and six days remain. The 67 days are 9 weeks with 45 weekdays,
  // plus Monday to Thursday, which makes 49.
  DifferenceLines({2026, 10, 19}, {2026, 12, 25}, false, lines);
  EXPECT_EQ(lines, (QStringList{
                       "From  Monday, October 19, 2026",
                       "To    Friday, December 25, 2026",
                       "",
                       "Difference:             2 months, 6 days",
                       "Total days:             67",
                       "Weeks and days:         9 weeks, 4 days",
                       "Weekdays (Mon-Fri):     49",
                       "Weekend days:           18",
                       "Hours:                  1,608",
                   }));
  lines.clear();
  // Including the end adds one day to all counts, as if the span ended on the 26th: 68 days and
  // 1,632 hours. The added day is a Friday, so it goes to the weekdays. The note about the swap is
  // a row of its own and moves the rows after it down by one.
  DifferenceLines({2026, 12, 25}, {2026, 10, 19}, true, lines);
  EXPECT_EQ(lines, (QStringList{
                       "From  Monday, October 19, 2026",
                       "To    Friday, December 25, 2026  (included)",
                       "      The dates were swapped so the start comes first.",
                       "",
                       "Difference:             2 months, 7 days",
                       "Total days:             68",
                       "Weeks and days:         9 weeks, 5 days",
                       "Weekdays (Mon-Fri):     50",
                       "Weekend days:           18",
                       "Hours:                  1,632",
                   }));
}

TEST(DateCalculationTest, DifferenceEdgeCases) {
  // Rows are counted for dates given in order: 3 is the difference, 4 the total days, 5 the weeks
  // and 6 the weekdays. Swapped dates would add a row before them, so a must not be later than b.
  const auto value = [](QDate a, QDate b, bool include, int row) {
    QStringList lines;
    DifferenceLines(a, b, include, lines);
    return lines[row].mid(24);
  };
  const QDate monday(2026, 10, 19), saturday(2026, 10, 24);
  // The difference leaves out parts that are zero but says "0 days" when nothing is left, while
  // the weeks row always names both parts.
  EXPECT_EQ(value(monday, monday, false, 3), "0 days");
  EXPECT_EQ(value(monday, monday, false, 5), "0 weeks, 0 days");
  EXPECT_EQ(value(monday, monday, true, 3), "1 day");
  EXPECT_EQ(value(monday, monday, true, 5), "0 weeks, 1 day");
  EXPECT_EQ(value(monday, monday, true, 6), "1");
  EXPECT_EQ(value(saturday, saturday, true, 6), "0");
  EXPECT_EQ(value(monday, monday.addDays(7), false, 5), "1 week, 0 days");
  EXPECT_EQ(value(monday, monday.addDays(8), false, 5), "1 week, 1 day");
  EXPECT_EQ(value({2024, 1, 1}, {2025, 1, 1}, false, 3), "1 year");
  EXPECT_EQ(value({2024, 1, 1}, {2025, 1, 1}, false, 4), "366");
  EXPECT_EQ(value({2024, 1, 1}, {2025, 1, 4}, false, 3), "1 year, 3 days");
  // A month after January 31 is cut to February 29, the month's last day, and March 1 is one day
  // later.
  EXPECT_EQ(value({2024, 1, 31}, {2024, 3, 1}, false, 3), "1 month, 1 day");
  // With the last day included, the span is as long as one ending on January 1 of the year 10000,
  // so it makes whole years.
  EXPECT_EQ(value({1, 1, 1}, {9999, 12, 31}, true, 3), "9999 years");
  EXPECT_EQ(value({1, 1, 1}, {9999, 12, 31}, true, 4), "3,652,059");
}

// For moves that are expected to succeed: callers index the returned lines directly. EXPECT is
// used because ASSERT can't be used in a function that returns a value.
QStringList Moved(QDate start, qint64 amount, Unit unit) {
  QStringList lines;
  EXPECT_TRUE(AddLines(start, amount, unit, lines));
  return lines;
}

TEST(DateCalculationTest, AddingTenDays) {
  EXPECT_EQ(Moved({2026, 10, 19}, 10, Unit::Days), (QStringList{
                                                       "Start date:  Monday, October 19, 2026",
                                                       "Add 10 days",
                                                       "",
                                                       "Result:      Thursday, October 29, 2026",
                                                       "",
                                                       "Calendar days apart:    10",
                                                       "Day of year:            302",
                                                       "Week of year:           44",
                                                   }));
  // The sign turns into the word Add or Subtract, so the amount and the days apart are printed
  // without it.
  EXPECT_EQ(Moved({2026, 10, 19}, -3, Unit::Weeks)[1], "Subtract 3 weeks");
  EXPECT_EQ(Moved({2026, 10, 19}, -3, Unit::Weeks)[5], "Calendar days apart:    21");
  EXPECT_EQ(Moved({2026, 10, 19}, 0, Unit::Days)[3], "Result:      Monday, October 19, 2026");
  // When the target month is too short, the day is cut to its last one and doesn't run on into the
  // next month. The same happens to February 29 in a year without it.
  EXPECT_EQ(Moved({2026, 1, 31}, 1, Unit::Months)[3], "Result:      Saturday, February 28, 2026");
  EXPECT_EQ(Moved({2026, 3, 31}, -1, Unit::Months)[3], "Result:      Saturday, February 28, 2026");
  EXPECT_EQ(Moved({2028, 2, 29}, 1, Unit::Years)[3], "Result:      Wednesday, February 28, 2029");
  EXPECT_EQ(Moved({2026, 10, 19}, 1, Unit::Months)[1], "Add 1 months");
}

TEST(DateCalculationTest, BusinessDaysStepOverWeekends) {
  // January 2, 2026 is a Friday. From Saturday the 3rd, five steps count Monday the 5th to Friday
  // the 9th. An amount of 0 doesn't move the date, even when it is on a weekend.
  const struct {
    QDate start;
    qint64 amount;
    QDate result;
  } cases[] = {
      {{2026, 1, 2}, 1, {2026, 1, 5}},  {{2026, 1, 5}, -1, {2026, 1, 2}}, {{2026, 1, 3}, 5, {2026, 1, 9}},
      {{2026, 1, 4}, -1, {2026, 1, 2}}, {{2026, 1, 3}, 0, {2026, 1, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Moved(c.start, c.amount, Unit::BusinessDays)[3], QStringLiteral("Result:      ") + FullDate(c.result))
        << c.amount;
  }
}

// Reach limits, and results outside the years 1 to 9999, are refused
// without appending anything.
TEST(DateCalculationTest, TooFarIsRefused) {
  // There are two separate reasons to refuse. 430,001 weeks back from 9999 would still land in a
  // valid year but are 3,010,007 days, beyond the reach. 8,000 years are within reach, as the
  // start in 1000 shows, but from 2026 they end after 9999.
  const struct {
    QDate start;
    qint64 amount;
    Unit unit;
    bool ok;
  } cases[] = {
      {{1, 1, 1}, 3000000, Unit::Days, true},
      {{1, 1, 1}, 3000001, Unit::Days, false},
      {{9999, 1, 1}, -430001, Unit::Weeks, false},
      {{2026, 1, 1}, 8000, Unit::Years, false},
      {{1000, 1, 1}, 8000, Unit::Years, true},
      {{1, 6, 1}, -1, Unit::Years, false},
      {{1, 1, 1}, -1, Unit::Days, false},
      {{9999, 12, 31}, 1, Unit::BusinessDays, false},
      {{2026, 1, 1}, 100000, Unit::BusinessDays, true},
      {{2026, 1, 1}, -100001, Unit::BusinessDays, false},
      {{2026, 1, 1}, 10000000, Unit::Months, false},
  };
  for (const auto& c : cases) {
    // The list starts with an entry, so a refusal that cleared it would be noticed as well as one
    // that appended to it.
    QStringList lines{"kept"};
    EXPECT_EQ(AddLines(c.start, c.amount, c.unit, lines), c.ok) << c.amount;
    if (!c.ok) {
      EXPECT_EQ(lines, QStringList{"kept"});
    }
  }
}

TEST(DateCalculationTest, FactsAboutADate) {
  // Today is passed in as a fixed date, so the "Compared with today" row doesn't depend on when
  // the test runs.
  const auto about = [](QDate date) {
    QStringList lines;
    AboutLines(date, {2026, 10, 19}, lines);
    return lines;
  };
  EXPECT_EQ(about({2026, 10, 19}), (QStringList{
                                       "Monday, October 19, 2026",
                                       "",
                                       "Day of week:            Monday",
                                       "Day of year:            292 of 365",
                                       "Week of year:           43",
                                       "Quarter:                Q4",
                                       "Days in month:          31",
                                       "Leap year:              No",
                                       "Compared with today:    Today",
                                       "Unix time (00:00 UTC):  1792368000",
                                       "Julian day number:      2461332.5",
                                   }));
  // Day 60 is 31 + 29. Week 1 of 2028 is Saturday January 1 alone and week 2 starts on the 2nd,
  // which puts day 60 in week 10.
  const QStringList leap = about({2028, 2, 29});
  EXPECT_EQ(leap[3].mid(24), "60 of 366");
  EXPECT_EQ(leap[4].mid(24), "10");
  EXPECT_EQ(leap[5].mid(24), "Q1");
  EXPECT_EQ(leap[6].mid(24), "29");
  EXPECT_EQ(leap[7].mid(24), "Yes");
  EXPECT_EQ(about({2026, 12, 31})[3].mid(24), "365 of 365");
  EXPECT_EQ(about({2026, 10, 20})[8].mid(24), "Tomorrow");
  const QStringList old = about({1900, 1, 1});
  // Dates before 1970 count backwards: 25,567 days of 86,400 seconds. The Julian day number falls
  // by the same 25,567 from 1970's 2440587.5; its half is there because Julian days start at noon.
  EXPECT_EQ(old[9].mid(24), "-2208988800");
  EXPECT_EQ(old[10].mid(24), "2415020.5");
  EXPECT_EQ(old[7].mid(24), "No");
  EXPECT_EQ(about({1970, 1, 1})[10].mid(24), "2440587.5");
}

}  // namespace
