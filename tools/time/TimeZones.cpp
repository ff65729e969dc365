#include "tools/time/TimeZones.h"

#include <QDateTime>

#include <cmath>

namespace TimeZones {
namespace {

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
  if (Is(identifier, "local")) return local;
  // isTimeZoneIdAvailable misses links such as "Europe/Kiev"; a zone that
  // loads is one the computer knows.
  if (identifier.isEmpty()) return std::nullopt;
  // Identifiers match whatever their case; the zone data wants the table's
  // spelling.
  QString name = identifier;
  for (const QString& known : Identifiers()) {
    if (known.compare(identifier, Qt::CaseInsensitive) == 0) name = known;
  }
  QTimeZone zone(name.toUtf8());
  if (!zone.isValid()) return std::nullopt;
  return zone;
}

QString CityName(const QString& identifier) {
  if (Is(identifier, "local")) return QStringLiteral("This computer");
  if (Is(identifier, "UTC")) return QStringLiteral("UTC");
  QString city = identifier.section(QLatin1Char('/'), -1);
  return city.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString DisplayName(const QString& identifier, const QTimeZone& local) {
  if (Is(identifier, "local")) {
    QString abbreviation = local.abbreviation(QDateTime::currentDateTimeUtc());
    if (abbreviation.contains(QLatin1Char('/'))) abbreviation = CityName(abbreviation);
    return QStringLiteral("This computer (") + abbreviation + QLatin1Char(')');
  }
  if (Is(identifier, "UTC")) return QStringLiteral("UTC");
  QString region = identifier.section(QLatin1Char('/'), 0, 0);
  region.replace(QLatin1Char('_'), QLatin1Char(' '));
  return CityName(identifier) + QStringLiteral(" (") + region + QLatin1Char(')');
}

qint64 OffsetSeconds(const QTimeZone& zone, double instant) {
  const qint64 whole = static_cast<qint64>(std::floor(instant));
  return QDateTime::fromSecsSinceEpoch(whole, zone).offsetFromUtc();
}

QString OffsetText(qint64 offset) {
  const qint64 a = offset < 0 ? -offset : offset;
  QString text = QStringLiteral("UTC") + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) + QString::number(a / 3600);
  const qint64 minutes = (a % 3600) / 60;
  if (minutes > 0) text += QLatin1Char(':') + (minutes < 10 ? QStringLiteral("0") : QString()) + QString::number(minutes);
  return text;
}

}  // namespace TimeZones
