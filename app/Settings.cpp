#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <optional>

namespace {

std::optional<QJsonObject> mValues;

QJsonObject& Values() {
  Settings::EnsureLoaded();
  return *mValues;
}

// A file we cannot make sense of is kept aside, so a hand-edited file is not
// silently replaced by the next save.
void KeepDamagedFile(const QString& path) {
  const QString bad = path + ".bad";
  QFile::remove(bad);
  QFile::rename(path, bad);
}

}  // namespace

namespace Settings {

QString SettingsFile() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) return {};
  const QString folder = base + "/Mossglint";
  if (!QDir().mkpath(folder)) return {};
  return folder + "/settings.json";
}

void EnsureLoaded() {
  if (mValues) return;
  // Loaded from here on, whatever happens below: loading is never retried.
  mValues.emplace();
  const QString path = SettingsFile();
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
  QByteArray bytes = file.readAll();
  file.close();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  bytes = bytes.trimmed();
  if (bytes.isEmpty()) return;
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    KeepDamagedFile(path);
    return;
  }
  *mValues = document.object();
}

void Save() {
  EnsureLoaded();
  const QString path = SettingsFile();
  if (path.isEmpty()) return;
  // A temporary file left by an interrupted save of an older version.
  QFile::remove(path + ".tmp");
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QJsonDocument(*mValues).toJson(QJsonDocument::Compact));
  file.commit();
}

qint64 GetInteger(const QString& key, qint64 defaultValue) {
  const QJsonValue value = Values().value(key);
  switch (value.type()) {
    case QJsonValue::Double: {
      const qint64 exact = value.toInteger(std::numeric_limits<qint64>::min());
      if (exact != std::numeric_limits<qint64>::min()) return exact;
      const double real = value.toDouble();
      if (std::isfinite(real) && std::abs(real) < 9.2e18) return static_cast<qint64>(real);
      return defaultValue;
    }
    case QJsonValue::Bool:
      return value.toBool() ? 1 : 0;
    case QJsonValue::String: {
      bool ok = false;
      const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
      return ok ? parsed : defaultValue;
    }
    default:
      return defaultValue;
  }
}

QString GetString(const QString& key, const QString& defaultValue) {
  const QJsonValue value = Values().value(key);
  switch (value.type()) {
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Double: {
      const qint64 exact = value.toInteger(std::numeric_limits<qint64>::min());
      if (exact != std::numeric_limits<qint64>::min()) return QString::number(exact);
      return QString::number(value.toDouble(), 'g', 17);
    }
    default:
      return defaultValue;
  }
}

void SetInteger(const QString& key, qint64 value) { Values().insert(key, value); }

void SetString(const QString& key, const QString& value) { Values().insert(key, value); }

void ResetForTesting() { mValues.reset(); }

}  // namespace Settings
