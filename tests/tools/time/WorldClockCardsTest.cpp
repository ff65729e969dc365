/*
 * Checks where the clock cards are placed, which remove square a point falls in, and the words a
 * card shows. Both geometry tests use a 736 pixel layout of three columns, with cards 237 by 132
 * and 12 between them, so the expected coordinates can be worked out by hand. The text tests pass
 * in the instant, the reference time and the local zone, so their results don't depend on the
 * machine's own clock or zone.
 */
#include "tools/time/WorldClockCards.h"

#include <gtest/gtest.h>

namespace {

TEST(WorldClockCardsTest, CardsFlowIntoAsManyColumnsAsFit) {
  // Another column needs 230 per card plus 12 between: 2 * 230 + 12 = 472, and 3 * 230 + 2 * 12 =
  // 714. Spare width is shared out and rounded down, so 713 gives (713 - 12) / 2 = 350.
  const struct {
    int width;
    int cardWidth;
    QPoint cards[4];
  } cases[] = {
      {200, 200, {{0, 0}, {0, 144}, {0, 288}, {0, 432}}},   {471, 471, {{0, 0}, {0, 144}, {0, 288}, {0, 432}}},
      {472, 230, {{0, 0}, {242, 0}, {0, 144}, {242, 144}}}, {713, 350, {{0, 0}, {362, 0}, {0, 144}, {362, 144}}},
      {714, 230, {{0, 0}, {242, 0}, {484, 0}, {0, 144}}},   {736, 237, {{0, 0}, {249, 0}, {498, 0}, {0, 144}}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(WorldClockCards::CardRect(i, c.width), QRect(c.cards[i], QSize(c.cardWidth, 132)))
          << c.width << " card " << i;
    }
  }
}

TEST(WorldClockCardsTest, RemoveSquareBoundsAreInclusive) {
  // Card 1 on a 736 canvas: x 249 to 486, so r = 486, t = 0.
  const struct {
    // The square spans r - 34 to r - 4 across and t + 4 to t + 34 down. Card 0 has r = 237, and
    // card 3 starts the second row at t = 144.
    QPoint point;
    std::optional<qsizetype> hit;
  } cases[] = {
      {{486 - 34, 4}, 1},
      {{486 - 4, 34}, 1},
      {{486 - 35, 4}, std::nullopt},
      {{486 - 4, 35}, std::nullopt},
      {{486 - 20, 3}, std::nullopt},
      {{236 - 10, 10}, 0},
      {{236 - 10, 144 + 10}, 3},
      {{100, 60}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WorldClockCards::RemoveHit(c.point, 736, 4), c.hit) << c.point.x() << "," << c.point.y();
  }
  // With three cards the same point misses, because index 3 is past the count.
  EXPECT_EQ(WorldClockCards::RemoveHit({236 - 10, 144 + 10}, 736, 3), std::nullopt);
}

QDateTime In(const char* zone, int y, int mo, int d, int h, int mi) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(zone));
}

TEST(WorldClockCardsTest, DayWordsCompareCalendarDates) {
  const QDateTime now = In("Europe/London", 2026, 10, 19, 23, 30);
  // Elapsed time doesn't matter: 23:00 in Honolulu is only 13.5 hours before now, and the UTC
  // midnight is 49.5 hours after it but three dates ahead.
  const struct {
    QDateTime a;
    const char* word;
  } cases[] = {
      {In("Europe/London", 2026, 10, 19, 0, 1), "Today"},
      {In("Asia/Tokyo", 2026, 10, 20, 7, 30), "Tomorrow"},  // the same instant, a day ahead there
      {In("Pacific/Honolulu", 2026, 10, 18, 23, 0), "Yesterday"},
      {In("UTC", 2026, 10, 22, 0, 0), "In 3 days"},
      {In("UTC", 2026, 10, 17, 12, 0), "2 days ago"},
  };
  for (const auto& c : cases) EXPECT_EQ(WorldClockCards::DayWord(c.a, now), c.word) << c.word;
}

TEST(WorldClockCardsTest, CardTextsDayAndNight) {
  const QTimeZone local("Europe/London");
  // 2026-07-15 04:59 UTC: 05:59 in London (summer), 13:59 in Tokyo.
  const double instant = QDateTime(QDate(2026, 7, 15), QTime(4, 59), QTimeZone::utc()).toSecsSinceEpoch();
  const QDateTime now = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(instant), local);
  // The fourth argument picks the 24-hour clock: false gives "5:59" with a period, true gives
  // "13:59".
  auto london = WorldClockCards::CardFor("local", instant, now, false, local);
  ASSERT_TRUE(london.has_value());
  EXPECT_EQ(london->city, "This computer");
  EXPECT_EQ(london->offset, "UTC+1  (daylight time)");
  EXPECT_EQ(london->time, "5:59");
  EXPECT_EQ(london->period, "AM");
  EXPECT_EQ(london->date, "Wed, Jul 15  -  Today");
  EXPECT_FALSE(london->day);
  auto tokyo = WorldClockCards::CardFor("Asia/Tokyo", instant, now, true, local);
  ASSERT_TRUE(tokyo.has_value());
  EXPECT_EQ(tokyo->offset, "UTC+9");
  EXPECT_EQ(tokyo->time, "13:59");
  EXPECT_EQ(tokyo->period, "");
  EXPECT_TRUE(tokyo->day);
  // An id that names no zone yields no card at all.
  EXPECT_FALSE(WorldClockCards::CardFor("Mars/Base", instant, now, true, local).has_value());

  // The edges of the day: 06:00 and 17:59 sun, 18:00 moon.
  for (const auto& [hour, minute, day] : {std::tuple{6, 0, true}, std::tuple{17, 59, true}, std::tuple{18, 0, false}}) {
    const double at = QDateTime(QDate(2026, 1, 15), QTime(hour, minute), QTimeZone::utc()).toSecsSinceEpoch();
    EXPECT_EQ(WorldClockCards::CardFor("UTC", at, now, true, local)->day, day) << hour << ":" << minute;
  }
  // Winter in London: no daylight mark.
  const double winter = QDateTime(QDate(2026, 1, 15), QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch();
  EXPECT_EQ(WorldClockCards::CardFor("Europe/London", winter, now, true, local)->offset, "UTC+0");
}

}  // namespace
