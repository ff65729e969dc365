/*
 * Checks ZoneTimes against two references: QTimeZone for 2025 to 2036, and instants written out by
 * hand for the years up to 2040, where the zone's rule must take over from the listed changes.
 * Both directions are covered, from an instant to offset and name, and from a local date and time
 * to an instant. The zone folder is state shared by the tests: the last one points it at an empty
 * folder and must put it back.
 */
#include "base/ZoneTimes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Seconds since the epoch for a time given in UTC, so that expected values do not lean on the zone
// conversions under test.
qint64 Utc(int year, int month, int day, int hour, int minute = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()).toSecsSinceEpoch();
}

// Zones with their changes in either half of the year, a half-hour change,
// negative daylight time, and none at all.
const char* const kZones[] = {
    "America/New_York",    "Australia/Sydney", "Europe/London", "Europe/Dublin", "America/Santiago",
    "Australia/Lord_Howe", "Pacific/Auckland", "Asia/Tokyo",    "Asia/Kolkata",  "UTC"};

// Within the zone data's own years, the helper is QTimeZone: offsets,
// flags and names alike, and the instant a local time gets, around every
// change from 2025 to 2036.
TEST(ZoneTimesTest, AgreesWithQtWithinTheData) {
  for (const char* id : kZones) {
    SCOPED_TRACE(id);
    const QTimeZone zone(id);
    ASSERT_TRUE(zone.isValid());
    // The step is 433 minutes, which shares no factor with the 1440 of a day, so the samples drift
    // through every minute of the day instead of hitting the same hours.
    for (qint64 t = Utc(2025, 1, 1, 0); t < Utc(2037, 1, 1, 0); t += 7 * 3600 + 13 * 60) {
      const QDateTime moment = QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc());
      const ZoneTimes::State state = ZoneTimes::At(zone, t);
      // ASSERT ends the test at the first mismatch; there are about 14,500 samples a zone, and one
      // wrong rule could fail at thousands of them.
      ASSERT_EQ(state.offset, zone.offsetFromUtc(moment)) << t;
      ASSERT_EQ(state.daylight, zone.isDaylightTime(moment)) << t;
      ASSERT_EQ(state.abbreviation, zone.abbreviation(moment)) << t;
    }
    const auto changes = zone.transitions(QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()),
                                          QDateTime(QDate(2037, 1, 1), QTime(0, 0), QTimeZone::utc()));
    for (const QTimeZone::OffsetData& change : changes) {
      const qint64 at = change.atUtc.toSecsSinceEpoch();
      EXPECT_EQ(ZoneTimes::NextChange(zone, at - 1), at);
      // Local times from an hour and a half before the change to as long after.
      const QDateTime wall = QDateTime::fromSecsSinceEpoch(at, Qt::OffsetFromUTC, change.offsetFromUtc);
      // The sweep is centred on the clock reading just after the change. In New York's spring that
      // is 03:00, so 01:30 to 04:30 takes in the missing hour from 02:00; in autumn it is 01:00,
      // so 23:30 to 02:30 takes in the repeated one.
      for (int minutes = -90; minutes <= 90; minutes += 15) {
        // The reading has a fixed offset, so adding minutes crosses the change without a jump and
        // can land on times the zone skips.
        const QDateTime fields = wall.addSecs(minutes * 60);
        const QDateTime qt(fields.date(), fields.time(), zone);
        const ZoneTimes::Local local = ZoneTimes::FromLocal(zone, fields.date(), fields.time());
        SCOPED_TRACE(fields.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(local.instant, qt.toSecsSinceEpoch());
        // QDateTime is invalid for a local time inside a gap, which is what Skipped must match;
        // the instant is compared even then.
        EXPECT_EQ(local.kind == ZoneTimes::Local::Kind::Skipped, !qt.isValid());
      }
    }
  }
}

// Past the last change the data writes down (2037), the zone's rule for
// later years holds: New York's gap days of 2038 and 2040 have no 02:30,
// and its 01:30 of the November changes happens twice, as in earlier years.
TEST(ZoneTimesTest, FollowsTheRulePastTheData) {
  using Kind = ZoneTimes::Local::Kind;
  struct Case {
    const char* zone;
    QDate date;
    QTime time;
    Kind kind;
    // A skipped time is read with the offset before the gap: 02:30 at -5 h is 07:30 UTC, which the
    // clock shows as 03:30. A repeated time takes its later instant.
    qint64 instant;
    // The first of two instants: 01:30 on 7 November 2038 is 05:30 UTC in daylight time, then
    // 06:30 UTC in standard time. Rows of other kinds hold an unused 0.
    qint64 earlier;
  };
  const Case cases[] = {
      {"America/New_York", QDate(2036, 3, 9), QTime(2, 30), Kind::Skipped, Utc(2036, 3, 9, 7, 30), 0},
      {"America/New_York", QDate(2038, 3, 14), QTime(2, 30), Kind::Skipped, Utc(2038, 3, 14, 7, 30), 0},
      {"America/New_York", QDate(2038, 3, 14), QTime(3, 30), Kind::Single, Utc(2038, 3, 14, 7, 30), 0},
      {"America/New_York", QDate(2038, 3, 14), QTime(1, 59), Kind::Single, Utc(2038, 3, 14, 6, 59), 0},
      {"America/New_York", QDate(2040, 3, 11), QTime(2, 30), Kind::Skipped, Utc(2040, 3, 11, 7, 30), 0},
      {"America/New_York", QDate(2038, 11, 7), QTime(1, 30), Kind::Repeated, Utc(2038, 11, 7, 6, 30),
       Utc(2038, 11, 7, 5, 30)},
      {"America/New_York", QDate(2040, 11, 4), QTime(1, 30), Kind::Repeated, Utc(2040, 11, 4, 6, 30),
       Utc(2040, 11, 4, 5, 30)},
      {"America/New_York", QDate(2040, 7, 1), QTime(12, 0), Kind::Single, Utc(2040, 7, 1, 16), 0},
      // Sydney's clocks go back on 1 April 2040 and forward on 7 October.
      {"Australia/Sydney", QDate(2040, 4, 1), QTime(2, 30), Kind::Repeated, Utc(2040, 3, 31, 16, 30),
       Utc(2040, 3, 31, 15, 30)},
      {"Australia/Sydney", QDate(2040, 10, 7), QTime(2, 30), Kind::Skipped, Utc(2040, 10, 6, 16, 30), 0},
      {"Australia/Sydney", QDate(2040, 7, 1), QTime(12, 0), Kind::Single, Utc(2040, 7, 1, 2), 0},
      {"Asia/Tokyo", QDate(2040, 3, 11), QTime(2, 30), Kind::Single, Utc(2040, 3, 10, 17, 30), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.date.toString(Qt::ISODate).toStdString() + " " +
                 c.time.toString().toStdString());
    const ZoneTimes::Local local = ZoneTimes::FromLocal(QTimeZone(c.zone), c.date, c.time);
    EXPECT_EQ(local.kind, c.kind);
    EXPECT_EQ(local.instant, c.instant);
    // Unless the time is repeated, both fields must hold the same instant.
    EXPECT_EQ(local.earlier, c.kind == Kind::Repeated ? c.earlier : c.instant);
  }

  struct StateCase {
    const char* zone;
    qint64 instant;
    qint64 offset;
    bool daylight;
    const char* abbreviation;
  };
  // The first two rows pin the boundary: the second of the change already has the new offset, the
  // one before it still the old.
  const StateCase states[] = {
      {"America/New_York", Utc(2038, 3, 14, 7), -14400, true, "EDT"},
      {"America/New_York", Utc(2038, 3, 14, 7) - 1, -18000, false, "EST"},
      {"America/New_York", Utc(2040, 7, 1, 12), -14400, true, "EDT"},
      {"America/New_York", Utc(2040, 12, 1, 12), -18000, false, "EST"},
      {"Australia/Sydney", Utc(2040, 1, 15, 0), 39600, true, "AEDT"},
      {"Australia/Sydney", Utc(2040, 7, 15, 0), 36000, false, "AEST"},
      {"Asia/Tokyo", Utc(2040, 7, 15, 0), 32400, false, "JST"},
  };
  for (const StateCase& c : states) {
    SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.instant));
    const ZoneTimes::State state = ZoneTimes::At(QTimeZone(c.zone), c.instant);
    EXPECT_EQ(state.offset, c.offset);
    EXPECT_EQ(state.daylight, c.daylight);
    EXPECT_EQ(state.abbreviation, c.abbreviation);
  }

  const QTimeZone newYork("America/New_York");
  // New York's last change of 2037 is on 1 November, so a search from December can find the next
  // one only by the rule.
  EXPECT_EQ(ZoneTimes::NextChange(newYork, Utc(2037, 12, 1, 0)), Utc(2038, 3, 14, 7));
  EXPECT_EQ(ZoneTimes::NextChange(newYork, Utc(2038, 3, 15, 0)), Utc(2038, 11, 7, 6));
  // A zone with no change ahead gives the largest qint64, not zero or an error.
  EXPECT_EQ(ZoneTimes::NextChange(QTimeZone("Asia/Tokyo"), Utc(2040, 1, 1, 0)), std::numeric_limits<qint64>::max());
  const QDateTime wall = ZoneTimes::WallClock(newYork, Utc(2038, 3, 14, 7, 30));
  EXPECT_EQ(wall.date(), QDate(2038, 3, 14));
  EXPECT_EQ(wall.time(), QTime(3, 30));
}

// Without zone files the helper is QTimeZone throughout.
TEST(ZoneTimesTest, WithoutZoneFilesQtDecides) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  ZoneTimes::SetZoneFolder(empty.path());
  const QTimeZone newYork("America/New_York");
  for (qint64 t : {Utc(2038, 3, 14, 8), Utc(2040, 7, 1, 12), Utc(2040, 12, 1, 12)}) {
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc());
    EXPECT_EQ(ZoneTimes::At(newYork, t).offset, newYork.offsetFromUtc(moment)) << t;
  }
  const QDate day(2040, 3, 11);
  EXPECT_EQ(ZoneTimes::FromLocal(newYork, day, QTime(12, 0)).instant,
            QDateTime(day, QTime(12, 0), newYork).toSecsSinceEpoch());
  // The setting outlasts this test, and the temporary folder is deleted when it returns, so later
  // tests would otherwise look for zone files in a folder that is gone.
  ZoneTimes::SetZoneFolder(QStringLiteral("/usr/share/zoneinfo"));
}

}  // namespace
