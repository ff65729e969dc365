// The queries of one parsed field: count, list, "every value" and the step
// pattern that the description and the field table read.
#include "tools/cron/CronField.h"
#include "tools/cron/CronSchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Values = std::vector<qint64>;

// The field at `index` (0 Second ... 6 Year) of a parsed expression.
const CronField& FieldOf(const CronSchedule& schedule, int index) {
  // The array holds copies of the shared pointers, but the schedule still owns the field, so the
  // returned reference is valid only while the schedule lives. Index 6 needs a seven-part
  // expression: without a year part the Year pointer is null.
  const std::shared_ptr<CronField> fields[] = {schedule.Second, schedule.Minute, schedule.Hour, schedule.Dom,
                                               schedule.Mon,    schedule.Dow,    schedule.Year};
  return *fields[index];
}

TEST(CronField, ANewFieldSelectsNothing) {
  const CronField field(QStringLiteral("Minute"), 0, 59);
  qint64 first = -1;
  qint64 step = -1;
  EXPECT_EQ(field.Count(), 0);
  EXPECT_TRUE(field.List().empty());
  EXPECT_FALSE(field.IsAll());
  EXPECT_FALSE(field.HasSpecials());
  EXPECT_FALSE(field.Steps(first, step));
  // -1 stands for no L-n form; 0 would already count as one.
  EXPECT_EQ(field.LastOffset, -1);
  EXPECT_EQ(field.Values.size(), 60u);
}

// Steps() accepts evenly spaced values only when the next one would leave the range. 9 and 17
// qualify, since 17 + 8 = 25 is past hour 23; 0-30/10 does not, since 40 is still a minute.
TEST(CronField, QueriesOfParsedFields) {
  struct Case {
    const char* expression;
    int field;
    qint64 count;
    bool all;
    bool steps;
    qint64 first;
    qint64 step;
    Values list;  // empty: not checked
  };
  const Case cases[] = {
      {"* * * * *", 1, 60, true, false, 0, 0, {}},
      {"*/15 * * * *", 1, 4, false, true, 0, 15, {0, 15, 30, 45}},
      {"5/15 * * * *", 1, 4, false, true, 5, 15, {5, 20, 35, 50}},
      // Stops before the top of the range: a bounded range, not a step.
      {"0-30/10 * * * *", 1, 4, false, false, 0, 0, {0, 10, 20, 30}},
      {"0 9,17 * * *", 2, 2, false, true, 9, 8, {9, 17}},
      {"0 0,12 * * *", 2, 2, false, true, 0, 12, {0, 12}},
      {"0 1,2 * * *", 2, 2, false, false, 0, 0, {1, 2}},
      {"0 5 * * *", 2, 1, false, false, 0, 0, {5}},
      {"0 0,5,10,20 * * *", 2, 4, false, false, 0, 0, {}},
      {"0 0 12 * * ? *", 6, 130, true, false, 0, 0, {}},
      {"0 0 12 * * ? */10", 6, 13, false, true, 1970, 10, {}},
      {"0 0 * * 1-7", 5, 7, true, false, 0, 0, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const CronSchedule schedule = CronSchedule::Parse(QString::fromLatin1(c.expression), 0);
    ASSERT_TRUE(schedule.Valid) << schedule.ErrorMessage.toStdString();
    const CronField& field = FieldOf(schedule, c.field);
    qint64 first = -1;
    qint64 step = -1;
    EXPECT_EQ(field.Count(), c.count);
    EXPECT_EQ(field.IsAll(), c.all);
    EXPECT_EQ(field.Steps(first, step), c.steps);
    // Where no step is expected, the 0, 0 in the row is filler and is not compared.
    if (c.steps) {
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(step, c.step);
    }
    if (!c.list.empty()) {
      EXPECT_EQ(field.List(), c.list);
    }
  }
}

// IsAll() needs a full set of values and no day form. The question mark fills the set, so it
// passes; 1-31,L has the same count of 31 and fails.
TEST(CronField, DayFormsCountAsSpecialsButQuestionMarkDoesNot) {
  struct Case {
    const char* expression;
    int field;
    qint64 count;
    bool specials;
    bool all;
  };
  const Case cases[] = {
      {"0 0 12 ? * MON", 3, 31, false, true},
      {"0 0 12 L * ?", 3, 0, true, false},
      // Every value set, yet "L" keeps it from meaning every day.
      {"0 0 12 1-31,L * ?", 3, 31, true, false},
      {"0 0 12 ? * 6#3,FRI#3", 5, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const CronSchedule schedule = CronSchedule::Parse(QString::fromLatin1(c.expression), 0);
    ASSERT_TRUE(schedule.Valid) << schedule.ErrorMessage.toStdString();
    const CronField& field = FieldOf(schedule, c.field);
    EXPECT_EQ(field.Count(), c.count);
    EXPECT_EQ(field.HasSpecials(), c.specials);
    EXPECT_EQ(field.IsAll(), c.all);
  }
  // Built by hand because the parser rejects L-0. An offset of 0 must still count as a form, as -1
  // is the value for none.
  CronField offset(QStringLiteral("Day of month"), 1, 31);
  offset.LastOffset = 0;
  EXPECT_TRUE(offset.HasSpecials());
}

}  // namespace
