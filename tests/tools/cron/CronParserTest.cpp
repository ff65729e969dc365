// Reading cron expressions: the item forms of each field in both dialects,
// the shortcuts, the choice of dialect, and every message of a rejection.
#include "tools/cron/CronSchedule.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Values = std::vector<qint64>;

// The list comes back in ascending order and without repeats: 5-7 in standard cron gives 0, 5, 6.
std::vector<qint64> Selected(const CronField& field) { return field.List(); }

// Dialect 0 chooses by the number of parts: four or five are held against standard cron, six to
// eight against Quartz, even where the count is then rejected. 1 insists on standard cron and 2 on
// Quartz.
CronSchedule Parse(const char* expression, qint64 dialect = 0) {
  return CronSchedule::Parse(QString::fromUtf8(expression), dialect);
}

// Every message, by the expression that provokes it.
TEST(CronParser, RejectionMessages) {
  struct Case {
    const char* expression;
    qint64 dialect;
    const char* message;
  };
  // Shortcuts are expanded before the parts are counted, which is why @daily under dialect 2 is
  // told it has 5 fields. Messages differ in how they quote the input: a name comes back in
  // capitals (JANUARY), L-n as typed (l-99), a number by its value (060 gives 60). A number may
  // have at most five digits, so 000005 is refused although its value would fit. A range is split
  // at a dash that is not the first character, so 5- leaves an empty second end while -5 is quoted
  // whole.
  const Case cases[] = {
      {"", 0, "Type a cron expression, for example */15 9-17 * * 1-5"},
      {" \t ", 0, "Type a cron expression, for example */15 9-17 * * 1-5"},
      {"@often", 0, "Unknown shortcut @often. Try @yearly, @monthly, @weekly, @daily, @hourly or @reboot."},
      {"  @Daily   x ", 0, "Unknown shortcut @Daily x. Try @yearly, @monthly, @weekly, @daily, @hourly or @reboot."},
      {"@", 0, "Unknown shortcut @. Try @yearly, @monthly, @weekly, @daily, @hourly or @reboot."},
      {"* * * * *", 2,
       "Quartz expressions have 6 or 7 fields (second minute hour day-of-month month day-of-week [year]) but this "
       "has 5."},
      {"* * * * * * * *", 0,
       "Quartz expressions have 6 or 7 fields (second minute hour day-of-month month day-of-week [year]) but this "
       "has 8."},
      {"*/30 * * * * ?", 1, "Standard cron has 5 fields (minute hour day-of-month month day-of-week) but this has 6."},
      {"* * * *", 0, "Standard cron has 5 fields (minute hour day-of-month month day-of-week) but this has 4."},
      {"@daily", 2,
       "Quartz expressions have 6 or 7 fields (second minute hour day-of-month month day-of-week [year]) but this "
       "has 5."},
      {"1,,2 * * * *", 0, "Minute: there is an empty item in the list (a stray comma)."},
      {"* * * * 1,", 0, "Day of week: there is an empty item in the list (a stray comma)."},
      {"0 0 * * * *", 0,
       "In Quartz, one of day of month and day of week must be ? (for example 0 0 12 * * ? or 0 0 12 ? * MON)."},
      {"0 0 * ? * ?", 0, "Day of month and day of week can't both be ?. Use ? in one and a value or * in the other."},
      // Message 1: "?" outside the Quartz day fields.
      {"? * * * *", 0, "Minute: ? is only used in the day fields of Quartz expressions."},
      {"* * ? * *", 0, "Day of month: ? is only used in the day fields of Quartz expressions."},
      {"? * * * * ?", 0, "Second: ? is only used in the day fields of Quartz expressions."},
      {"0 0 0 * ? ?", 0, "Month: ? is only used in the day fields of Quartz expressions."},
      // Message 2: L-n, shown as typed.
      {"0 0 0 L-0 * ?", 0, "Day of month: L-n needs a number from 1 to 30 (got L-0)."},
      {"0 0 0 L-31 * ?", 0, "Day of month: L-n needs a number from 1 to 30 (got L-31)."},
      {"0 0 0 L- * ?", 0, "Day of month: L-n needs a number from 1 to 30 (got L-)."},
      {"0 0 0 L-3W * ?", 0, "Day of month: L-n needs a number from 1 to 30 (got L-3W)."},
      {"0 0 0 l-99 * ?", 0, "Day of month: L-n needs a number from 1 to 30 (got l-99)."},
      // Message 3: nW.
      {"0 0 0 0W * ?", 0, "Day of month: nW needs a day from 1 to 31 (got 0W)."},
      {"0 0 0 32W * ?", 0, "Day of month: nW needs a day from 1 to 31 (got 32W)."},
      {"0 0 0 W * ?", 0, "Day of month: nW needs a day from 1 to 31 (got W)."},
      // Message 4: n#k.
      {"0 0 0 ? * 6#0", 0,
       "Day of week: 6#0 should look like 6#3 (the third Friday) with a day and a number from 1 to 5."},
      {"0 0 0 ? * 6#6", 0,
       "Day of week: 6#6 should look like 6#3 (the third Friday) with a day and a number from 1 to 5."},
      {"0 0 0 ? * 8#1", 0,
       "Day of week: 8#1 should look like 6#3 (the third Friday) with a day and a number from 1 to 5."},
      {"0 0 0 ? * 6#", 0,
       "Day of week: 6# should look like 6#3 (the third Friday) with a day and a number from 1 to 5."},
      {"0 0 0 ? * 6#3#1", 0,
       "Day of week: 6#3#1 should look like 6#3 (the third Friday) with a day and a number from 1 to 5."},
      // A "#" in the first place is no n#k: the item is read as a value.
      {"0 0 0 ? * #3", 0, "Day of week: \"#3\" is not a number or a three-letter name."},
      // Message 5: nL.
      {"0 0 0 ? * 0L", 0,
       "Day of week: 0L should look like 6L (the last Friday of the month) with a day from 1 to 7 or a day name."},
      {"0 0 0 ? * 8L", 0,
       "Day of week: 8L should look like 6L (the last Friday of the month) with a day from 1 to 7 or a day name."},
      // Message 6: the step.
      {"*/0 * * * *", 0, "Minute: the step after / must be a whole number of 1 or more (got */0)."},
      {"5/ * * * *", 0, "Minute: the step after / must be a whole number of 1 or more (got 5/)."},
      {"0 */x * * *", 0, "Hour: the step after / must be a whole number of 1 or more (got */x)."},
      {"/5 * * * *", 0, "Minute: \"\" is not a number."},
      {"0 0 * /5 *", 0, "Month: \"\" is not a number or a three-letter name."},
      // Messages 7 and 8: ranges.
      {"1-2-3 * * * *", 0, "Minute: 1-2-3 isn't a valid range."},
      {"20-10 * * * *", 0, "Minute: the range 20-10 goes backwards."},
      // Messages 9 and 10: not a number (the text shows upper-cased).
      {"5- * * * *", 0, "Minute: \"\" is not a number."},
      {"-5 * * * *", 0, "Minute: \"-5\" is not a number."},
      {"000005 * * * *", 0, "Minute: \"000005\" is not a number."},
      {"0 0 * january *", 0, "Month: \"JANUARY\" is not a number or a three-letter name."},
      {"0 0 * jan-xyz *", 0, "Month: \"XYZ\" is not a number or a three-letter name."},
      {"0 mon * * *", 0, "Hour: \"MON\" is not a number."},
      {"0 0 L * *", 0, "Day of month: \"L\" is not a number."},
      {"0 0 * * 5L", 0, "Day of week: \"5L\" is not a number or a three-letter name."},
      {"0 0 * * 6#3", 0, "Day of week: \"6#3\" is not a number or a three-letter name."},
      // Message 11: out of bounds, with the bounds of the dialect.
      {"60 * * * *", 0, "Minute must be from 0 to 59 (got 60)."},
      {"060 * * * *", 0, "Minute must be from 0 to 59 (got 60)."},
      {"0 24 * * *", 0, "Hour must be from 0 to 23 (got 24)."},
      {"0 0 0 * *", 0, "Day of month must be from 1 to 31 (got 0)."},
      {"0 0 * 13 *", 0, "Month must be from 1 to 12 (got 13)."},
      {"0 0 * * 8", 0, "Day of week must be from 0 to 7 (got 8)."},
      {"0 0 0 ? * 0", 0, "Day of week must be from 1 to 7 (got 0)."},
      {"0 0 12 * * ? 2100", 0, "Year must be from 1970 to 2099 (got 2100)."},
      {"0 0 12 * * ? 1969", 0, "Year must be from 1970 to 2099 (got 1969)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const CronSchedule schedule = Parse(c.expression, c.dialect);
    // Nothing is dereferenced here, so a failed check does not stop the loop and the remaining
    // rows are still tried.
    EXPECT_FALSE(schedule.Valid);
    EXPECT_EQ(schedule.ErrorMessage.toStdString(), c.message);
  }
}

// What each accepted item selects, by field.
TEST(CronParser, ItemsSelectValues) {
  struct Case {
    const char* expression;
    int field;  // 1 minute, 2 hour, 3 day of month, 4 month, 5 day of week, 6 year
    // An empty list is a marker, used for day of month when it is ?; the loop then checks the Any
    // flag in place of the values.
    Values values;
  };
  // Days of the week are stored from 0 for Sunday to 6 for Saturday in both dialects. Quartz
  // numbers are one higher, so 2/2 picks 2, 4, 6 and stores 1, 3, 5. Standard 7 is stored as 0,
  // which is how 5-7 becomes 0, 5, 6. A step counts from the start of its range and stops at its
  // end: 1-5/10 selects just 1, as 11 lies beyond 5.
  const Case cases[] = {
      {"*/15 * * * *", 1, {0, 15, 30, 45}},
      {"5/15 * * * *", 1, {5, 20, 35, 50}},
      {"10-20/5 * * * *", 1, {10, 15, 20}},
      {"1-5/10 * * * *", 1, {1}},
      {"1,1,3 * * * *", 1, {1, 3}},
      {"0 0 * jan-mar *", 4, {1, 2, 3}},
      {"0 0 * Jan,FEB,12 *", 4, {1, 2, 12}},
      {"0 0 * * 0", 5, {0}},
      {"0 0 * * 7", 5, {0}},
      {"0 0 * * sun", 5, {0}},
      {"0 0 * * 5-7", 5, {0, 5, 6}},
      {"0 0 * * *", 5, {0, 1, 2, 3, 4, 5, 6}},
      {"0 0 * * */2", 5, {0, 2, 4, 6}},
      // A stepped single value runs to the upper bound 7, which is Sunday.
      {"0 0 * * 1/2", 5, {0, 1, 3, 5}},
      {"0 0 0 ? * 1", 5, {0}},
      {"0 0 0 ? * SUN", 5, {0}},
      {"0 0 0 ? * 7", 5, {6}},
      {"0 0 0 ? * SAT", 5, {6}},
      {"0 0 0 ? * MON-FRI", 5, {1, 2, 3, 4, 5}},
      {"0 0 0 ? * *", 5, {0, 1, 2, 3, 4, 5, 6}},
      {"0 0 0 ? * 2/2", 5, {1, 3, 5}},
      {"0 0 0 ? * *", 3, {}},
      {"0 0 0 * * ? 2030", 6, {2030}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const CronSchedule schedule = Parse(c.expression);
    ASSERT_TRUE(schedule.Valid) << schedule.ErrorMessage.toStdString();
    // Year is null without a seventh part; only the 2030 row, which has one, uses index 6.
    const std::shared_ptr<CronField> fields[] = {schedule.Second, schedule.Minute, schedule.Hour, schedule.Dom,
                                                 schedule.Mon,    schedule.Dow,    schedule.Year};
    // A question mark selects the 31 days and sets Any, so comparing its list with the empty
    // marker would fail; continue skips that.
    if (c.field == 3 && c.values.empty()) {
      EXPECT_TRUE(fields[3]->Any);
      EXPECT_EQ(fields[3]->Count(), 31);
      continue;
    }
    EXPECT_EQ(Selected(*fields[c.field]), c.values);
  }
}

// The day forms are kept apart from the plain values: the flags absorb repeats, LastOffset holds a
// single number, and the vectors gain an entry for each item.
TEST(CronParser, QuartzDayForms) {
  const CronSchedule dom = Parse("0 0 12 L,LW,lw,L-3,L-5,15W,15W,1 * ?");
  ASSERT_TRUE(dom.Valid) << dom.ErrorMessage.toStdString();
  EXPECT_TRUE(dom.Dom->LastDay);
  EXPECT_TRUE(dom.Dom->LastWeekday);
  EXPECT_EQ(dom.Dom->LastOffset, 5);  // the later L-n wins
  // Repeats stay in the list. The outer parentheses keep the comma inside the braces from
  // splitting the macro's arguments.
  EXPECT_EQ(dom.Dom->NearestWeekdays, (Values{15, 15}));
  // Day forms set no plain day, so 1 is the only value.
  EXPECT_EQ(dom.Dom->List(), Values{1});
  EXPECT_TRUE(dom.Dow->Any);

  const CronSchedule dow = Parse("0 0 12 ? * L,6L,FRIL,6#3,FRI#3,fri#1");
  ASSERT_TRUE(dow.Valid) << dow.ErrorMessage.toStdString();
  // A bare L in the day of week means Saturday, stored as 6. 6L and FRIL both give 5, the stored
  // number of Friday.
  EXPECT_EQ(dow.Dow->LastDays, (Values{6, 5, 5}));
  // Each entry is the stored day times ten plus the place in the month: FRI#3 is 5 * 10 + 3 = 53,
  // fri#1 is 51.
  EXPECT_EQ(dow.Dow->NthDays, (Values{53, 53, 51}));
  EXPECT_EQ(dow.Dow->Count(), 0);
  EXPECT_TRUE(dow.Dom->Any);
}

TEST(CronParser, DialectAndFields) {
  const CronSchedule standard = Parse("*/5 * * * *");
  ASSERT_TRUE(standard.Valid);
  EXPECT_FALSE(standard.Quartz);
  // Standard cron has no seconds part, yet Second is present and selects 0. Its Text stays empty
  // because nothing was typed for it.
  EXPECT_EQ(standard.Second->List(), Values{0});
  EXPECT_TRUE(standard.Second->Text.isEmpty());
  EXPECT_EQ(standard.Minute->Text, "*/5");
  EXPECT_TRUE(standard.Minute->Star);
  // Year is a null pointer unless a seventh part was typed, so code that reads it must test it
  // first.
  EXPECT_FALSE(standard.Year);

  // Blanks around, runs of blanks and tabs between the parts: the same.
  for (const char* spaced : {"  */5 * * * *  ", "*/5   *  * * *", "*/5\t*\t\t* * *"}) {
    const CronSchedule same = Parse(spaced);
    EXPECT_TRUE(same.Valid) << spaced;
    EXPECT_EQ(same.Minute->List(), standard.Minute->List()) << spaced;
  }

  const CronSchedule quartz = Parse("*/30 * * * * ?");
  ASSERT_TRUE(quartz.Valid);
  EXPECT_TRUE(quartz.Quartz);
  EXPECT_EQ(quartz.Second->List(), (Values{0, 30}));
  EXPECT_TRUE(quartz.Dow->Any);
  // An asterisk selects the same 31 days as ?, but Any is kept for ?.
  EXPECT_FALSE(quartz.Dom->Any);
  EXPECT_FALSE(quartz.Year);

  const CronSchedule year = Parse("0 0 12 * * ? 2030");
  ASSERT_TRUE(year.Valid);
  ASSERT_TRUE(year.Year);
  EXPECT_EQ(year.Year->List(), Values{2030});

  // Star: the text begins with "*".
  EXPECT_TRUE(Parse("*,5 * * * *").Minute->Star);
  // 5,* takes in the sixty minutes just as *,5 does; Star looks at the first character and not at
  // the selection.
  EXPECT_FALSE(Parse("5,* * * * *").Minute->Star);
}

// A shortcut is replaced by five ordinary parts, so Text in each field holds the expansion while
// Shortcut keeps the typed word. @weekly, for instance, becomes 0 0 * * 0.
TEST(CronParser, Shortcuts) {
  struct Case {
    const char* text;
    const char* minute;
    const char* hour;
    const char* dom;
    const char* mon;
    const char* dow;
  };
  const Case cases[] = {
      {"@yearly", "0", "0", "1", "1", "*"},  {"@annually", "0", "0", "1", "1", "*"},
      {"@monthly", "0", "0", "1", "*", "*"}, {"@weekly", "0", "0", "*", "*", "0"},
      {"@daily", "0", "0", "*", "*", "*"},   {"@midnight", "0", "0", "*", "*", "*"},
      {"@hourly", "0", "*", "*", "*", "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CronSchedule schedule = Parse(c.text);
    ASSERT_TRUE(schedule.Valid);
    EXPECT_FALSE(schedule.Quartz);
    EXPECT_EQ(schedule.Shortcut, c.text);
    EXPECT_EQ(schedule.Minute->Text, c.minute);
    EXPECT_EQ(schedule.Hour->Text, c.hour);
    EXPECT_EQ(schedule.Dom->Text, c.dom);
    EXPECT_EQ(schedule.Mon->Text, c.mon);
    EXPECT_EQ(schedule.Dow->Text, c.dow);
  }
  // Any case is a shortcut; Shortcut keeps what was typed, trimmed.
  const CronSchedule capitals = Parse("  @DAILY ");
  ASSERT_TRUE(capitals.Valid);
  EXPECT_EQ(capitals.Shortcut, "@DAILY");
  // A count error after the expansion still names the shortcut.
  EXPECT_EQ(Parse("@daily", 2).Shortcut, "@daily");

  // @reboot is accepted under the three dialects alike, even where @daily fails the count. Minute
  // is null although Valid is true, so IsReboot has to be tested before a field is read.
  for (qint64 dialect : {0, 1, 2}) {
    const CronSchedule reboot = Parse("@ReBoot", dialect);
    EXPECT_TRUE(reboot.Valid);
    EXPECT_TRUE(reboot.IsReboot);
    EXPECT_FALSE(reboot.Quartz);
    EXPECT_TRUE(reboot.Shortcut.isEmpty());
    EXPECT_FALSE(reboot.Minute);
  }
}

// Parts are read from left to right, and each item is stored as soon as it is read. When 99 is
// refused as an hour, minute 5 and hour 1 are already in place, while the later fields exist but
// are blank. Filled fields are therefore no sign of success; Valid is.
TEST(CronParser, ARejectedFieldLeavesTheEarlierFieldsFilled) {
  const CronSchedule schedule = Parse("5 1,99 * * *");
  EXPECT_FALSE(schedule.Valid);
  EXPECT_EQ(schedule.Minute->List(), Values{5});
  EXPECT_EQ(schedule.Hour->List(), Values{1});  // the item before the bad one
  ASSERT_TRUE(schedule.Dom);
  EXPECT_EQ(schedule.Dom->Count(), 0);
  EXPECT_TRUE(schedule.Dow->Text.isEmpty());
}

// ToNumber takes one to five ASCII digits and nothing else, neither sign nor blank. Leading zeros
// count towards the five.
TEST(CronParser, ToNumberAndNameIndex) {
  qint64 number = -1;
  EXPECT_TRUE(CronSchedule::ToNumber(QStringLiteral("00042"), number));
  EXPECT_EQ(number, 42);
  EXPECT_TRUE(CronSchedule::ToNumber(QStringLiteral("99999"), number));
  EXPECT_EQ(number, 99999);
  for (const char* bad : {"", "123456", "+1", "1 ", "1a", "\xd9\xa3"}) {
    // Setting -7 before each call shows that a refused text leaves the caller's number untouched.
    number = -7;
    EXPECT_FALSE(CronSchedule::ToNumber(QString::fromUtf8(bad), number)) << bad;
    EXPECT_EQ(number, -7);
  }
  const QStringList names = {"SUN", "MON"};
  EXPECT_EQ(CronSchedule::NameIndex(names, QStringLiteral("mon")), 1);
  // A name must match in full, ignoring case; MON as the beginning of MONDAY does not count. For
  // the same reason january is rejected in a month field.
  EXPECT_EQ(CronSchedule::NameIndex(names, QStringLiteral("MONDAY")), -1);
}

}  // namespace
