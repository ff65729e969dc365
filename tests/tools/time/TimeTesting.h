#pragma once

#include "app/Settings.h"
#include "tools/time/TimeSource.h"

#include <QFile>
#include <QString>
#include <QTimeZone>

#include <initializer_list>
#include <utility>

namespace TimeTesting {

// 2026-10-19 05:30:00 UTC: 14:30 in Tokyo, a Monday.
inline constexpr double kNow = 1792387800;

// A clock the test can move, in a fixed zone.
struct FixedTime {
  double now = kNow;
  QByteArray zone = "Asia/Tokyo";
  TimeSource Source() {
    return {[this] { return now; }, [this] { return QTimeZone(zone); }};
  }
};

// No settings file, then the given values saved in a new one.
inline void FreshSettings(std::initializer_list<std::pair<const char*, QString>> strings = {},
                          std::initializer_list<std::pair<const char*, qint64>> integers = {}) {
  Settings::ResetForTesting();
  QFile::remove(Settings::SettingsFile());
  Settings::ResetForTesting();
  for (const auto& [key, value] : strings) Settings::SetString(QString::fromLatin1(key), value);
  for (const auto& [key, value] : integers) Settings::SetInteger(QString::fromLatin1(key), value);
  Settings::Save();
  Settings::ResetForTesting();
}

// What a later run would read from the settings file.
inline QString StoredString(const char* key) {
  Settings::ResetForTesting();
  return Settings::GetString(QString::fromLatin1(key), QStringLiteral("<absent>"));
}
inline qint64 StoredInteger(const char* key) {
  Settings::ResetForTesting();
  return Settings::GetInteger(QString::fromLatin1(key), -999);
}

}  // namespace TimeTesting
