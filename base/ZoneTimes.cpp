#include "base/ZoneTimes.h"

#include "base/PosixZoneRule.h"
#include "base/RegularFile.h"
#include "base/ZoneFile.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace ZoneTimes {
namespace {

// Zone files are a few kilobytes; anything far larger is not one.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;
constexpr qint64 kDay = 86400;

// What a zone's file says past its last written change.
struct Beyond {
  qint64 lastChange = 0;
  PosixZoneRule rule;
};

struct Store {
  QMutex mutex;
  QString folder = QStringLiteral("/usr/share/zoneinfo");
  // By zone identifier; nothing for a zone that is QTimeZone's throughout.
  QHash<QByteArray, std::shared_ptr<const std::optional<Beyond>>> zones;
};

Store& TheStore() {
  static Store store;
  return store;
}

std::optional<Beyond> ReadBeyond(const QString& folder, const QByteArray& id) {
  // Identifiers are names under the folder, never a way out of it.
  if (id.isEmpty() || id.startsWith('/') || id.contains("..") || id.contains('\\')) return std::nullopt;
  QFile file(folder + QLatin1Char('/') + QString::fromLatin1(id));
  if (RegularFile::Open(file) || file.size() > kLargestFile) return std::nullopt;
  const std::optional<ZoneFile::Facts> facts = ZoneFile::Read(file.read(kLargestFile));
  if (!facts || !facts->lastChange || facts->rule.isEmpty()) return std::nullopt;
  const std::optional<PosixZoneRule> rule = PosixZoneRule::Parse(facts->rule);
  if (!rule) return std::nullopt;
  return Beyond{*facts->lastChange, *rule};
}

std::shared_ptr<const std::optional<Beyond>> BeyondOf(const QTimeZone& zone) {
  Store& store = TheStore();
  const QByteArray id = zone.id();
  QMutexLocker lock(&store.mutex);
  auto found = store.zones.constFind(id);
  if (found != store.zones.constEnd()) return *found;
  auto beyond = std::make_shared<const std::optional<Beyond>>(ReadBeyond(store.folder, id));
  store.zones.insert(id, beyond);
  return beyond;
}

}  // namespace

State At(const QTimeZone& zone, qint64 instant) {
  const auto beyond = BeyondOf(zone);
  if (*beyond && instant > (*beyond)->lastChange) {
    const PosixZoneRule::State state = (*beyond)->rule.At(instant);
    return {state.offset, state.daylight, QString::fromLatin1(state.abbreviation)};
  }
  const QDateTime moment = QDateTime::fromSecsSinceEpoch(instant, QTimeZone::utc());
  return {zone.offsetFromUtc(moment), zone.isDaylightTime(moment), zone.abbreviation(moment)};
}

qint64 NextChange(const QTimeZone& zone, qint64 instant) {
  constexpr qint64 kNever = std::numeric_limits<qint64>::max();
  const auto beyond = BeyondOf(zone);
  if (*beyond && instant > (*beyond)->lastChange) return (*beyond)->rule.NextChange(instant).value_or(kNever);
  qint64 next = kNever;
  if (zone.hasTransitions()) {
    const QTimeZone::OffsetData data = zone.nextTransition(QDateTime::fromSecsSinceEpoch(instant, QTimeZone::utc()));
    if (data.atUtc.isValid()) next = data.atUtc.toSecsSinceEpoch();
  }
  // Whatever Qt makes of the years after the last written change, the
  // rule takes over there.
  if (*beyond) next = std::min(next, (*beyond)->lastChange + 1);
  return next;
}

QDateTime WallClock(const QTimeZone& zone, qint64 instant) {
  return QDateTime::fromSecsSinceEpoch(instant, Qt::OffsetFromUTC, static_cast<int>(At(zone, instant).offset));
}

Local FromLocal(const QTimeZone& zone, const QDate& date, const QTime& time) {
  // The fields as if they were UTC; an instant with them is that less its
  // offset. The states a day either side give the candidate offsets: no
  // zone changes twice within two days.
  const qint64 fields = (date.toJulianDay() - 2440588) * kDay + time.msecsSinceStartOfDay() / 1000;
  const State before = At(zone, fields - kDay);
  const State after = At(zone, fields + kDay);
  const auto holds = [&zone, fields](const State& state) {
    return At(zone, fields - state.offset).offset == state.offset;
  };
  const bool early = holds(before);
  const bool late = before.offset != after.offset && holds(after);
  // Where the fields are no single instant, Qt reads them at standard time
  // (in Dublin, whose winter time is its daylight time, too), and so does
  // this: the same local time gives the same instant in every year.
  const bool afterIsStandard = before.daylight && !after.daylight;
  Local local;
  if (early && late) {
    local.kind = Local::Kind::Repeated;
    local.earlier = std::min(fields - before.offset, fields - after.offset);
    const bool beforeIsStandard = !before.daylight && after.daylight;
    local.instant = beforeIsStandard  ? fields - before.offset
                    : afterIsStandard ? fields - after.offset
                                      : std::max(fields - before.offset, fields - after.offset);
  } else if (early || late) {
    local.instant = local.earlier = fields - (early ? before : after).offset;
  } else {
    local.kind = Local::Kind::Skipped;
    local.instant = local.earlier = fields - (afterIsStandard ? after : before).offset;
  }
  return local;
}

void SetZoneFolder(const QString& folder) {
  Store& store = TheStore();
  QMutexLocker lock(&store.mutex);
  store.folder = folder;
  store.zones.clear();
}

}  // namespace ZoneTimes
