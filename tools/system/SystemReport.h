#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

// The System Info report: what the platform told about the computer, laid
// out as plain-text lines. Gathering the facts is the view's job; this
// module only decides the order and the layout.
namespace SystemReport {

struct Display {
  int width = 0;   // points
  int height = 0;  // points
  double scale = 1;
};

struct Volume {
  QString name;
  QString path;
  bool readOnly = false;
};

struct Interface {
  QString name;
  QString address;
  QString mask;
  QString hardware;
};

struct Facts {
  QString osVersion;
  QString build;
  QString architecture;
  int cpuCores = 0;
  qint64 uptimeSeconds = 0;
  QString userEnv;      // USER
  QString userNameEnv;  // USERNAME
  QString home;
  QString locale;
  QString zoneAbbreviation;
  qint64 zoneOffsetSeconds = 0;
  std::vector<Display> displays;
  // Index 0 is the boot drive; an empty entry is one the platform could not give.
  std::vector<std::optional<Volume>> volumes;
  std::vector<std::optional<Interface>> interfaces;
};

// The platform's name, put before a version text that lacks it.
QString Platform();

// "  " + label + ":" padded with blanks to 20 characters + value.
void AddLine(QStringList& lines, const QString& label, const QString& value);
// "+5:30", "-5", "+0": hours, and minutes only when not 0.
QString OffsetText(qint64 seconds);
// "1 day, 0 hours, 0 minutes": days only when there are any, no seconds.
QString Uptime(qint64 seconds);
// The locale identifier up to its first "@" (unless it starts with one).
QString LocaleText(const QString& identifier);
// Whether a volume at this path is hidden from the report.
bool HiddenVolume(const QString& path);

QStringList Lines(const Facts& facts);

}  // namespace SystemReport
