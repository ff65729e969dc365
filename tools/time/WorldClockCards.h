#pragma once

#include "tools/time/TimeSource.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// The World Clock's cards: their grid on the canvas, what each shows, and
// which card's remove mark a press hits.
namespace WorldClockCards {

inline const QString kDefaultList =
    QStringLiteral("local;America/New_York;Europe/London;Asia/Kolkata;Asia/Tokyo;Australia/Sydney");

// Cards at least 230 wide, 12 apart, 132 high, rows 144 apart, no margin.
QRect CardRect(qsizetype index, int width);

// The calendar date of `a` (in its own zone) against that of `b`: "Today",
// "Tomorrow", "Yesterday", "In 3 days", "2 days ago".
QString DayWord(const QDateTime& a, const QDateTime& b);

// The card whose remove square (30 x 30, 4 in from the top right corner)
// holds `point`, among `count` cards; nothing when none does.
std::optional<qsizetype> RemoveHit(QPoint point, int width, qsizetype count);

// The texts and day/night state of one card.
struct Card {
  QString city;
  QString offset;  // "UTC+9", with "  (daylight time)" in summer time
  QString time;    // "HH:mm" or "h:mm"
  QString period;  // the AM/PM marker; empty with 24-hour times
  QString date;    // "Mon, Oct 19  -  Today"
  bool day = false;
};

// The card of `identifier` at `instant`, or nothing for an unknown zone.
// `now` is the present in this computer's zone, for the day word.
std::optional<Card> CardFor(const QString& identifier, double instant, const QDateTime& now, bool hour24,
                            const QTimeZone& local);

}  // namespace WorldClockCards
