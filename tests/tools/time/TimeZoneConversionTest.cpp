/*
 * Checks how a typed time becomes an instant and how that instant becomes a table of zone rows,
 * all without widgets. Tables of cases go through ParseTime, Convert and the small text helpers,
 * and the results are compared with instants built by Utc() or with exact cell texts. Fixed()
 * supplies both the present moment and the computer's own zone, so the results depend on neither
 * the machine's clock nor its zone setting. The tests share only constants and can run in any
 * order.
 */
#include "tools/time/TimeZoneConversion.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

// 2026-10-19 05:30:00 UTC: 14:30 in Tokyo.
constexpr double kNow = 1792387800;

// The zone name is copied into a QByteArray that the second lambda owns, so the returned source
// does not hold on to the caller's pointer. The argument stands for the computer's zone, which
// need not be the zone a time is read in.
TimeSource Fixed(const char* local = "Asia/Tokyo") {
  const QByteArray id(local);
  return {[] { return kNow; }, [id] { return QTimeZone(id); }};
}

// Expected instants are built in UTC, where daylight saving cannot shift them. Whole seconds of
// this size fit a double exactly, so the tests can compare with EXPECT_EQ.
double Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return static_cast<double>(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toSecsSinceEpoch());
}

TEST(TimeZoneConversionTest, TimeTextsReadInTheSourceZone) {
  const QTimeZone utc = QTimeZone::utc();
  // The am and pm rows sit at the edges: 2:30 pm is 14:30, 12:05 am is 00:05, 12:05 PM stays 12:05
  // and 13:00 pm stays 13:00, so 12 is added only to hours below 12. A date alone means midnight,
  // while a time alone or an hour without minutes is refused.
  const struct {
    const char* text;
    bool ok;
    // The default lets the refused rows leave the instant out.
    double seconds = 0;
  } cases[] = {
      {"", true, kNow},
      {"now", true, kNow},
      {" NOW ", true, kNow},
      {"2026-10-19", true, Utc(2026, 10, 19)},
      {"2026-10-19 14:30:15", true, Utc(2026, 10, 19, 14, 30, 15)},
      {"2026/10/19 9:05", true, Utc(2026, 10, 19, 9, 5)},
      {"2026-10-19T09:05", true, Utc(2026, 10, 19, 9, 5)},
      {"2026-10-19t09:05", true, Utc(2026, 10, 19, 9, 5)},
      {"2026-10-19 2:30 pm", true, Utc(2026, 10, 19, 14, 30)},
      {"2026-10-19 12:05 am", true, Utc(2026, 10, 19, 0, 5)},
      {"2026-10-19 12:05 PM", true, Utc(2026, 10, 19, 12, 5)},
      {"2026-10-19 13:00 pm", true, Utc(2026, 10, 19, 13, 0)},
      {"2024-02-29 10:00", true, Utc(2024, 2, 29, 10)},
      {"0003-06-01 12:00", true, Utc(3, 6, 1, 12)},
      {"2026-10-19 14", false},
      {"2026-10-19 1:2:3:4", false},
      {"14:30", false},
      {"2026-10", false},
      {"19/10/2026", false},
      {"2026-02-29 10:00", false},
      {"2026-04-31", false},
      {"2026-13-01", false},
      {"2026-10-19 24:00", false},
      {"0000-01-01", false},
      {"9999-01-01", false},
      {"2026-10-19  14:30", false},
      {"2026-10-19 30pm:00", false},
      {"2026-+10-19", false},
      {"99999999999999999999-1-1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double seconds = -1;
    EXPECT_EQ(TimeZoneConversion::ParseTime(QString::fromLatin1(c.text), utc, kNow, seconds), c.ok);
    // A refused text must leave the caller's variable as it was, so the -1 set beforehand has to
    // survive.
    EXPECT_EQ(seconds, c.ok ? c.seconds : -1);
  }
}

// Qt's handling of local times that do not exist or exist twice, pinned.
TEST(TimeZoneConversionTest, DaylightSavingGapsAndRepeatedHours) {
  const QTimeZone newYork("America/New_York");
  double seconds = 0;
  // 02:30 on 8 March 2026 does not exist: Qt moves it on by the hour, 03:30 EDT.
  ASSERT_TRUE(TimeZoneConversion::ParseTime("2026-03-08 02:30", newYork, kNow, seconds));
  // The text is read with the offset before the change: 02:30 at UTC-5 is 07:30 UTC, which New
  // York's clocks show as 03:30 at UTC-4.
  EXPECT_EQ(seconds, Utc(2026, 3, 8, 7, 30));
  // 01:30 on 1 November 2026 happens twice: the later one, 01:30 EST.
  ASSERT_TRUE(TimeZoneConversion::ParseTime("2026-11-01 01:30", newYork, kNow, seconds));
  // The earlier 01:30, still at UTC-4, would be 05:30 UTC.
  EXPECT_EQ(seconds, Utc(2026, 11, 1, 6, 30));
}

// 2040 lies past the last change the zone data writes out (2037); the
// zones' rules for later years decide, in the north and the south alike.
TEST(TimeZoneConversionTest, YearsPastTheZoneData) {
  // Sydney's changes run the other way round the year: 02:30 on 7 October falls in its gap and is
  // read at UTC+10, giving 16:30 UTC the day before. Tokyo has no daylight saving, so the text
  // that falls in New York's gap is an ordinary time there.
  const struct {
    const char* text;
    const char* zone;
    double seconds;
  } readings[] = {
      // Clocks forward: moved on by the gap. Clocks back: the standard time.
      {"2040-03-11 02:30", "America/New_York", Utc(2040, 3, 11, 7, 30)},
      {"2040-11-04 01:30", "America/New_York", Utc(2040, 11, 4, 6, 30)},
      {"2040-07-01 12:00", "America/New_York", Utc(2040, 7, 1, 16)},
      {"2040-10-07 02:30", "Australia/Sydney", Utc(2040, 10, 6, 16, 30)},
      {"2040-04-01 02:30", "Australia/Sydney", Utc(2040, 3, 31, 16, 30)},
      {"2040-01-15 12:00", "Australia/Sydney", Utc(2040, 1, 15, 1)},
      {"2040-03-11 02:30", "Asia/Tokyo", Utc(2040, 3, 10, 17, 30)},
  };
  for (const auto& r : readings) {
    SCOPED_TRACE(std::string(r.text) + " " + r.zone);
    double seconds = 0;
    ASSERT_TRUE(TimeZoneConversion::ParseTime(r.text, QTimeZone(r.zone), kNow, seconds));
    EXPECT_EQ(seconds, r.seconds);
  }

  const QStringList zones = {"America/New_York", "Australia/Sydney", "Asia/Tokyo"};
  // New York and Sydney shift in opposite directions, so the same noon is 14 hours apart in July
  // (UTC-4 and UTC+10) but 16 in January (UTC-5 and UTC+11).
  const struct {
    const char* text;
    QList<QStringList> rows;
  } tables[] = {
      {"2040-07-01 12:00",
       {{"New York (America)", "12:00 PM", "Sun, Jul 1", "UTC-4", "same time", "Working hours"},
        {"Sydney (Australia)", "2:00 AM", "Mon, Jul 2", "UTC+10", "+14 h", "Night"},
        {"Tokyo (Asia)", "1:00 AM", "Mon, Jul 2", "UTC+9", "+13 h", "Night"}}},
      {"2040-01-15 12:00",
       {{"New York (America)", "12:00 PM", "Sun, Jan 15", "UTC-5", "same time", "Working hours"},
        {"Sydney (Australia)", "4:00 AM", "Mon, Jan 16", "UTC+11", "+16 h", "Night"},
        {"Tokyo (Asia)", "2:00 AM", "Mon, Jan 16", "UTC+9", "+14 h", "Night"}}},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.text);
    const auto outcome = TimeZoneConversion::Convert(t.text, "America/New_York", zones, false, Fixed());
    ASSERT_FALSE(outcome.isError) << outcome.status.toStdString();
    // The sizes must match before the loop below indexes both lists.
    ASSERT_EQ(outcome.rows.size(), t.rows.size());
    for (qsizetype i = 0; i < t.rows.size(); ++i) EXPECT_EQ(outcome.rows[i].cells, t.rows[i]) << i;
  }
}

TEST(TimeZoneConversionTest, DifferenceAndHoursTexts) {
  // Seconds are cut off towards zero, not rounded: 3630 gives "+1 h" and -3690, which is 61.5
  // minutes, gives "-1 h 1 m". The sign stays even when the hours are 0.
  const struct {
    qint64 seconds;
    const char* text;
  } differences[] = {{0, "same time"},    {19800, "+5 h 30 m"}, {20700, "+5 h 45 m"}, {-28800, "-8 h"},
                     {2700, "+0 h 45 m"}, {-1800, "-0 h 30 m"}, {3630, "+1 h"},       {-3690, "-1 h 1 m"}};
  for (const auto& d : differences) EXPECT_EQ(TimeZoneConversion::DifferenceText(d.seconds), d.text) << d.seconds;
  // Indexed by the hour: working hours are 9 to 16, early or late is 7 to 8 and 17 to 21, and the
  // rest is night.
  const char* classes[24] = {"Night",         "Night",         "Night",         "Night",         "Night",
                             "Night",         "Night",         "Early or late", "Early or late", "Working hours",
                             "Working hours", "Working hours", "Working hours", "Working hours", "Working hours",
                             "Working hours", "Working hours", "Early or late", "Early or late", "Early or late",
                             "Early or late", "Early or late", "Night",         "Night"};
  for (int hour = 0; hour < 24; ++hour) EXPECT_EQ(TimeZoneConversion::HoursText(hour), classes[hour]) << hour;
}

TEST(TimeZoneConversionTest, ConvertFillsARowPerKnownZone) {
  const auto outcome = TimeZoneConversion::Convert(
      " 2026-10-19 14:30 ", "Asia/Tokyo",
      {"local", "Asia/Kolkata", "Mars/Base", "Asia/Kathmandu", "America/St_Johns", "Europe/London"}, false, Fixed());
  ASSERT_FALSE(outcome.isError);
  EXPECT_EQ(outcome.status, "Showing 2026-10-19 14:30 in Tokyo as local time in 5 zones.");
  const QList<QStringList> expected = {
      {"This computer (JST)", "2:30 PM", "Mon, Oct 19", "UTC+9", "same time", "Working hours"},
      {"Kolkata (Asia)", "11:00 AM", "Mon, Oct 19", "UTC+5:30", "-3 h 30 m", "Working hours"},
      {"Kathmandu (Asia)", "11:15 AM", "Mon, Oct 19", "UTC+5:45", "-3 h 15 m", "Working hours"},
      {"St Johns (America)", "3:00 AM", "Mon, Oct 19", "UTC-2:30", "-11 h 30 m", "Night"},
      {"London (Europe)", "6:30 AM", "Mon, Oct 19", "UTC+1", "-8 h", "Night"},
  };
  ASSERT_EQ(outcome.rows.size(), expected.size());
  for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_EQ(outcome.rows[i].cells, expected[i]) << i;
  // Mars/Base gets no row and is not counted, so St Johns, fifth in the request, is row 3. A row
  // has to be traced back by its identifier, not by its position.
  EXPECT_EQ(outcome.rows[3].identifier, "America/St_Johns");

  const auto hour24 = TimeZoneConversion::Convert("2026-10-19 09:05", "UTC", {"UTC"}, true, Fixed());
  EXPECT_EQ(hour24.rows[0].cells[1], "09:05");
}

// The difference is that of the converted instant, not of today.
TEST(TimeZoneConversionTest, DifferencesFollowDaylightSavingAtTheInstant) {
  // On 20 March New York is already on daylight time while London changes only on 29 March, so the
  // usual five hours shrink to four.
  for (const auto& [text, difference] : {std::pair{"2026-01-15 12:00", "-5 h"}, std::pair{"2026-07-15 12:00", "-5 h"},
                                         std::pair{"2026-03-20 12:00", "-4 h"}}) {
    const auto outcome = TimeZoneConversion::Convert(text, "Europe/London", {"America/New_York"}, false, Fixed());
    EXPECT_EQ(outcome.rows[0].cells[4], difference) << text;
  }
}

TEST(TimeZoneConversionTest, ErrorsInTheirOrder) {
  // The first row has both a bad zone and a bad text, and the zone is reported. Year 3 can be
  // parsed, as the first test shows, yet Convert turns it down. The last row is already 9999-01-01
  // 09:59 in UTC but passes, since its year is 9998 in the source zone. An empty status here means
  // that no error is expected.
  const struct {
    const char* text;
    const char* source;
    QString status;
  } cases[] = {
      {"nonsense", "Mars/Base", TimeZoneConversion::kUnknownZone},
      {"nonsense", "UTC", TimeZoneConversion::kUnreadable},
      {"0003-06-01 12:00", "UTC", TimeZoneConversion::kTooFar},
      {"9998-12-31 23:59", "Pacific/Honolulu", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto outcome = TimeZoneConversion::Convert(c.text, c.source, {"UTC"}, false, Fixed());
    EXPECT_EQ(outcome.isError, !c.status.isEmpty());
    if (outcome.isError) {
      EXPECT_EQ(outcome.status, c.status);
      EXPECT_TRUE(outcome.rows.isEmpty());
    }
  }
  // Empty text converts as the present moment, but the status quotes the text as typed, which
  // leaves two spaces in a row.
  EXPECT_EQ(TimeZoneConversion::Convert("", "UTC", {}, false, Fixed()).status,
            "Showing  in UTC as local time in 0 zones.");
}

TEST(TimeZoneConversionTest, NowTextIsTheSourceZonesMinute) {
  EXPECT_EQ(TimeZoneConversion::NowText("Asia/Tokyo", Fixed("UTC")), "2026-10-19 14:30");
  EXPECT_EQ(TimeZoneConversion::NowText("Europe/London", Fixed()), "2026-10-19 06:30");
  // An unknown source zone falls back to the computer's zone, here Tokyo.
  EXPECT_EQ(TimeZoneConversion::NowText("Mars/Base", Fixed()), "2026-10-19 14:30");
  EXPECT_EQ(TimeZoneConversion::SplitList("local;;UTC;"), (QStringList{"local", "UTC"}));
}

}  // namespace
