/*
 * Collects the report's facts in one pass: Gather fills a Facts from Qt, the environment and
 * /proc/uptime, and leaves all wording to SystemReport. Volumes builds the drive list, with Listed
 * as its filter and VolumeOf as its converter. No state is kept between calls, and the screen
 * queries need a QGuiApplication to exist.
 */
#include "tools/system/SystemProbe.h"

#include "tools/system/NetworkInterfaces.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>

#include <cmath>

namespace {

qint64 UptimeSeconds() {
  QFile file(QStringLiteral("/proc/uptime"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> parts = file.readAll().split(' ');
  return parts.isEmpty() ? 0 : static_cast<qint64>(std::floor(parts.first().toDouble()));
}

QString Architecture() {
#if defined(Q_PROCESSOR_X86_64)
  return QStringLiteral("x86-64");
#else
  return QSysInfo::buildCpuArchitecture();
#endif
}

bool Listed(const QStorageInfo& volume) {
  if (!volume.isValid() || !volume.isReady()) return false;
  const QByteArray device = volume.device();
  // Pseudo file systems have no device node; loop and snap mounts are
  // packages, not drives.
  if (!device.startsWith("/dev/")) return false;
  if (device.startsWith("/dev/loop")) return false;
  if (volume.rootPath().startsWith(QLatin1String("/snap/"))) return false;
  return true;
}

SystemReport::Volume VolumeOf(const QStorageInfo& info) {
  const QString label = info.name();
  return {label.isEmpty() ? info.displayName() : label, QDir::toNativeSeparators(info.rootPath()), info.isReadOnly()};
}

}  // namespace

namespace SystemProbe {

// The root's slot is filled even when Qt cannot give the root, because Lines takes index 0 for the
// boot drive.
std::vector<std::optional<SystemReport::Volume>> Volumes() {
  std::vector<std::optional<SystemReport::Volume>> volumes;
  const QStorageInfo root = QStorageInfo::root();
  if (root.isValid())
    volumes.emplace_back(VolumeOf(root));
  else
    volumes.emplace_back(std::nullopt);
  for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
    // The root is among the mounted volumes too and would be listed twice. It skips the Listed
    // test, so a root without a /dev/ device still shows.
    if (info.rootPath() == root.rootPath() || !Listed(info)) continue;
    volumes.emplace_back(VolumeOf(info));
  }
  return volumes;
}

SystemReport::Facts Gather() {
  SystemReport::Facts facts;
  facts.osVersion = QSysInfo::prettyProductName();
  facts.build = QSysInfo::kernelVersion();
  facts.architecture = Architecture();
  facts.cpuCores = QThread::idealThreadCount();
  facts.uptimeSeconds = UptimeSeconds();
  facts.userEnv = qEnvironmentVariable("USER");
  facts.userNameEnv = qEnvironmentVariable("USERNAME");
  facts.home = QDir::toNativeSeparators(QDir::homePath());
  facts.locale = QLocale::system().name();
  const QDateTime now = QDateTime::currentDateTime();
  const QTimeZone zone = QTimeZone::systemTimeZone();
  // Both are asked for the same moment, so the abbreviation and the offset agree on daylight
  // saving time.
  facts.zoneAbbreviation = zone.abbreviation(now);
  facts.zoneOffsetSeconds = zone.offsetFromUtc(now);

  // The main display first, then the others in the platform's order.
  QList<QScreen*> screens = QGuiApplication::screens();
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    // Taken out before it is put in front, so the main display appears once, at the index Lines
    // marks as main.
    screens.removeAll(primary);
    screens.prepend(primary);
  }
  for (QScreen* screen : screens) {
    const QSize size = screen->size();
    facts.displays.push_back({size.width(), size.height(), screen->devicePixelRatio()});
  }

  facts.volumes = Volumes();

  facts.interfaces = NetworkInterfaces::List();
  return facts;
}

}  // namespace SystemProbe
