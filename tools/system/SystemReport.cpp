/*
 * Turns a Facts into the report's text without asking the platform for anything. Lines writes the
 * sections in a fixed order and sends its labelled rows through AddLine, so that their values
 * share a column. The remaining functions each word or test a single value and keep no state.
 */
#include "tools/system/SystemReport.h"

namespace SystemReport {

QString Platform() { return QStringLiteral("Linux"); }

// The padding counts the label and its colon but not the indent, so values start 22 characters in.
// A longer label is not cut.
void AddLine(QStringList& lines, const QString& label, const QString& value) {
  QString text = label + QLatin1Char(':');
  while (text.size() < 20) text += QLatin1Char(' ');
  lines << QStringLiteral("  ") + text + value;
}

// The sign is taken off first so that the division and the remainder work on a positive number:
// -12600 gives 3 hours and 30 minutes, shown as "-3:30".
QString OffsetText(qint64 seconds) {
  const QString sign = seconds < 0 ? QStringLiteral("-") : QStringLiteral("+");
  const qint64 magnitude = seconds < 0 ? -seconds : seconds;
  const qint64 hours = magnitude / 3600;
  const qint64 minutes = (magnitude % 3600) / 60;
  QString text = sign + QString::number(hours);
  if (minutes > 0) text += QLatin1Char(':') + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'));
  return text;
}

// Each remainder drops the larger units: 90061 seconds give 1 day, then 3661 / 3600 = 1 hour, then
// 61 / 60 = 1 minute.
QString Uptime(qint64 seconds) {
  const qint64 days = seconds / 86400;
  const qint64 hours = (seconds % 86400) / 3600;
  const qint64 minutes = (seconds % 3600) / 60;
  auto part = [](qint64 n, const char* unit) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(unit) + (n == 1 ? QString() : QStringLiteral("s"));
  };
  QStringList parts;
  if (days >= 1) parts << part(days, "day");
  parts << part(hours, "hour") << part(minutes, "minute");
  return parts.join(QStringLiteral(", "));
}

QString LocaleText(const QString& identifier) {
  const qsizetype at = identifier.indexOf(QLatin1Char('@'));
  return at > 0 ? identifier.left(at) : identifier;
}

bool HiddenVolume(const QString& path) {
  return path.startsWith(QLatin1String("/System/Volumes/"), Qt::CaseInsensitive) ||
         path.contains(QLatin1String("/CoreSimulator/"), Qt::CaseInsensitive);
}

QStringList Lines(const Facts& facts) {
  QStringList lines{QStringLiteral("SYSTEM")};
  // "Ubuntu 22.04" becomes "Linux Ubuntu 22.04", while a name that already holds the word, in any
  // case, stays as it is.
  const QString os = facts.osVersion.contains(Platform(), Qt::CaseInsensitive)
                         ? facts.osVersion
                         : Platform() + QLatin1Char(' ') + facts.osVersion;
  AddLine(lines, QStringLiteral("Operating system"), os);
  AddLine(lines, QStringLiteral("Build"), facts.build);
  AddLine(lines, QStringLiteral("CPU architecture"), facts.architecture);
  AddLine(lines, QStringLiteral("CPU cores"), QString::number(facts.cpuCores));
  AddLine(lines, QStringLiteral("Uptime"), Uptime(facts.uptimeSeconds));
  // USER wins over USERNAME; with both empty the row is left out.
  const QString user = facts.userEnv.isEmpty() ? facts.userNameEnv : facts.userEnv;
  if (!user.isEmpty()) AddLine(lines, QStringLiteral("User"), user);
  AddLine(lines, QStringLiteral("Home folder"), facts.home);
  AddLine(lines, QStringLiteral("Locale"), LocaleText(facts.locale));
  AddLine(lines, QStringLiteral("Time zone"),
          facts.zoneAbbreviation + QStringLiteral(" (UTC") + OffsetText(facts.zoneOffsetSeconds) + QLatin1Char(')'));

  lines << QString() << QStringLiteral("DISPLAYS");
  for (std::size_t i = 0; i < facts.displays.size(); ++i) {
    const Display& d = facts.displays[i];
    // Four significant digits without trailing zeros: 1.25 stays "1.25" and 2.0 becomes "2".
    QString value = QString::number(d.width) + QStringLiteral(" x ") + QString::number(d.height) +
                    QStringLiteral(" points, scale ") + QString::number(d.scale, 'g', 4);
    if (i == 0) value += QStringLiteral(" (main)");
    AddLine(lines, QStringLiteral("Display ") + QString::number(i + 1), value);
  }

  lines << QString() << QStringLiteral("DRIVES");
  for (std::size_t i = 0; i < facts.volumes.size(); ++i) {
    // Skipped entries keep their index, so when the boot drive is missing or hidden no other drive
    // is marked in its place.
    if (!facts.volumes[i]) continue;
    const Volume& v = *facts.volumes[i];
    if (HiddenVolume(v.path)) continue;
    QString value = v.path;
    if (i == 0) value += QStringLiteral(" (boot drive)");
    if (v.readOnly) value += QStringLiteral(" (read-only)");
    QString label = v.name;
    // AddLine puts its own colon after the label, so those in a volume's name are removed.
    label.remove(QLatin1Char(':'));
    AddLine(lines, label.trimmed(), value);
  }

  lines << QString() << QStringLiteral("NETWORK");
  // Counts the entries printed, not the size of the list, which may hold nothing but empty ones.
  int shown = 0;
  for (const auto& entry : facts.interfaces) {
    if (!entry) continue;
    ++shown;
    lines << QStringLiteral("  ") + entry->name;
    // The four blanks are part of the label and count towards its padding, so the rows look nested
    // while their values stay in the common column.
    if (!entry->address.isEmpty()) AddLine(lines, QStringLiteral("    IP address"), entry->address);
    if (!entry->mask.isEmpty()) AddLine(lines, QStringLiteral("    Subnet mask"), entry->mask);
    if (!entry->hardware.isEmpty()) AddLine(lines, QStringLiteral("    MAC address"), entry->hardware);
  }
  if (shown == 0) lines << QStringLiteral("  No network interfaces found.");
  return lines;
}

}  // namespace SystemReport
