// The English sentence of a schedule and the phrases it is built from.
#include "tools/cron/CronDescriber.h"
#include "tools/cron/CronSchedule.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Turns an expression into a schedule and reports a bad one with the parser's own message. It uses
// an expectation because a fatal GoogleTest assertion cannot be used in a function that returns a
// value, so the schedule is returned either way.
CronSchedule Parse(const char* expression) {
  CronSchedule schedule = CronSchedule::Parse(QString::fromUtf8(expression), 0);
  EXPECT_TRUE(schedule.Valid) << expression << ": " << schedule.ErrorMessage.toStdString();
  return schedule;
}

// Covers the part of the sentence that tells the time of day. Five fields start with the minute;
// with six fields a second comes first, as in the rows that end in a question mark.
TEST(CronDescriber, TimePhrases) {
  struct Case {
    const char* expression;
    const char* phrase;
    // True for phrases that already tell of a steady repetition, such as "at minute 15 of every
    // hour". False for clock times, and also for a fixed minute within chosen hours, such as "at
    // minute 0, every 2 hours".
    bool repeating;
  };
  // Values count as a step when they are evenly spaced and the next one would leave the range.
  // Hours 9 and 17 are 8 apart, and 25 is no hour, so they read "every 8 hours"; minutes 5 and 20
  // would go on to 35, so they are listed. Three or more hours in a row become a range. Other
  // hours with one fixed minute are written as clock times, as in the row with eight of them,
  // while the nine hours of 0-2,10-15 are given as slots.
  const Case cases[] = {
      {"* * * * *", "every minute", true},
      {"*/5 * * * *", "every 5 minutes", true},
      {"5/15 * * * *", "every 15 minutes, starting at minute 5", true},
      {"0 * * * *", "every hour, on the hour", true},
      {"15 * * * *", "at minute 15 of every hour", true},
      {"5,20 * * * *", "at minutes 5 and 20 past every hour", true},
      {"5,6 * * * *", "at minutes 5 and 6 past every hour", true},
      {"10-20/5 * * * *", "at minutes 10, 15 and 20 past every hour", true},
      {"0-10 * * * *", "every minute from 0 through 10 past every hour", true},
      {"* 9-17 * * *", "every minute from 09:00 through 17:59", true},
      {"* 9 * * *", "every minute from 09:00 through 09:59", true},
      {"* 9,10 * * *", "every minute from 09:00 through 10:59", true},
      {"* 9,17 * * *", "every minute every 8 hours, starting at 09:00", true},
      {"* 9,11,14 * * *", "every minute during 09:00-09:59, 11:00-11:59 and 14:00-14:59", true},
      {"0 0 * * *", "at 00:00", false},
      {"30 9 * * *", "at 09:30", false},
      {"0 9,10 * * *", "at 09:00 and 10:00", false},
      {"0 */6 * * *", "at 00:00, 06:00, 12:00 and 18:00", false},
      {"0 0,3,6,9,12,15,18,21 * * *", "at 00:00, 03:00, 06:00, 09:00, 12:00, 15:00, 18:00 and 21:00", false},
      {"0 */2 * * *", "at minute 0, every 2 hours", false},
      {"0 1-23/2 * * *", "at minute 0, every 2 hours, starting at 01:00", false},
      {"0 9,10,11 * * *", "at minute 0, every hour from 09:00 through 11:59", false},
      {"30 9-17 * * *", "at minute 30, every hour from 09:00 through 17:59", false},
      // Many hours that are neither a run nor a step: each hour's slot.
      {"5 0-2,10-15 * * *",
       "at minute 5, during 00:00-00:59, 01:00-01:59, 02:00-02:59, 10:00-10:59, 11:00-11:59, 12:00-12:59, "
       "13:00-13:59, 14:00-14:59 and 15:00-15:59",
       false},
      {"*/15 9-17 * * *", "every 15 minutes, from 09:00 through 17:59", true},
      {"0,30 9,13 * * *", "every 30 minutes, during 09:00-09:59 and 13:00-13:59", true},
      {"* * * * * ?", "every second", true},
      {"0 * * * * ?", "every minute", true},
      {"30 * * * * ?", "at second 30", true},
      {"*/10 * * * * ?", "every 10 seconds", true},
      {"10,20 * * * * ?", "at seconds 10 and 20", true},
      {"10-20 * * * * ?", "every second from 10 through 20", true},
      {"0 0 12 * * ?", "at 12:00", false},
      {"0 30 9 * * ?", "at 09:30", false},
      {"15 30 9 * * ?", "at 09:30:15", false},
      {"15 30 9,17 * * ?", "at second 15, at 09:30 and 17:30", false},
      {"*/10 */5 * * * ?", "every 10 seconds, every 5 minutes", true},
      {"5 */10 * * * ?", "at second 5, every 10 minutes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    // Starts as the opposite of the expected value, so the check below fails if TimePhrase does
    // not set it.
    bool repeating = !c.repeating;
    EXPECT_EQ(CronDescriber::TimePhrase(Parse(c.expression), repeating).toStdString(), c.phrase);
    EXPECT_EQ(repeating, c.repeating);
  }
}

// Describe joins the phrases with commas in a fixed order, time, days, month and year, and starts
// with a capital letter. The table also fixes which phrases are left out.
TEST(CronDescriber, Sentences) {
  struct Case {
    // The day numbers depend on the form. With five fields 0 and 7 are both Sunday, so 1-5 is
    // Monday through Friday. With six fields Sunday is 1, so 2#1 is the first Monday, 6L the last
    // Friday, and L alone the last Saturday.
    const char* expression;
    const char* sentence;
  };
  const Case cases[] = {
      {"@reboot", "Runs once, each time the system starts up. (@reboot has no repeating schedule.)"},
      {"* * * * *", "Every minute"},
      {"*/10 * * * * ?", "Every 10 seconds"},
      {"30 9 * * *", "At 09:30, every day"},
      {"0 30 9 * * ?", "At 09:30, every day"},
      {"15 30 9 * * ?", "At 09:30:15, every day"},
      {"0 9 * * 1-5", "At 09:00, on weekdays (Monday through Friday)"},
      {"*/15 9-17 * * 1-5", "Every 15 minutes, from 09:00 through 17:59, on weekdays (Monday through Friday)"},
      {"5 4 * * sun", "At 04:05, on Sunday"},
      {"0 9 * * FRI,SAT,SUN", "At 09:00, on Sunday, Friday and Saturday"},
      {"0 9 * * 1-7", "At 09:00, every day"},
      {"0 12 1 * 1", "At 12:00, on day 1 of the month, or on Monday (either one is enough)"},
      {"0 12 */2 * 1", "At 12:00, every 2 days of the month and on Monday"},
      // Either day field is enough, and one of them takes every day: the
      // schedule fires daily, so the sentence says so.
      {"0 12 1-31 * 1", "At 12:00, every day"},
      {"0 12 1 * 0-6", "At 12:00, every day"},
      {"0 12 1 * 1-7", "At 12:00, every day"},
      {"*/5 * 1 * *", "Every 5 minutes, on day 1 of the month"},
      {"0 0 1 1 *", "At 00:00, on day 1 of the month, in January"},
      {"@yearly", "At 00:00, on day 1 of the month, in January"},
      {"0 0 1 */12 *", "At 00:00, on day 1 of the month, in January"},
      {"0 0 1 2/3 *", "At 00:00, on day 1 of the month, every 3 months, starting in February"},
      {"0 0 1 */3 *", "At 00:00, on day 1 of the month, every 3 months"},
      {"0 0 * 1,7 *", "At 00:00, every 6 months"},
      {"0 0 * 6-8 *", "At 00:00, from June through August"},
      {"0 0 * 3,5 *", "At 00:00, in March and May"},
      {"0 0 10,25 * *", "At 00:00, every 15 days of the month, starting on day 10"},
      {"0 0 1,17 * *", "At 00:00, every 16 days of the month"},
      {"0 0 1-10 * *", "At 00:00, on days 1 through 10"},
      {"0 0 1,15,20 * *", "At 00:00, on days 1, 15 and 20 of the month"},
      {"0 0 12 L * ?", "At 12:00, on the last day of the month"},
      {"0 0 12 LW * ?", "At 12:00, on the last weekday of the month"},
      {"0 0 12 L-1 * ?", "At 12:00, on the day 1 day before the end of the month"},
      {"0 0 12 L-3 * ?", "At 12:00, on the day 3 days before the end of the month"},
      {"0 0 12 15W * ?", "At 12:00, on the weekday nearest day 15"},
      {"0 0 12 1,L * ?", "At 12:00, on day 1 of the month and on the last day of the month"},
      {"0 0 12 L,15W,LW,L-2,3 * ?",
       "At 12:00, on day 3 of the month and on the last day of the month and on the last weekday of the month and "
       "on the day 2 days before the end of the month and on the weekday nearest day 15"},
      {"0 0 12 ? * MON-FRI", "At 12:00, on weekdays (Monday through Friday)"},
      {"0 0 12 ? * 2#1", "At 12:00, on the first Monday of the month"},
      {"0 0 12 ? * 6#5", "At 12:00, on the fifth Friday of the month"},
      {"0 0 12 ? * L", "At 12:00, on the last Saturday of the month"},
      {"0 0 12 ? * MON,6L", "At 12:00, on Monday and on the last Friday of the month"},
      {"0 0 12 ? * 6#3,6#5", "At 12:00, on the third Friday of the month and on the fifth Friday of the month"},
      {"0 0 12 ? 1-6 6#3", "At 12:00, on the third Friday of the month, from January through June"},
      {"0 0 12 1 JAN ? 2030", "At 12:00, on day 1 of the month, in January, in 2030"},
      {"0 0 12 * * ? 2030", "At 12:00, in 2030"},
      {"0 0 12 * * ? 2025-2030", "At 12:00, from 2025 through 2030"},
      {"0 0 12 * * ? 2025,2027", "At 12:00, in 2025 and 2027"},
      {"0 0 12 * * ? 2030/10", "At 12:00, in 2030, 2040, 2050, 2060, 2070, 2080 and 2090"},
      {"0 0 12 * * ? 1970-2099", "At 12:00, every day"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Parse(c.expression).Describe().toStdString(), c.sentence);
  }
  // Minute 61 is out of range, and a schedule that failed to parse describes itself as empty text.
  // The parser is called directly because the helper above would report the bad expression as a
  // failure.
  EXPECT_TRUE(CronSchedule::Parse(QStringLiteral("61 * * * *"), 0).Describe().isEmpty());
}

// Checks the three phrase functions one at a time, without the joining and the "every day" wording
// that Describe adds.
TEST(CronDescriber, DayAndMonthPhrases) {
  struct Case {
    const char* expression;
    // Empty text means that the field sets no limit, whether it was written as a star, a question
    // mark or a full range such as 1-31.
    const char* dom;
    const char* dow;
    const char* month;
  };
  const Case cases[] = {
      {"0 0 * * *", "", "", ""},
      {"0 0 1-31 * 0-6", "", "", ""},
      {"0 0 9,10 * *", "on days 9 and 10 of the month", "", ""},
      {"0 0 1,16 * *", "on days 1 and 16 of the month", "", ""},
      {"0 0 1-31/10 * *", "every 10 days of the month", "", ""},
      {"0 0 0 1W,15W * ?", "on the weekday nearest day 1 and on the weekday nearest day 15", "", ""},
      {"0 0 0 ? * *", "", "", ""},
      {"0 0 * * 0,6", "", "on weekends (Saturday and Sunday)", ""},
      {"0 0 * * 6,0", "", "on weekends (Saturday and Sunday)", ""},
      {"0 0 * * SAT,SUN", "", "on weekends (Saturday and Sunday)", ""},
      {"0 0 * * 0-4", "", "on Sunday through Thursday", ""},
      {"0 0 * * 1-6", "", "on Monday through Saturday", ""},
      {"0 0 * * 5,6", "", "on Friday and Saturday", ""},
      {"0 0 * * */2", "", "on Sunday, Tuesday, Thursday and Saturday", ""},
      {"0 0 * 1-12 *", "", "", ""},
      {"0 0 * 1,2 *", "", "", "in January and February"},
      {"0 0 * 1-3,10-12 *", "", "", "in January, February, March, October, November and December"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const CronSchedule schedule = Parse(c.expression);
    EXPECT_EQ(CronDescriber::DomPhrase(*schedule.Dom).toStdString(), c.dom);
    EXPECT_EQ(CronDescriber::DowPhrase(*schedule.Dow).toStdString(), c.dow);
    EXPECT_EQ(CronDescriber::MonthPhrase(schedule).toStdString(), c.month);
  }
}

TEST(CronDescriber, SmallTextFunctions) {
  // An empty list gives empty text and a single item stands alone. With three items no comma comes
  // before the "and".
  EXPECT_EQ(CronDescriber::AndList({}), "");
  EXPECT_EQ(CronDescriber::AndList({"a"}), "a");
  EXPECT_EQ(CronDescriber::AndList({"a", "b"}), "a and b");
  EXPECT_EQ(CronDescriber::AndList({"a", "b", "c"}), "a, b and c");
  EXPECT_TRUE(CronDescriber::Contiguous({3, 4, 5}));
  // Two neighbours do not count as a run, which is why days 9 and 10 read "on days 9 and 10" and
  // not "9 through 10". The values also have to rise by one, so a falling list is refused.
  EXPECT_FALSE(CronDescriber::Contiguous({3, 4}));
  EXPECT_FALSE(CronDescriber::Contiguous({5, 4, 3}));
  EXPECT_EQ(CronDescriber::Pad2(0), "00");
  EXPECT_EQ(CronDescriber::Pad2(9), "09");
  EXPECT_EQ(CronDescriber::Pad2(10), "10");
  // The unit is passed in the singular, and EveryN adds the plural ending.
  EXPECT_EQ(CronDescriber::EveryN(2, QStringLiteral("hour")), "every 2 hours");
  EXPECT_EQ(CronDescriber::OrdinalWord(4), "fourth");
  // Five is the highest ordinal a schedule needs, as no weekday falls more than five times in a
  // month.
  EXPECT_EQ(CronDescriber::OrdinalWord(5), "fifth");
  EXPECT_EQ(CronDescriber::MonthNames().size(), 12);
  // Sunday comes first, so index 0 agrees with the day number 0 of a five-field expression.
  EXPECT_EQ(CronDescriber::DayNames().first(), "Sunday");
}

}  // namespace
