/*
 * Computes the layout and texts of the clock cards without drawing anything. CardRect is the one
 * source of positions, and RemoveHit tests against it, so both must be given the same width as the
 * painting.
 */
#include "tools/time/WorldClockCards.h"

#include "base/DatePattern.h"
#include "base/ZoneTimes.h"
#include "tools/time/TimeZones.h"

#include <algorithm>
#include <cmath>

namespace WorldClockCards {

QRect CardRect(qsizetype index, int width) {
  // The last card in a row needs no gap, hence the added 12. A width of 736 gives 748 / 242 = 3
  // columns of (736 - 24) / 3 = 237, and index 4 lands at (249, 144).
  const int columns = std::max(1, (width + 12) / 242);
  const int cardWidth = (width - (columns - 1) * 12) / columns;
  const int i = static_cast<int>(index);
  return QRect((i % columns) * (cardWidth + 12), (i / columns) * 144, cardWidth, 132);
}

QString DayWord(const QDateTime& a, const QDateTime& b) {
  // Calendar dates are compared, not elapsed time, so a zone one hour ahead can already be
  // "Tomorrow".
  const qint64 n = b.date().daysTo(a.date());
  if (n == 0) return QStringLiteral("Today");
  if (n == 1) return QStringLiteral("Tomorrow");
  if (n == -1) return QStringLiteral("Yesterday");
  if (n >= 2) return QStringLiteral("In %1 days").arg(n);
  return QStringLiteral("%1 days ago").arg(-n);
}

std::optional<qsizetype> RemoveHit(QPoint point, int width, qsizetype count) {
  for (qsizetype i = 0; i < count; ++i) {
    const QRect card = CardRect(i, width);
    const int r = card.x() + card.width();
    const int t = card.y();
    // Both edges of the square count as hits.
    if (point.x() >= r - 34 && point.x() <= r - 4 && point.y() >= t + 4 && point.y() <= t + 34) return i;
  }
  return std::nullopt;
}

std::optional<Card> CardFor(const QString& identifier, double instant, const QDateTime& now, bool hour24,
                            const QTimeZone& local) {
  const std::optional<QTimeZone> zone = TimeZones::ZoneFor(identifier, local);
  if (!zone) return std::nullopt;
  const qint64 seconds = static_cast<qint64>(std::floor(instant));
  const QDateTime there = ZoneTimes::WallClock(*zone, seconds);
  const ZoneTimes::State state = ZoneTimes::At(*zone, seconds);
  Card card;
  card.city = TimeZones::CityName(identifier);
  card.offset = TimeZones::OffsetText(state.offset);
  if (state.daylight) card.offset += QStringLiteral("  (daylight time)");
  card.time = DatePattern::Format(there, hour24 ? QStringLiteral("HH:mm") : QStringLiteral("h:mm"));
  if (!hour24) card.period = DatePattern::Format(there, QStringLiteral("a"));
  card.date = DatePattern::Format(there, QStringLiteral("EEE, MMM d")) + QStringLiteral("  -  ") + DayWord(there, now);
  // Day runs from 6:00 through 17:59 on the zone's own clock.
  card.day = there.time().hour() >= 6 && there.time().hour() < 18;
  return card;
}

}  // namespace WorldClockCards
