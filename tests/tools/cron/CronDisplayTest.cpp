// The texts of the cron parser's tables: a field's reading, a run's date
// and its distance from now.
#include "tools/cron/CronDisplay.h"
#include "tools/cron/CronSchedule.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

using CronDisplay::Kind;

// Rows are parsed with dialect 0, where the number of parts decides the reading: five are standard
// cron, six are Quartz. That settles what a day number means: 6#3 in a six-part row reads #3 Fri,
// because Quartz counts Sunday as 1.
TEST(CronDisplay, FieldMeanings) {
  struct Case {
    const char* expression;
    // Indexes the array built in the loop. That array has no Year entry, so 6 would read past its
    // end.
    int field;  // 1 minute, 2 hour, 3 day of month, 4 month, 5 day of week
    Kind kind;
    const char* meaning;
  };
  const Case cases[] = {
      {"* * * * *", 1, Kind::Number, "every value (0 to 59)"},
      {"*/15 * * * *", 1, Kind::Number, "0, 15, 30, 45"},
      {"*/2 * * * *", 1, Kind::Number, "0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, ..."},
      // Exactly sixteen values: all listed, no "...".
      {"0-15 * * * *", 1, Kind::Number, "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15"},
      {"0-16 * * * *", 1, Kind::Number, "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, ..."},
      {"0 0 * * 1-5", 5, Kind::Weekday, "Mon, Tue, Wed, Thu, Fri"},
      {"0 0 * * 0-6", 5, Kind::Weekday, "every value (0 to 6)"},
      {"0 0 * * *", 5, Kind::Weekday, "every value (0 to 6)"},
      {"0 0 * */3 *", 4, Kind::Month, "Jan, Apr, Jul, Oct"},
      {"0 0 0 ? * MON-FRI", 3, Kind::Number, "no specific value"},
      {"0 0 0 ? * MON-FRI", 5, Kind::Weekday, "Mon, Tue, Wed, Thu, Fri"},
      {"0 0 0 1 * ?", 5, Kind::Weekday, "no specific value"},
      {"0 0 0 L * ?", 3, Kind::Number, "last day"},
      {"0 0 0 LW * ?", 3, Kind::Number, "last weekday"},
      {"0 0 0 L-3 * ?", 3, Kind::Number, "3 before the last day"},
      {"0 0 0 15W * ?", 3, Kind::Number, "weekday nearest the 15th"},
      {"0 0 0 1W * ?", 3, Kind::Number, "weekday nearest the 1th"},
      {"0 0 0 1,15,L * ?", 3, Kind::Number, "1, 15;  last day"},
      // Plain values first, then the day forms in a fixed order.
      {"0 0 0 3W,L-2,LW,L,9 * ?", 3, Kind::Number,
       "9;  last day;  last weekday;  2 before the last day;  weekday nearest the 3th"},
      {"0 0 0 ? * 6L", 5, Kind::Weekday, "last Fri"},
      {"0 0 0 ? * 6#3", 5, Kind::Weekday, "#3 Fri"},
      {"0 0 0 ? * 6#3,MON,L", 5, Kind::Weekday, "Mon;  last Sat;  #3 Fri"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const CronSchedule schedule = CronSchedule::Parse(QString::fromLatin1(c.expression), 0);
    // A rejected row ends the whole test here, before a field that may be missing is dereferenced.
    ASSERT_TRUE(schedule.Valid) << schedule.ErrorMessage.toStdString();
    const std::shared_ptr<CronField> fields[] = {schedule.Second, schedule.Minute, schedule.Hour,
                                                 schedule.Dom,    schedule.Mon,    schedule.Dow};
    EXPECT_EQ(CronDisplay::FieldMeaning(*fields[c.field], c.kind).toStdString(), c.meaning);
  }
}

// The flag only adds the seconds. Hours and minutes have two digits, while the day of the month is
// not padded.
TEST(CronDisplay, WhenIsReadInTheRunsOwnZone) {
  const QDateTime monday(QDate(2025, 1, 6), QTime(9, 5), QTimeZone("UTC"));
  EXPECT_EQ(CronDisplay::FormatWhen(monday, false), "Mon Jan 6, 2025   09:05");
  EXPECT_EQ(CronDisplay::FormatWhen(monday, true), "Mon Jan 6, 2025   09:05:00");
  const QDateTime midnight(QDate(2026, 11, 29), QTime(0, 0), QTimeZone("UTC"));
  EXPECT_EQ(CronDisplay::FormatWhen(midnight, true), "Sun Nov 29, 2026   00:00:00");
  EXPECT_EQ(CronDisplay::FormatWhen(QDateTime(QDate(2026, 12, 31), QTime(23, 59), QTimeZone("UTC")), false),
            "Thu Dec 31, 2026   23:59");
  // 00:30 on Sunday in Tokyo is still Saturday in UTC; the Tokyo date shows.
  const QDateTime tokyo(QDate(2026, 3, 15), QTime(0, 30), QTimeZone("Asia/Tokyo"));
  // Converted to UTC, nine hours behind, this run would read 15:30 on Saturday 14 March.
  EXPECT_EQ(CronDisplay::FormatWhen(tokyo, false), "Sun Mar 15, 2026   00:30");
}

// Seconds are rounded before a unit is chosen, so 59.6 becomes a minute and 0.4 becomes now.
// Larger units are cut, so 3599 seconds stay at 59 minutes.
TEST(CronDisplay, FromNow) {
  struct Case {
    double seconds;
    const char* text;
  };
  // 86400 + 59 * 60 is one day, no hours and 59 minutes: minutes are not shown beside days, and a
  // zero hour is left out. From 60 days (5184000 seconds) the hours go too.
  const Case cases[] = {
      {-30, "now"},
      {0.4, "now"},
      {1, "in 1 second"},
      {45, "in 45 seconds"},
      {59.6, "in 1 minute"},
      {3599, "in 59 minutes"},
      {3600, "in 1 h"},
      {5400, "in 1 h 30 min"},
      {86399, "in 23 h 59 min"},
      {86400, "in 1 day"},
      {86400 + 59 * 60, "in 1 day"},
      {90000, "in 1 day 1 h"},
      {172800 + 7200, "in 2 days 2 h"},
      {5183999, "in 59 days 23 h"},
      {5184000, "in 60 days"},
      {86400000, "in 1,000 days"},
  };
  for (const Case& c : cases) EXPECT_EQ(CronDisplay::FromNow(c.seconds).toStdString(), c.text) << c.seconds;
}

}  // namespace
