/*
 * Checks the nine display texts that UnixTimeConversion makes from typed text or from an instant.
 * At supplies a stopped clock and a named local zone, so no result depends on the machine's time
 * or its own zone setting. Most tests pass through Convert, which takes text and a unit, or
 * ShowTime, which takes seconds since 1970, and then pick results out of the returned list by
 * position through Field. The helpers for relative text, offsets, padding and number detection are
 * called directly, which pins their edge cases apart from the full conversion. The zone tests need
 * a Qt time zone database that holds the zones they name.
 */
#include "tools/converters/UnixTimeConversion.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

// The order has to match the list that Convert and ShowTime return, because these values are used
// as plain indexes into it. SampleFillsAllNineFields compares the whole list and so holds the
// order in place.
enum Field { kLocal, kUtc, kRelative, kSeconds, kMillis, kDayOfYear, kWeek, kWeekday, kLeap };

// A conversion with the clock stopped at `now` and the local zone fixed.
UnixTimeConversion At(double now, const char* zone = "UTC") {
  // The bytes are copied into an object that the lambda then holds by value, so the zone name
  // stays readable for as long as the conversion keeps the lambda.
  const QByteArray id(zone);
  return UnixTimeConversion([now] { return now; }, [id] { return QTimeZone(id); });
}

// Equals 2025-10-09T08:53:20Z, a Thursday. As the default clock it makes the same typed number
// read "just now".
constexpr double kSample = 1760000000;

// One text read under one unit. When utc is null, the row expects the error status and empty
// fields, and the two other expected texts are not looked at.
struct ReadCase {
  const char* input;
  int unit;
  const char* utc;  // nullptr: unreadable
  const char* seconds;
  const char* millis;
};

TEST(UnixTimeConversion, ReadsNumbersByUnitAndRange) {
  using U = UnixTimeConversion;
  // With kAuto the size of the number picks the unit: 99999999999 is still read as seconds,
  // 100000000000 and beyond as milliseconds, and the sign makes no difference. The limit then
  // applies to the resulting instant: 253402300799 seconds is the last second of the year 9999,
  // and 253402300799001 milliseconds is one millisecond too far. Seconds are rounded down, so -0.5
  // shows -1 second but -500 milliseconds. The units 7 and -1, which name no choice, give the same
  // result as kAuto.
  const ReadCase cases[] = {
      {"1760000000", U::kAuto, "2025-10-09T08:53:20Z", "1760000000", "1760000000000"},
      {"1760000000000", U::kAuto, "2025-10-09T08:53:20Z", "1760000000", "1760000000000"},
      {"1760000000", U::kMillis, "1970-01-21T08:53:20Z", "1760000", "1760000000"},
      {"1760000000000", U::kSeconds, nullptr, nullptr, nullptr},
      {"99999999999", U::kAuto, "5138-11-16T09:46:39Z", "99999999999", "99999999999000"},
      {"100000000000", U::kAuto, "1973-03-03T09:46:40Z", "100000000", "100000000000"},
      {"-100000000000", U::kAuto, "1966-10-31T14:13:20Z", "-100000000", "-100000000000"},
      {"253402300799", U::kSeconds, "9999-12-31T23:59:59Z", "253402300799", "253402300799000"},
      {"253402300800", U::kSeconds, nullptr, nullptr, nullptr},
      {"253402300799", U::kAuto, "1978-01-11T21:31:40Z", "253402300", "253402300799"},
      {"253402300799000", U::kMillis, "9999-12-31T23:59:59Z", "253402300799", "253402300799000"},
      {"253402300799001", U::kMillis, nullptr, nullptr, nullptr},
      {"-253402300799", U::kSeconds, "-6060-01-02T00:00:01Z", "-253402300799", "-253402300799000"},
      {"-253402300800", U::kSeconds, nullptr, nullptr, nullptr},
      {"-1", U::kAuto, "1969-12-31T23:59:59Z", "-1", "-1000"},
      {"1760000000.5", U::kAuto, "2025-10-09T08:53:20Z", "1760000000", "1760000000500"},
      {"-0.5", U::kAuto, "1969-12-31T23:59:59Z", "-1", "-500"},
      {".", U::kAuto, "1970-01-01T00:00:00Z", "0", "0"},
      {"-.", U::kMillis, "1970-01-01T00:00:00Z", "0", "0"},
      {"5.", U::kSeconds, "1970-01-01T00:00:05Z", "5", "5000"},
      {"  1760000000\n", U::kAuto, "2025-10-09T08:53:20Z", "1760000000", "1760000000000"},
      {"1760000000", 7, "2025-10-09T08:53:20Z", "1760000000", "1760000000000"},
      {"1760000000", -1, "2025-10-09T08:53:20Z", "1760000000", "1760000000000"},
      // Far more digits than a double holds: out of range, not a crash.
      {"9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "99999999999999999999999999999999999999999999999999999999999",
       U::kAuto, nullptr, nullptr, nullptr},
      {"abc", U::kAuto, nullptr, nullptr, nullptr},
      {"1e10", U::kSeconds, nullptr, nullptr, nullptr},
      {"+5", U::kSeconds, nullptr, nullptr, nullptr},
      {"1,000", U::kSeconds, nullptr, nullptr, nullptr},
      {"0x10", U::kSeconds, nullptr, nullptr, nullptr},
      {"--5", U::kSeconds, nullptr, nullptr, nullptr},
      {"1.2.3", U::kSeconds, nullptr, nullptr, nullptr},
  };
  const UnixTimeConversion conversion = At(kSample);
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.input);
    const auto outcome = conversion.Convert(QString::fromLatin1(c.input), c.unit);
    // An assertion rather than an expectation, since the lines below index the list. It runs
    // before the split because unreadable input has to return nine entries too.
    ASSERT_EQ(outcome.fields.size(), 9);
    if (!c.utc) {
      EXPECT_EQ(outcome.status, "Can't read that as a timestamp or date.");
      EXPECT_TRUE(outcome.isError);
      // On an error the entries are present but blank, so nothing from a partly read input can be
      // shown.
      for (const QString& f : outcome.fields) EXPECT_TRUE(f.isEmpty());
      continue;
    }
    EXPECT_EQ(outcome.status, "");
    EXPECT_FALSE(outcome.isError);
    EXPECT_EQ(outcome.fields[kUtc], c.utc);
    EXPECT_EQ(outcome.fields[kSeconds], c.seconds);
    EXPECT_EQ(outcome.fields[kMillis], c.millis);
  }
}

// Blank input is a state of its own: it gets a prompt instead of the error text and leaves isError
// false, yet returns nine empty entries as unreadable text does. Tabs and line breaks count as
// blank.
TEST(UnixTimeConversion, EmptyInputAsksForInputWithoutError) {
  for (const char* input : {"", "   ", "\t\n"}) {
    const auto outcome = At(kSample).Convert(QString::fromLatin1(input), 0);
    EXPECT_EQ(outcome.status, "Enter a timestamp or a date.");
    EXPECT_FALSE(outcome.isError);
    ASSERT_EQ(outcome.fields.size(), 9);
    for (const QString& f : outcome.fields) EXPECT_TRUE(f.isEmpty());
  }
}

TEST(UnixTimeConversion, SampleFillsAllNineFields) {
  const auto outcome = At(kSample).Convert("1760000000", 0);
  // The day of the year is 273 days up to the end of September plus 9, giving 282. For the week, 1
  // January 2025 is a Wednesday, three days into its Sunday-based week, so (281 + 3) / 7 is 40
  // whole weeks, and counting from 1 gives 41.
  const QStringList expected = {"2025-10-09 08:53:20 (UTC+00:00)",
                                "2025-10-09T08:53:20Z",
                                "just now",
                                "1760000000",
                                "1760000000000",
                                "282",
                                "41",
                                "Thursday",
                                "false"};
  EXPECT_EQ(outcome.fields, expected);
}

// Milliseconds pass through a division by 1,000; the whole milliseconds
// shown must be the ones typed, for every value.
TEST(UnixTimeConversion, MillisecondsTypedComeBackExactly) {
  const UnixTimeConversion conversion = At(kSample);
  // Covers 20,000 neighbouring values, or 20 seconds, at a present-day size, where kAuto already
  // chooses milliseconds.
  for (qint64 ms = 1760000000000; ms < 1760000000000 + 20000; ++ms) {
    const auto outcome = conversion.Convert(QString::number(ms), UnixTimeConversion::kAuto);
    ASSERT_EQ(outcome.fields[kMillis], QString::number(ms));
  }
  // These values are small enough for kAuto to take them as seconds, so the unit is given. The
  // range runs through zero, which catches rounding that goes the wrong way for negative values.
  for (qint64 ms = -20000; ms < 20000; ++ms) {
    const auto outcome = conversion.Convert(QString::number(ms), UnixTimeConversion::kMillis);
    ASSERT_EQ(outcome.fields[kMillis], QString::number(ms));
  }
}

// An instant in seconds since 1970 and the three fields that depend on the zone it is shown in.
struct ZoneCase {
  const char* zone;
  double instant;
  const char* local;
  const char* dayOfYear;
  const char* weekday;
};

TEST(UnixTimeConversion, LocalFieldsFollowTheLocalZone) {
  // The Marquesas row shows the date moving with the zone: 08:53:20 less 9:30 is 23:23:20 on the
  // day before, so day 282 becomes 281 and Thursday becomes Wednesday. The range limit holds for
  // the instant and not for the local year: the last second of 9999 in UTC, plus 5:45, shows as
  // 10000-01-01 in Kathmandu, with a five-digit year.
  const ZoneCase cases[] = {
      {"UTC", kSample, "2025-10-09 08:53:20 (UTC+00:00)", "282", "Thursday"},
      {"Asia/Kolkata", kSample, "2025-10-09 14:23:20 (UTC+05:30)", "282", "Thursday"},
      {"Asia/Kathmandu", kSample, "2025-10-09 14:38:20 (UTC+05:45)", "282", "Thursday"},
      {"Pacific/Marquesas", kSample, "2025-10-08 23:23:20 (UTC-09:30)", "281", "Wednesday"},
      {"America/St_Johns", kSample, "2025-10-09 06:23:20 (UTC-02:30)", "282", "Thursday"},
      // Daylight saving time in force at the instant shown.
      {"America/New_York", kSample, "2025-10-09 04:53:20 (UTC-04:00)", "282", "Thursday"},
      {"America/New_York", 1767225600, "2025-12-31 19:00:00 (UTC-05:00)", "365", "Wednesday"},
      {"Asia/Kathmandu", 253402300799, "10000-01-01 05:44:59 (UTC+05:45)", "1", "Saturday"},
      // Past the last change the zone data writes out (2037), the zone's rule.
      {"America/New_York", 2224729800, "2040-07-01 00:30:00 (UTC-04:00)", "183", "Sunday"},
      {"Australia/Sydney", 2210247000, "2040-01-16 00:30:00 (UTC+11:00)", "16", "Monday"},
      // Before time zones, the zone's local mean time; its seconds are dropped.
      {"Pacific/Marquesas", -253402300799, "-6060-01-01 14:42:01 (UTC-09:18)", "1", "Monday"},
  };
  for (const ZoneCase& c : cases) {
    // Some zones appear in several rows, so the trace needs the instant as well to tell them
    // apart.
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.instant));
    // Stops with a clear failure when the zone is absent from the time zone data, before any field
    // text is compared.
    ASSERT_TRUE(QTimeZone(c.zone).isValid());
    const QStringList fields = At(kSample, c.zone).ShowTime(c.instant);
    EXPECT_EQ(fields[kLocal], c.local);
    EXPECT_EQ(fields[kDayOfYear], c.dayOfYear);
    EXPECT_EQ(fields[kWeekday], c.weekday);
  }
}

TEST(UnixTimeConversion, DateTextIsLocalTimeWhateverTheUnit) {
  // A date text carries its own meaning, so the unit must not change it: 14:30 in Kolkata less
  // 5:30 is 09:00 UTC under all three units.
  for (int unit = 0; unit < 3; ++unit) {
    const auto outcome = At(kSample, "Asia/Kolkata").Convert("2026-10-15 14:30:00", unit);
    EXPECT_EQ(outcome.fields[kLocal], "2026-10-15 14:30:00 (UTC+05:30)");
    EXPECT_EQ(outcome.fields[kUtc], "2026-10-15T09:00:00Z");
  }
  const auto west = At(kSample, "Pacific/Marquesas").Convert("2026-10-15 14:30:00", 0);
  // West of UTC the offset is added: 14:30 plus 9:30 is 24:00, which is midnight of the next day.
  EXPECT_EQ(west.fields[kUtc], "2026-10-16T00:00:00Z");

  // A zone in the text wins over the local zone.
  const auto zoned = At(kSample, "Asia/Kolkata").Convert("2026-10-15T14:30:00Z", 0);
  EXPECT_EQ(zoned.fields[kUtc], "2026-10-15T14:30:00Z");
  EXPECT_EQ(zoned.fields[kLocal], "2026-10-15 20:00:00 (UTC+05:30)");
  const auto rfc = At(kSample).Convert("Thu, 15 Oct 2026 14:30:00 +0200", 0);
  // The +0200 in the text sets the instant, 14:30 less two hours, although the local zone is UTC.
  EXPECT_EQ(rfc.fields[kUtc], "2026-10-15T12:30:00Z");

  // A local time skipped by the change to daylight saving time never happened.
  EXPECT_TRUE(At(kSample, "America/New_York").Convert("2026-03-08 02:30:00", 0).isError);
  // Clocks jump from 02:00 to 03:00 on that night, so 03:30 exists while 02:30 falls in the gap.
  EXPECT_FALSE(At(kSample, "America/New_York").Convert("2026-03-08 03:30:00", 0).isError);
  // So are those of the years after the zone data's last written change;
  // of a repeated one, the standard time is read.
  for (const char* skipped : {"2038-03-14 02:30:00", "2040-03-11 02:30:00"})
    EXPECT_TRUE(At(kSample, "America/New_York").Convert(skipped, 0).isError) << skipped;
  // Daylight time already applies at 03:30, so four hours are added and not five.
  EXPECT_EQ(At(kSample, "America/New_York").Convert("2038-03-14 03:30:00", 0).fields[kUtc], "2038-03-14T07:30:00Z");
  // The clock shows 01:30 twice that night. Standard time adds five hours and gives 06:30:00.250Z;
  // the daylight reading would be 3,600,000 milliseconds less. The fraction has to survive as the
  // final 250.
  EXPECT_EQ(At(kSample, "America/New_York").Convert("2038-11-07 01:30:00.250", 0).fields[kMillis], "2172724200250");

  // There is no month 13, and a date with slashes is not an accepted form. Both are errors and are
  // not adjusted to some nearby date.
  EXPECT_TRUE(At(kSample).Convert("2026-13-15 14:30:00", 0).isError);
  EXPECT_TRUE(At(kSample).Convert("15/10/2026", 0).isError);
}

TEST(UnixTimeConversion, WeekdayNamesStartOnSunday) {
  // 2025-10-05 was a Sunday, the day Qt numbers 7.
  const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int day = 0; day < 7; ++day) {
    // The base is midnight UTC on that Sunday. Each step adds 86,400 seconds, so index 6 lands on
    // Saturday 11 October.
    const QStringList fields = At(kSample).ShowTime(1759622400 + day * 86400.0);
    EXPECT_EQ(fields[kWeekday], names[day]);
  }
}

// Weeks begin on Sunday and week 1 holds 1 January, as in the Date
// Calculator; ISO weeks (Qt's) differ on every date of the table.
TEST(UnixTimeConversion, WeekOfYearCountsWeeksFromSundayWithWeekOneHoldingTheFirstOfJanuary) {
  // For the last row, 1 January 2028 is a Saturday and fills week 1 alone. 31 December is day 366,
  // so (365 + 6) / 7 is 53 whole weeks, and counting from 1 gives 54, the highest week a year can
  // reach.
  const struct {
    QDate date;
    const char* week;
  } cases[] = {
      {{2027, 1, 1}, "1"},     // a Friday: ISO week 53 of 2026
      {{2027, 1, 3}, "2"},     // the first Sunday: ISO week 53
      {{2025, 12, 29}, "53"},  // a Monday: ISO week 1 of 2026
      {{2028, 12, 31}, "54"},  // a Sunday after a leap year's Saturday start: ISO week 52
  };
  for (const auto& c : cases) {
    // Noon in UTC, shown in the default UTC zone, keeps the local date equal to the date in the
    // table.
    const QDateTime noon(c.date, QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(At(kSample).ShowTime(static_cast<double>(noon.toSecsSinceEpoch()))[kWeek], c.week)
        << c.date.toString(Qt::ISODate).toStdString();
  }
}

TEST(UnixTimeConversion, LeapYearOfTheLocalDate) {
  // Years divisible by 100 are leap years only if 400 divides them as well, so 2000 is one while
  // 1900 and 2100 are not.
  const struct {
    const char* input;
    const char* leap;
  } cases[] = {
      {"2000-06-01 00:00:00", "true"},  {"2024-06-01 00:00:00", "true"},  {"1900-06-01 00:00:00", "false"},
      {"2025-06-01 00:00:00", "false"}, {"2100-06-01 00:00:00", "false"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(At(kSample).Convert(c.input, 0).fields[kLeap], c.leap) << c.input;
  }
  // 2024-12-31T20:00:00Z is already 2025 in Kolkata: the local year decides.
  EXPECT_EQ(At(kSample, "Asia/Kolkata").ShowTime(1735675200)[kLeap], "false");
  // The same instant seen from UTC still lies in 2024, which shows that the zone alone changes the
  // answer.
  EXPECT_EQ(At(kSample, "UTC").ShowTime(1735675200)[kLeap], "true");
}

TEST(UnixTimeConversion, RelativeToTheInjectedClock) {
  // The difference is the instant minus the clock: here -0.7 seconds, too small to name. A clock
  // behind the instant gives "in", a clock ahead of it gives "ago".
  EXPECT_EQ(At(kSample + 0.7).Convert("1760000000", 0).fields[kRelative], "just now");
  EXPECT_EQ(At(kSample - 7200).Convert("1760000000", 0).fields[kRelative], "in 2 hours");
  EXPECT_EQ(At(kSample + 90).Convert("1760000000", 0).fields[kRelative], "1 minute ago");
}

TEST(UnixTimeConversion, DescribeBands) {
  // Below five seconds either way the text is "just now". After that the largest unit that fits is
  // used and its count is cut, never rounded up: 119 seconds is 1 minute and 86,399 seconds is 23
  // hours. A month counts as 30 days and a year as 365, so 31535999 / 2592000 gives 12 months, and
  // one second more gives 1 year.
  const struct {
    double delta;
    const char* text;
  } cases[] = {
      {0, "just now"},           {-4.9, "just now"},         {4.99, "just now"},        {5, "in 5 seconds"},
      {-60, "1 minute ago"},     {90, "in 1 minute"},        {119, "in 1 minute"},      {-7200, "2 hours ago"},
      {86399, "in 23 hours"},    {2591999, "in 29 days"},    {-2592000, "1 month ago"}, {31535999, "in 12 months"},
      {31536000, "in 1 year"},   {-63072000, "2 years ago"}, {-59.5, "59 seconds ago"}, {3600, "in 1 hour"},
      {86400 * 1.5, "in 1 day"}, {1e11, "in 3170 years"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnixTimeConversion::Describe(c.delta), c.text) << c.delta;
  }
}

TEST(UnixTimeConversion, OffsetTextDropsSecondsAndKeepsMinutes) {
  // 21208 seconds is 5 hours, 53 minutes and 28 seconds, and the 28 are left out. For -59 nothing
  // remains but zeros, yet the minus sign stays, because it comes from the offset itself.
  const struct {
    int offset;
    const char* text;
  } cases[] = {
      {0, "UTC+00:00"},      {7200, "UTC+02:00"},  {-18000, "UTC-05:00"}, {19800, "UTC+05:30"}, {20700, "UTC+05:45"},
      {-34200, "UTC-09:30"}, {21208, "UTC+05:53"}, {-59, "UTC-00:00"},    {50400, "UTC+14:00"},
  };
  for (const auto& c : cases) {
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(0, QTimeZone(c.offset));
    EXPECT_EQ(UnixTimeConversion::OffsetText(moment), c.text) << c.offset;
  }
}

TEST(UnixTimeConversion, PadAddsLeadingZerosOnly) {
  EXPECT_EQ(UnixTimeConversion::Pad(7, 2), "07");
  EXPECT_EQ(UnixTimeConversion::Pad(0, 2), "00");
  EXPECT_EQ(UnixTimeConversion::Pad(2025, 4), "2025");
  // The width is a minimum, so a longer number is not cut. The minus sign is not counted in it:
  // -44 still gets four digits.
  EXPECT_EQ(UnixTimeConversion::Pad(10000, 4), "10000");
  EXPECT_EQ(UnixTimeConversion::Pad(44, 4), "0044");
  EXPECT_EQ(UnixTimeConversion::Pad(-44, 4), "-0044");
}

TEST(UnixTimeConversion, NumberText) {
  // The form is an optional minus and digits with at most one point. A point may stand without
  // digits, which is why Convert reads "." as 0, but a minus by itself is refused.
  for (const char* yes : {"0", "-1", "1760000000", ".", "-.", "1.5", ".5", "5.", "007"}) {
    EXPECT_TRUE(UnixTimeConversion::IsNumberText(QString::fromLatin1(yes))) << yes;
  }
  // Spaces around the number are refused here although Convert accepts them, so a caller has to
  // trim first.
  for (const char* no : {"", "-", "--5", "+5", "1e10", "1,000", "12 345", "0x10", "1.2.3", "..", " 5", "5-"}) {
    EXPECT_FALSE(UnixTimeConversion::IsNumberText(QString::fromLatin1(no))) << no;
  }
  // Digits of other scripts are not number text.
  EXPECT_FALSE(UnixTimeConversion::IsNumberText(QStringLiteral("\uFF11\uFF12")));
}

TEST(UnixTimeConversion, DetectScoresNineToThirteenDigits) {
  // Ten digits (present-day seconds) and thirteen (present-day milliseconds) score 85; nine,
  // eleven and twelve score 60; other lengths score 0. Space around the text is ignored, but a
  // sign, a point or a separator inside gives 0. So does a date, even though Convert can read it.
  const struct {
    QString text;
    qint64 score;
  } cases[] = {
      {"1760000000", 85},
      {"1760000000000", 85},
      {"  1760000000\n", 85},
      {"176000000", 60},
      {"17600000000", 60},
      {"176000000000", 60},
      {"17600000", 0},
      {"17600000000000", 0},
      {"-1760000000", 0},
      {"+1760000000", 0},
      {"1760000000.5", 0},
      {"1,760,000,000", 0},
      {"1760 000 000", 0},
      {"2026-10-15 14:30:00", 0},
      {QStringLiteral("\uFF11\uFF17\uFF16\uFF10\uFF10\uFF10\uFF10\uFF10\uFF10\uFF10"), 0},
      {QStringLiteral("\u0661\u0667\u0666\u0660\u0660\u0660\u0660\u0660\u0660\u0660"), 0},
      {"", 0},
      {" \t\n", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnixTimeConversion::Detect(c.text), c.score) << c.text.toStdString();
  }
}

TEST(UnixTimeConversion, NowTextIsTheWholeSecond) {
  EXPECT_EQ(At(1760000000.999).NowText(), "1760000000");
  // The second is rounded down and not towards zero, in line with the seconds field of a converted
  // -0.5.
  EXPECT_EQ(At(-0.5).NowText(), "-1");
}

}  // namespace
