#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>
#include <QtGlobal>

// A zone's offset and daylight flag at any instant, and which instants a
// local time stands for. Up to the last change its zone file writes down,
// the zone's data says (through QTimeZone); after it, the rule that file
// gives for every later year does. QTimeZone alone loses its way there
// (it took 02:30 on the day New York moved its clocks in 2038 for a time
// that exists). A zone without a file, or whose file gives no rule, is
// QTimeZone's all the way.
namespace ZoneTimes {

struct State {
  qint64 offset = 0;  // seconds east of UTC
  bool daylight = false;
  QString abbreviation;
};

// The state at `instant`, whole seconds since 1970.
State At(const QTimeZone& zone, qint64 instant);

// The first instant after `instant` at which the offset or the daylight
// flag may change; the largest qint64 when nothing is known to.
qint64 NextChange(const QTimeZone& zone, qint64 instant);

// The local date and time of `instant` in the zone, carried by a
// date-time at the offset in force then (so its fields are the zone's wall
// clock, whatever Qt would make of the zone there).
QDateTime WallClock(const QTimeZone& zone, qint64 instant);

// A local date and time in a zone.
struct Local {
  enum class Kind {
    Single,    // one instant has these fields
    Skipped,   // the clocks moved forward over them
    Repeated,  // the clocks moved back over them: two instants have them
  };
  Kind kind = Kind::Single;
  // The instant taken for the fields, as QDateTime takes it: they are read
  // at the zone's standard time. A repeated time is the instant on standard
  // time (the later one when both or neither are); a skipped time that
  // follows standard time lands as far past the change as the fields lie
  // past its start (02:30 in a gap from 02:00 to 03:00 is 03:30).
  qint64 instant = 0;
  // The earlier of two repeated instants; else the same as `instant`.
  qint64 earlier = 0;
};
Local FromLocal(const QTimeZone& zone, const QDate& date, const QTime& time);

// Where the zone files are read from: /usr/share/zoneinfo unless a test
// says otherwise. Changing it forgets what was read.
void SetZoneFolder(const QString& folder);

}  // namespace ZoneTimes
