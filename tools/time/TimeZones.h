#pragma once

#include <QString>
#include <QStringList>
#include <QDate>
#include <QTime>
#include <QTimeZone>
#include <QtGlobal>

#include <optional>

// The one table of time zones of the Time Zone Converter and the World
// Clock: 63 identifiers ("UTC" and IANA names), plus the token "local" that
// stands for this computer's zone wherever a list is stored. Identifiers are
// compared without regard to case. The module keeps no state; the computer's
// zone is passed in by the views, which take it from their time source.
namespace TimeZones {

inline const QString kLocal = QStringLiteral("local");

// A new list of the 63 identifiers, "UTC" first; the caller owns it.
QStringList Identifiers();

// The zone of `identifier` ("local" gives `local`), or nothing when this
// computer has no zone of that name.
std::optional<QTimeZone> ZoneFor(const QString& identifier, const QTimeZone& local);

// "This computer", "UTC", or the identifier's last part with "_" as spaces.
QString CityName(const QString& identifier);
// "This computer (<abbreviation>)", "UTC", or "London (Europe)".
QString DisplayName(const QString& identifier, const QTimeZone& local);

// The zone's offset from UTC in seconds at `instant` (seconds since 1970),
// daylight-saving time counted as it applies then.
qint64 OffsetSeconds(const QTimeZone& zone, double instant);
// A zone's wall clock at an instant.
struct WallClock {
  QDate date;
  QTime time;         // whole seconds
  qint64 offset = 0;  // as OffsetSeconds gives it
  bool daylight = false;
};
// The same figures as taking the instant as a QDateTime in the zone; the
// offset is kept per zone until the zone's next transition, so converting
// many instants near each other asks the zone data once.
WallClock WallClockAt(const QTimeZone& zone, double instant);

// "UTC+0", "UTC-5", "UTC+5:30".
QString OffsetText(qint64 offset);

}  // namespace TimeZones
