#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <functional>

// Where the time tools read the present and the computer's zone. The views
// take one at construction, so tests fix both.
struct TimeSource {
  // Seconds since 1970 with their fraction.
  std::function<double()> now = [] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; };
  std::function<QTimeZone()> localZone = [] { return QTimeZone::systemTimeZone(); };

  double Now() const { return now(); }
  QTimeZone LocalZone() const { return localZone(); }
  // The present in the computer's zone.
  QDateTime LocalNow() const {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(Now() * 1000.0), LocalZone());
  }
};
