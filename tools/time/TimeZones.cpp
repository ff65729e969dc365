/*
 * Holds the shared zone table and turns identifiers into zones, names, offsets and wall clocks.
 * ZoneFor resolves an identifier to a QTimeZone, which the offset and clock functions then take
 * together with an instant in seconds since 1970. Three function-local static hashes keep
 * looked-up zones, display names and the current offset stretch of each zone for the life of the
 * program. They are shared by all callers and have no lock, so calls belong on one thread.
 */
#include "tools/time/TimeZones.h"

#include "base/ZoneTimes.h"

#include <QDateTime>
#include <QHash>

#include <cmath>

namespace TimeZones {
namespace {

// The adjacent literals join into one string, so each piece but the last must end in a semicolon;
// one at the very end would add an empty identifier to the split list.
const char kIdentifiers[] =
    "UTC;Pacific/Honolulu;America/Anchorage;America/Los_Angeles;America/Vancouver;America/Phoenix;America/Denver;"
    "America/Chicago;America/Mexico_City;America/New_York;America/Toronto;America/Bogota;America/Lima;"
    "America/Caracas;America/Halifax;America/St_Johns;America/Santiago;America/Sao_Paulo;"
    "America/Argentina/Buenos_Aires;Atlantic/Reykjavik;Europe/London;Europe/Dublin;Europe/Lisbon;Europe/Madrid;"
    "Europe/Paris;Europe/Amsterdam;Europe/Berlin;Europe/Zurich;Europe/Rome;Europe/Stockholm;Europe/Warsaw;"
    "Europe/Athens;Europe/Helsinki;Europe/Kiev;Europe/Istanbul;Europe/Moscow;Africa/Lagos;Africa/Cairo;"
    "Africa/Johannesburg;Africa/Nairobi;Asia/Jerusalem;Asia/Riyadh;Asia/Dubai;Asia/Tehran;Asia/Karachi;"
    "Asia/Kolkata;Asia/Kathmandu;Asia/Dhaka;Asia/Bangkok;Asia/Jakarta;Asia/Singapore;Asia/Hong_Kong;"
    "Asia/Shanghai;Asia/Taipei;Asia/Manila;Asia/Seoul;Asia/Tokyo;Australia/Perth;Australia/Adelaide;"
    "Australia/Brisbane;Australia/Sydney;Pacific/Auckland;Pacific/Fiji";

bool Is(const QString& identifier, const char* name) {
  return identifier.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

QStringList Identifiers() { return QString::fromLatin1(kIdentifiers).split(QLatin1Char(';')); }

std::optional<QTimeZone> ZoneFor(const QString& identifier, const QTimeZone& local) {
  // The local zone is answered ahead of the cache because the caller supplies it and may pass
  // another one next time.
  if (Is(identifier, "local")) return local;
  if (identifier.isEmpty()) return std::nullopt;
  // Loading a zone reads and parses its data; the converter asks for every
  // zone on each keystroke, so each name's answer is kept. The zone data
  // does not change while the program runs.
  static QHash<QString, std::optional<QTimeZone>> known;
  const auto found = known.constFind(identifier);
  if (found != known.constEnd()) return *found;
  // Identifiers match whatever their case; the zone data wants the table's
  // spelling.
  QString name = identifier;
  // "europe/london" becomes "Europe/London" here. A name that is not in the table keeps its
  // spelling and is still tried.
  for (const QString& id : Identifiers()) {
    if (id.compare(identifier, Qt::CaseInsensitive) == 0) name = id;
  }
  QTimeZone zone(name.toUtf8());
  std::optional<QTimeZone> result;
  if (zone.isValid()) result = zone;
  // Failures are kept too, as an empty optional, so an unknown name is not looked up again. The
  // key is the spelling as given, so two spellings of one zone take two entries.
  known.insert(identifier, result);
  return result;
}

QString CityName(const QString& identifier) {
  if (Is(identifier, "local")) return QStringLiteral("This computer");
  if (Is(identifier, "UTC")) return QStringLiteral("UTC");
  // Taking the last part copes with names of three parts: "America/Argentina/Buenos_Aires" gives
  // "Buenos Aires".
  QString city = identifier.section(QLatin1Char('/'), -1);
  return city.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString DisplayName(const QString& identifier, const QTimeZone& local) {
  if (Is(identifier, "local")) {
    // The abbreviation is taken for the present moment and can change with daylight-saving time,
    // so this name is not cached.
    QString abbreviation = local.abbreviation(QDateTime::currentDateTimeUtc());
    if (abbreviation.contains(QLatin1Char('/'))) abbreviation = CityName(abbreviation);
    return QStringLiteral("This computer (") + abbreviation + QLatin1Char(')');
  }
  if (Is(identifier, "UTC")) return QStringLiteral("UTC");
  // A pure function of the identifier, asked for every row on each keystroke.
  static QHash<QString, QString> names;
  const auto found = names.constFind(identifier);
  if (found != names.constEnd()) return *found;
  // Only the first part counts as the region, so the Buenos Aires entry reads "Buenos Aires
  // (America)".
  QString region = identifier.section(QLatin1Char('/'), 0, 0);
  region.replace(QLatin1Char('_'), QLatin1Char(' '));
  const QString name = CityName(identifier) + QStringLiteral(" (") + region + QLatin1Char(')');
  names.insert(identifier, name);
  return name;
}

qint64 OffsetSeconds(const QTimeZone& zone, double instant) {
  // Rounding down keeps instants before 1970 in their own second: -0.5 becomes -1, where a bare
  // cast would give 0.
  return ZoneTimes::At(zone, static_cast<qint64>(std::floor(instant))).offset;
}

WallClock WallClockAt(const QTimeZone& zone, double instant) {
  struct Stretch {
    qint64 from = 0;  // first second the offset holds for
    qint64 to = 0;    // first second it no longer does
    qint64 offset = 0;
    bool daylight = false;
  };
  static QHash<QByteArray, Stretch> stretches;
  const qint64 seconds = static_cast<qint64>(std::floor(instant));
  // A zone seen for the first time gets an entry with from and to both 0. That range holds no
  // second, so the test below fails over to the zone data.
  Stretch& stretch = stretches[zone.id()];
  if (seconds < stretch.from || seconds >= stretch.to) {
    const ZoneTimes::State state = ZoneTimes::At(zone, seconds);
    // The stretch starts at the second asked for, not at the real transition, so an earlier
    // instant asks the zone data again even if the same offset applies.
    stretch.from = seconds;
    stretch.to = ZoneTimes::NextChange(zone, seconds);
    stretch.offset = state.offset;
    stretch.daylight = state.daylight;
  }
  const qint64 local = seconds + stretch.offset;
  // Integer division rounds toward zero, so negative values are rounded down by hand. For local =
  // -1, (1 + 86399) / 86400 is 1 and days is -1; second is then 86399, which is 23:59:59.
  const qint64 days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
  const qint64 second = local - days * 86400;
  WallClock clock;
  // Julian day 2440588 is 1 January 1970, so days = -1 gives 31 December 1969.
  clock.date = QDate::fromJulianDay(2440588 + days);
  clock.time =
      QTime(static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  clock.offset = stretch.offset;
  clock.daylight = stretch.daylight;
  return clock;
}

QString OffsetText(qint64 offset) {
  // The sign is split off first so the divisions work on a positive number: -12600 gives 3 hours
  // and 1800 / 60 = 30 minutes, "UTC-3:30". Seconds short of a full minute are dropped.
  const qint64 a = offset < 0 ? -offset : offset;
  QString text;
  text.reserve(10);
  text += QLatin1String("UTC");
  text += offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
  text += QString::number(a / 3600);
  const qint64 minutes = (a % 3600) / 60;
  if (minutes > 0) {
    text += QLatin1Char(':');
    if (minutes < 10) text += QLatin1Char('0');
    text += QString::number(minutes);
  }
  return text;
}

}  // namespace TimeZones
