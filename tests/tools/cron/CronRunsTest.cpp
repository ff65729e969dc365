// Calendar tests of a schedule and the search for its next runs, with the
// present handed in and zones fixed by name.
#include "tools/cron/CronSchedule.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <vector>

namespace {

CronSchedule Parse(const char* expression, qint64 dialect = 0) {
  CronSchedule schedule = CronSchedule::Parse(QString::fromUtf8(expression), dialect);
  EXPECT_TRUE(schedule.Valid) << expression << ": " << schedule.ErrorMessage.toStdString();
  return schedule;
}

// Seconds since 1970 of an ISO local time in `zone`.
double At(const char* iso, const QTimeZone& zone) {
  QDateTime local = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
  local = QDateTime(local.date(), local.time(), zone);
  return static_cast<double>(local.toMSecsSinceEpoch()) / 1000.0;
}

// Runs as "yyyy-MM-ddTHH:mm:ss" in their own zone.
QStringList Local(const QList<QDateTime>& runs) {
  QStringList texts;
  for (const QDateTime& run : runs) texts << run.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  return texts;
}

const QTimeZone kUtc("UTC");

TEST(CronCalendar, WeekdaysAndMonthLengths) {
  EXPECT_EQ(CronSchedule::WeekdayOf(1970, 1, 1), 4);
  EXPECT_EQ(CronSchedule::WeekdayOf(2000, 1, 1), 6);
  EXPECT_EQ(CronSchedule::WeekdayOf(2026, 3, 1), 0);
  // Every day from 1970 through 2100 against Qt's calendar (Qt: Monday 1 .. Sunday 7).
  for (QDate date(1970, 1, 1); date <= QDate(2100, 12, 31); date = date.addDays(1)) {
    ASSERT_EQ(CronSchedule::WeekdayOf(date.year(), date.month(), date.day()), date.dayOfWeek() % 7)
        << date.toString(Qt::ISODate).toStdString();
  }
  EXPECT_EQ(CronSchedule::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(CronSchedule::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(CronSchedule::DaysInMonth(2100, 2), 28);
  EXPECT_EQ(CronSchedule::DaysInMonth(2026, 4), 30);
  EXPECT_EQ(CronSchedule::DaysInMonth(2026, 12), 31);
}

TEST(CronCalendar, LastAndNearestWeekdays) {
  // 31 May 2026 is a Sunday, 31 January 2026 a Saturday, 28 February 2027 a Sunday.
  EXPECT_EQ(CronSchedule::LastWeekdayOfMonth(2026, 5), 29);
  EXPECT_EQ(CronSchedule::LastWeekdayOfMonth(2026, 1), 30);
  EXPECT_EQ(CronSchedule::LastWeekdayOfMonth(2027, 2), 26);
  EXPECT_EQ(CronSchedule::LastWeekdayOfMonth(2026, 3), 31);
  // 1 August 2026 is a Saturday: Monday the 3rd, not Friday 31 July.
  EXPECT_EQ(CronSchedule::NearestWeekday(2026, 8, 1), 3);
  EXPECT_EQ(CronSchedule::NearestWeekday(2026, 5, 31), 29);
  EXPECT_EQ(CronSchedule::NearestWeekday(2026, 8, 15), 14);  // Saturday -> Friday
  EXPECT_EQ(CronSchedule::NearestWeekday(2026, 8, 16), 17);  // Sunday -> Monday
  EXPECT_EQ(CronSchedule::NearestWeekday(2026, 8, 12), 12);
  EXPECT_EQ(CronSchedule::NearestWeekday(2026, 4, 31), 0);
  EXPECT_EQ(CronSchedule::NearestWeekday(2026, 2, 30), 0);
}

// Which days of a month pass the day fields.
TEST(CronMatching, DaysThatPass) {
  struct Case {
    const char* expression;
    int year;
    int month;
    std::vector<int> days;
  };
  const Case cases[] = {
      // Standard: two restricted fields widen each other (13th or Friday).
      {"0 0 13 * 5", 2026, 3, {6, 13, 20, 27}},
      // A starred field narrows: odd days that are Mondays.
      {"0 0 */2 * 1", 2026, 3, {9, 23}},
      {"0 0 * * 1", 2026, 3, {2, 9, 16, 23, 30}},
      {"0 0 13 * *", 2026, 3, {13}},
      // Quartz day forms.
      {"0 0 0 1W * ?", 2026, 8, {3}},
      {"0 0 0 31W * ?", 2026, 5, {29}},
      {"0 0 0 LW * ?", 2026, 5, {29}},
      {"0 0 0 LW * ?", 2026, 1, {30}},
      {"0 0 0 LW * ?", 2027, 2, {26}},
      {"0 0 0 31W * ?", 2026, 4, {}},
      {"0 0 0 30W * ?", 2028, 2, {}},
      {"0 0 0 L * ?", 2028, 2, {29}},
      {"0 0 0 L * ?", 2026, 2, {28}},
      {"0 0 0 L-3 * ?", 2026, 2, {25}},
      {"0 0 0 L-30 * ?", 2026, 2, {}},
      {"0 0 0 1,L * ?", 2026, 4, {1, 30}},
      {"0 0 0 ? * 6#5", 2026, 2, {}},
      {"0 0 0 ? * 6#5", 2026, 5, {29}},
      {"0 0 0 ? * 6#3", 2026, 3, {20}},
      {"0 0 0 ? * 6L", 2026, 3, {27}},
      {"0 0 0 ? * L", 2026, 3, {28}},
      {"0 0 0 ? * MON", 2026, 3, {2, 9, 16, 23, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const CronSchedule schedule = Parse(c.expression);
    std::vector<int> days;
    for (int day = 1; day <= CronSchedule::DaysInMonth(c.year, c.month); ++day) {
      if (schedule.DayMatches(c.year, c.month, day)) days.push_back(day);
    }
    EXPECT_EQ(days, c.days) << c.year << "-" << c.month;
  }
}

TEST(CronMatching, YearField) {
  const CronSchedule year = Parse("0 0 0 * * ? 2030");
  EXPECT_TRUE(year.YearMatches(2030));
  EXPECT_FALSE(year.YearMatches(2029));
  EXPECT_FALSE(year.YearMatches(2031));
  EXPECT_FALSE(year.YearMatches(2100));
  const CronSchedule none = Parse("0 0 0 * * ?");
  EXPECT_TRUE(none.YearMatches(2100));
  EXPECT_TRUE(Parse("0 0 * * *").YearMatches(2500));
}

TEST(CronRuns, NormalizeCarriesForward) {
  qint64 y = 2026, mo = 12, d = 31, h = 23, mi = 60, s = 0;
  CronSchedule::Normalize(y, mo, d, h, mi, s);
  EXPECT_EQ((std::vector<qint64>{y, mo, d, h, mi, s}), (std::vector<qint64>{2027, 1, 1, 0, 0, 0}));
  y = 2028, mo = 2, d = 30, h = 0, mi = 0, s = 0;
  CronSchedule::Normalize(y, mo, d, h, mi, s);
  EXPECT_EQ((std::vector<qint64>{y, mo, d}), (std::vector<qint64>{2028, 3, 1}));
}

TEST(CronRuns, FirstRunsAfterThePresent) {
  struct Case {
    const char* expression;
    const char* now;  // local time in UTC
    QStringList runs;
  };
  const Case cases[] = {
      {"* * * * *", "2026-03-15T10:15:42", {"2026-03-15T10:16:00", "2026-03-15T10:17:00"}},
      // On the minute exactly: still the next minute.
      {"* * * * *", "2026-03-15T10:15:00", {"2026-03-15T10:16:00", "2026-03-15T10:17:00"}},
      {"* * * * * ?", "2026-03-15T10:15:42.700", {"2026-03-15T10:15:43", "2026-03-15T10:15:44"}},
      {"* * * * *", "2026-12-31T23:59:30", {"2027-01-01T00:00:00", "2027-01-01T00:01:00"}},
      {"0 0 29 2 *", "2029-03-01T00:00:00", {"2032-02-29T00:00:00", "2036-02-29T00:00:00"}},
      {"0 0 0 29 2 ? 2096", "2090-01-01T00:00:00", {"2096-02-29T00:00:00"}},
      {"0 0 12 ? * 6#3", "2026-03-15T10:15:42", {"2026-03-20T12:00:00", "2026-04-17T12:00:00"}},
      {"0 0 12 L * ?", "2026-02-28T12:00:00", {"2026-03-31T12:00:00", "2026-04-30T12:00:00"}},
      {"0 0 9 LW * ?", "2026-05-01T00:00:00", {"2026-05-29T09:00:00", "2026-06-30T09:00:00"}},
      {"*/20 * * * * ?", "2026-03-15T10:15:42", {"2026-03-15T10:16:00", "2026-03-15T10:16:20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const CronSchedule schedule = Parse(c.expression);
    EXPECT_EQ(Local(schedule.NextRuns(c.runs.size(), kUtc, At(c.now, kUtc))), c.runs) << c.now;
  }
}

TEST(CronRuns, EmptyWhenTheScheduleNeverFiresInTheWindow) {
  const double now = At("2026-03-15T10:15:42", kUtc);
  EXPECT_TRUE(Parse("@reboot").NextRuns(5, kUtc, now).isEmpty());
  EXPECT_TRUE(Parse("* * * * *").NextRuns(0, kUtc, now).isEmpty());
  EXPECT_TRUE(Parse("* * * * *").NextRuns(-3, kUtc, now).isEmpty());
  EXPECT_TRUE(Parse("0 0 30 2 *").NextRuns(5, kUtc, now).isEmpty());
  // 2099 lies past the window, which ends with 2038.
  EXPECT_TRUE(Parse("0 0 0 * * ? 2099").NextRuns(5, kUtc, now).isEmpty());
  EXPECT_TRUE(Parse("0 0 0 * * ? 2020").NextRuns(5, kUtc, now).isEmpty());
  // A rejected schedule lists nothing rather than reading missing fields.
  EXPECT_TRUE(CronSchedule::Parse(QStringLiteral("bad"), 0).NextRuns(5, kUtc, now).isEmpty());
  // Fewer runs than asked when the window ends first.
  EXPECT_EQ(Parse("0 0 0 1 1 ? 2037-2038").NextRuns(25, kUtc, now).size(), 2);
}

TEST(CronRuns, RunsFollowTheWallClockOfTheZone) {
  const QTimeZone tokyo("Asia/Tokyo");
  const QTimeZone newYork("America/New_York");
  const double now = At("2026-03-15T10:15:42", kUtc);  // 19:15 in Tokyo, 06:15 in New York
  const CronSchedule nine = Parse("0 9 * * *");
  EXPECT_EQ(Local(nine.NextRuns(1, tokyo, now)), QStringList{"2026-03-16T09:00:00"});
  EXPECT_EQ(Local(nine.NextRuns(1, newYork, now)), QStringList{"2026-03-15T09:00:00"});
  EXPECT_EQ(nine.NextRuns(1, tokyo, now).first().timeZone(), tokyo);
}

// New York moves from 02:00 to 03:00 on 8 March 2026 and from 02:00 back to
// 01:00 on 1 November 2026.
TEST(CronRuns, DaylightSavingChanges) {
  const QTimeZone newYork("America/New_York");
  ASSERT_TRUE(newYork.isValid());

  // 02:30 does not exist on the 8th: that day has no run.
  const CronSchedule gap = Parse("30 2 * * *");
  EXPECT_EQ(Local(gap.NextRuns(3, newYork, At("2026-03-06T12:00:00", newYork))),
            (QStringList{"2026-03-07T02:30:00", "2026-03-09T02:30:00", "2026-03-10T02:30:00"}));
  // Every 30 minutes through the gap: 01:30, then 03:00.
  const CronSchedule halfHours = Parse("*/30 * * * *");
  EXPECT_EQ(Local(halfHours.NextRuns(3, newYork, At("2026-03-08T01:10:00", newYork))),
            (QStringList{"2026-03-08T01:30:00", "2026-03-08T03:00:00", "2026-03-08T03:30:00"}));

  // 01:30 happens twice on 1 November: one run, at the later instant (EST).
  const CronSchedule repeated = Parse("30 1 * * *");
  const QList<QDateTime> runs = repeated.NextRuns(2, newYork, At("2026-10-31T12:00:00", newYork));
  EXPECT_EQ(Local(runs), (QStringList{"2026-11-01T01:30:00", "2026-11-02T01:30:00"}));
  ASSERT_EQ(runs.size(), 2);
  EXPECT_EQ(runs[0].toSecsSinceEpoch(),
            QDateTime(QDate(2026, 11, 1), QTime(6, 30), QTimeZone::utc()).toSecsSinceEpoch());
  EXPECT_EQ(runs[1].toSecsSinceEpoch() - runs[0].toSecsSinceEpoch(), 24 * 3600);
}

// Past 2037, the last year New York's zone data writes out, its rule for
// later years holds: the second Sunday of March still has no 02:30, and the
// first Sunday of November's 01:30 is still one run at its standard-time
// instant.
TEST(CronRuns, DaylightSavingChangesPastTheZoneData) {
  const QTimeZone newYork("America/New_York");
  ASSERT_TRUE(newYork.isValid());
  const qint64 quartz = CronSchedule::kQuartz;
  // Every second Sunday of March is a day the clocks go forward at 02:00.
  EXPECT_TRUE(Parse("0 30 2 ? 3 1#2", quartz).NextRuns(25, newYork, At("2026-01-01T00:00:00", kUtc)).isEmpty());

  const double mid2037 = At("2037-06-01T00:00:00", kUtc);
  const QList<QDateTime> march = Parse("0 30 2,3 ? 3 1#2", quartz).NextRuns(4, newYork, mid2037);
  EXPECT_EQ(Local(march),
            (QStringList{"2038-03-14T03:30:00", "2039-03-13T03:30:00", "2040-03-11T03:30:00", "2041-03-10T03:30:00"}));
  // 03:30 is daylight time on those days: 07:30 UTC.
  ASSERT_EQ(march.size(), 4);
  EXPECT_EQ(march[0].toSecsSinceEpoch(), At("2038-03-14T07:30:00", kUtc));
  EXPECT_EQ(march[2].toSecsSinceEpoch(), At("2040-03-11T07:30:00", kUtc));

  const QList<QDateTime> november = Parse("0 30 1 ? 11 1#1", quartz).NextRuns(4, newYork, mid2037);
  EXPECT_EQ(Local(november),
            (QStringList{"2037-11-01T01:30:00", "2038-11-07T01:30:00", "2039-11-06T01:30:00", "2040-11-04T01:30:00"}));
  const char* const utc[] = {"2037-11-01T06:30:00", "2038-11-07T06:30:00", "2039-11-06T06:30:00",
                             "2040-11-04T06:30:00"};
  ASSERT_EQ(november.size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(november[i].toSecsSinceEpoch(), At(utc[i], kUtc)) << utc[i];
}

// The standard dialect's runs from one instant, against the lines that
// Python's croniter wrote (tests/data/cron/generate_runs.py).
TEST(CronRuns, AgreeWithCroniter) {
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/cron/croniter_runs.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  int compared = 0;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList cells = line.split(QLatin1Char('\t'));
    ASSERT_EQ(cells.size(), 3) << line.toStdString();
    SCOPED_TRACE(cells[0].toStdString());
    const CronSchedule schedule = CronSchedule::Parse(cells[0], CronSchedule::kStandard);
    ASSERT_TRUE(schedule.Valid);
    // croniter searches without end; here the search stops with the year
    // twelve years after the present one.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(cells[1].toLongLong(), kUtc);
    const qint64 windowEnd = QDateTime(QDate(start.date().year() + 13, 1, 1), QTime(0, 0), kUtc).toSecsSinceEpoch();
    QStringList expected;
    for (const QString& run : cells[2].split(QLatin1Char(' '))) {
      if (run.toLongLong() < windowEnd) expected << run;
    }
    QStringList actual;
    for (const QDateTime& run : schedule.NextRuns(25, kUtc, cells[1].toDouble())) {
      actual << QString::number(run.toSecsSinceEpoch());
    }
    EXPECT_EQ(actual, expected);
    ++compared;
  }
  EXPECT_GE(compared, 20);
}

}  // namespace
