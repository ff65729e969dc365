/*
 * Checks the list of zones and the lookups built on it: identifiers to zones, names and offset
 * texts, and instants to offsets and wall clocks. Expected values come from small tables, from a
 * data file worked out with Python's zoneinfo, and from Qt's own conversion. Tokyo is passed in
 * wherever the computer's zone is needed, so the results do not depend on the machine's setting.
 */
#include "tools/time/TimeZones.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace {

const QTimeZone kTokyo("Asia/Tokyo");

TEST(TimeZonesTest, SixtyThreeIdentifiersEveryOneKnownHere) {
  QStringList ids = TimeZones::Identifiers();
  ASSERT_EQ(ids.size(), 63);
  EXPECT_EQ(ids.first(), "UTC");
  EXPECT_EQ(ids.last(), "Pacific/Fiji");
  // Links such as Europe/Kiev load although the id list may not name them.
  for (const QString& id : ids) EXPECT_TRUE(TimeZones::ZoneFor(id, kTokyo).has_value()) << id.toStdString();
  // Callers may put "local" in front of their copy; the next call must still return 63.
  ids.prepend("local");
  EXPECT_EQ(TimeZones::Identifiers().size(), 63);
}

TEST(TimeZonesTest, ZoneForResolvesLocalAndRefusesUnknownNames) {
  for (const char* local : {"local", "LOCAL", "Local"}) {
    const auto zone = TimeZones::ZoneFor(QString::fromLatin1(local), kTokyo);
    ASSERT_TRUE(zone.has_value()) << local;
    EXPECT_EQ(zone->id(), "Asia/Tokyo");
  }
  EXPECT_FALSE(TimeZones::ZoneFor("Mars/Olympus_Mons", kTokyo).has_value());
  // An empty name is refused, not taken as "local".
  EXPECT_FALSE(TimeZones::ZoneFor("", kTokyo).has_value());
  // The table's zones match in any case.
  ASSERT_TRUE(TimeZones::ZoneFor("asia/KOLKATA", kTokyo).has_value());
  // The zone carries the table's spelling, not the one asked for.
  EXPECT_EQ(TimeZones::ZoneFor("asia/KOLKATA", kTokyo)->id(), "Asia/Kolkata");
  EXPECT_EQ(TimeZones::CityName("Mars/Olympus_Mons"), "Olympus Mons");
}

TEST(TimeZonesTest, CityAndDisplayNames) {
  // The city is the last part of the identifier and the region the first, so Argentina drops out
  // of the Buenos Aires row. Without a slash one word serves as both. JST comes from the zone
  // passed in.
  const struct {
    const char* id;
    const char* city;
    const char* display;
  } cases[] = {
      {"local", "This computer", "This computer (JST)"},
      {"Local", "This computer", "This computer (JST)"},
      {"UTC", "UTC", "UTC"},
      {"utc", "UTC", "UTC"},
      {"Europe/London", "London", "London (Europe)"},
      {"America/Los_Angeles", "Los Angeles", "Los Angeles (America)"},
      {"America/Argentina/Buenos_Aires", "Buenos Aires", "Buenos Aires (America)"},
      {"Asia/Hong_Kong", "Hong Kong", "Hong Kong (Asia)"},
      {"Plain", "Plain", "Plain (Plain)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(TimeZones::CityName(QString::fromLatin1(c.id)), c.city);
    EXPECT_EQ(TimeZones::DisplayName(QString::fromLatin1(c.id), kTokyo), c.display);
  }
}

TEST(TimeZonesTest, OffsetTexts) {
  // Minutes appear only when they are not zero, padded to two digits (32700 is "UTC+9:05"), and
  // odd seconds are dropped. Negative offsets are split by size: -12600 is 3 h 30 m, where
  // rounding down would start from -4.
  const struct {
    qint64 offset;
    const char* text;
  } cases[] = {{0, "UTC+0"},         {3600, "UTC+1"},      {-18000, "UTC-5"},   {19800, "UTC+5:30"},
               {-12600, "UTC-3:30"}, {-34200, "UTC-9:30"}, {20700, "UTC+5:45"}, {32700, "UTC+9:05"},
               {3659, "UTC+1"},      {3660, "UTC+1:01"}};
  for (const auto& c : cases) EXPECT_EQ(TimeZones::OffsetText(c.offset), c.text) << c.offset;
}

// Every zone's offset and daylight flag at three instants, against Python's
// zoneinfo on the same IANA data (tests/data/time/generate_zone_offsets.py).
TEST(TimeZonesTest, OffsetsAndDaylightAgreeWithZoneinfo) {
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/time/zone_offsets.tsv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QTextStream in(&file);
  int rows = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.startsWith('#') || line.isEmpty()) continue;
    const QStringList f = line.split('\t');
    ASSERT_EQ(f.size(), 4);
    SCOPED_TRACE(line.toStdString());
    const auto zone = TimeZones::ZoneFor(f[0], kTokyo);
    ASSERT_TRUE(zone.has_value());
    const double instant = f[1].toDouble();
    EXPECT_EQ(TimeZones::OffsetSeconds(*zone, instant), f[2].toLongLong());
    // A fraction of a second changes nothing.
    EXPECT_EQ(TimeZones::OffsetSeconds(*zone, instant + 0.75), f[2].toLongLong());
    // This QDateTime is in the machine's zone, which does not matter, as only its instant counts.
    EXPECT_EQ(zone->isDaylightTime(QDateTime::fromSecsSinceEpoch(f[1].toLongLong())), f[3] == "1");
    ++rows;
  }
  // Three instants for each zone, 189 rows; the count stops an empty or shortened file from
  // passing.
  EXPECT_EQ(rows, 63 * 3);
}

// The wall clock kept between transitions agrees with Qt's own conversion
// whichever way the instants move: forwards over transitions, back before
// where a stretch began, and far away.
TEST(TimeZonesTest, WallClocksAgreeWithQDateTimeAcrossTransitions) {
  const qint64 springNewYork = 1772953200;  // 2026-03-08 07:00:00 UTC, clocks go forward
  // The order matters, because a stretch remembered from one instant must not be used wrongly for
  // the next. The last entry is 3 November 2026, after New York's clocks have gone back; the two
  // large ones lie near the years 5 and 9999.
  const qint64 instants[] = {springNewYork - 1,
                             springNewYork,
                             springNewYork + 1,
                             springNewYork - 3600,
                             springNewYork + 20000000,
                             springNewYork - 1,
                             -62000000000,
                             253402000000,
                             0,
                             springNewYork + 86400 * 240};
  for (const QString& id : TimeZones::Identifiers()) {
    const QTimeZone zone(id.toUtf8());
    for (qint64 instant : instants) {
      SCOPED_TRACE(id.toStdString() + " at " + std::to_string(instant));
      const QDateTime expected = QDateTime::fromSecsSinceEpoch(instant, zone);
      // The half second must be rounded down, also before 1970: cutting -61999999999.5 towards
      // zero would land one second late.
      const TimeZones::WallClock clock = TimeZones::WallClockAt(zone, static_cast<double>(instant) + 0.5);
      EXPECT_EQ(clock.date, expected.date());
      EXPECT_EQ(clock.time, expected.time());
      EXPECT_EQ(clock.offset, TimeZones::OffsetSeconds(zone, static_cast<double>(instant)));
      EXPECT_EQ(clock.daylight, zone.isDaylightTime(expected));
    }
  }
}

}  // namespace
