#pragma once

#include "base/ZoneTimes.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <functional>

// Where the time tools read the present and the computer's zone. The views
// take one at construction, so tests fix both.
struct TimeSource {
  // Seconds since 1970 with their fraction.
  std::function<double()> now = [] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; };
  std::function<QTimeZone()> localZone = [] { return QTimeZone::systemTimeZone(); };

  double Now() const { return now(); }
  QTimeZone LocalZone() const { return localZone(); }
  // The present as the computer's zone's wall clock shows it.
  QDateTime LocalNow() const {
    const double now = Now();
    const double seconds = std::floor(now);
    return ZoneTimes::WallClock(LocalZone(), static_cast<qint64>(seconds))
        .addMSecs(static_cast<qint64>((now - seconds) * 1000.0));
  }
};
