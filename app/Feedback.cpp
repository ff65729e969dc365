/*
 * Builds the address of the feedback form and hands it to the desktop to open. SystemText reads
 * the os-release file and leaves the wording to SystemTextFrom, which takes that text as a
 * parameter; Address then joins the result with the type and the version.
 */
#include "app/Feedback.h"

#include "app/update/UpdateManager.h"

#include <QDesktopServices>
#include <QFile>
#include <QSysInfo>
#include <QUrl>

namespace {

QString OsReleaseValue(const QString& osRelease, const QString& key) {
  for (const QString& line : osRelease.split('\n')) {
    // Matching from the line's start up to the "=" keeps PRETTY_NAME= from answering for NAME.
    if (!line.startsWith(key + "=")) continue;
    QString value = line.mid(key.size() + 1).trimmed();
    // A lone quote mark both starts and ends its value, so the length check leaves it as it is.
    if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')) && value.endsWith(value[0]))
      value = value.mid(1, value.size() - 2);
    return value;
  }
  return {};
}

QString Encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

}  // namespace

namespace Feedback {

QString SystemTextFrom(const QString& osRelease, const QString& cpuArchitecture) {
  QString name = OsReleaseValue(osRelease, "NAME");
  QString version = OsReleaseValue(osRelease, "VERSION_ID");
  // Also the path when neither file could be opened. The kernel version replaces any VERSION_ID,
  // which would make no sense after "Linux".
  if (name.isEmpty()) {
    name = "Linux";
    version = QSysInfo::kernelVersion();
  }
  const QString cpu = cpuArchitecture == "x86_64" ? QStringLiteral("x86-64") : cpuArchitecture;
  return name + (version.isEmpty() ? QString() : " " + version) + " (" + cpu + ")";
}

QString SystemText() {
  QString osRelease;
  // The first file that opens is used alone; the two are not combined.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      osRelease = QString::fromUtf8(file.readAll());
      break;
    }
  }
  return SystemTextFrom(osRelease, QSysInfo::currentCpuArchitecture());
}

QString Address(const QString& type) {
  return QString(kServer) + "/mossglint/feedback/?type=" + type + "&v=" + Encoded(UpdateManager::CurrentVersion()) +
         "&os=" + Encoded(SystemText());
}

void Open(const QString& type) { QDesktopServices::openUrl(QUrl(Address(type), QUrl::TolerantMode)); }

}  // namespace Feedback
