/*
 * Formats fixed UTC moments with an explicit QLocale and compares the whole text, so the machine's
 * time zone and default locale don't affect the expected strings.
 */
#include "base/DatePattern.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

namespace {

// UTC has no daylight-saving gaps, so a valid hour given here is never shifted before formatting.
QDateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

TEST(DatePatternTest, UnicodePatternsInEnglish) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  // Edge cases: hour 0 under "h" reads 12 with AM, year 5 under "yyyy" pads to 0005, and ''E''
  // gives literal apostrophes around a still-expanded E: 'Sat'.
  const struct {
    QDateTime moment;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {At(2026, 10, 19, 14, 30), "EEE, MMM d", "Mon, Oct 19"},
      {At(2026, 10, 19, 14, 30), "h:mm a", "2:30 PM"},
      {At(2026, 10, 19, 0, 5), "h:mm a", "12:05 AM"},
      {At(2026, 10, 19, 12, 5), "h:mm", "12:05"},
      {At(2026, 10, 19, 9, 5), "HH:mm", "09:05"},
      {At(2026, 10, 19, 9, 5), "H:m:s", "9:5:0"},
      {At(2026, 1, 1, 0, 0), "EEEE, MMMM d, yyyy", "Thursday, January 1, 2026"},
      {At(2026, 3, 7, 23, 59, 7), "yyyy-MM-dd HH:mm:ss", "2026-03-07 23:59:07"},
      {At(5, 3, 7, 0, 0), "yyyy-MM-dd", "0005-03-07"},
      {At(2026, 3, 7, 0, 0), "yy/M/d 'at' h a, ''E''", "26/3/7 at 12 AM, 'Sat'"},
      {At(2026, 3, 7, 18, 0), "a", "PM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(DatePattern::Format(c.moment, QString::fromLatin1(c.pattern), english), c.expected);
  }
}

TEST(DatePatternTest, NamesFollowTheLocale) {
  const QLocale german(QLocale::German, QLocale::Germany);
  // Order and the dot after "d" come from the pattern; the locale supplies the names.
  EXPECT_EQ(DatePattern::Format(At(2026, 10, 19, 8, 0), "EEEE, d. MMMM yyyy", german), "Montag, 19. Oktober 2026");
}

}  // namespace
