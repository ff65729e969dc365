#pragma once

#include <QString>
#include <QtGlobal>

// What the update check needs of the application: the running version and
// a store for the check's own settings, where every change is saved at
// once. The application hands one to UpdateManager::SetHost at start-up and
// keeps it for its whole life, so the check never reaches into the
// application itself.
class UpdateHost {
 public:
  // "1.1.0": the major, minor and third version numbers.
  virtual QString Version() const = 0;
  virtual qint64 Integer(const QString& key, qint64 fallback) const = 0;
  virtual QString String(const QString& key, const QString& fallback) const = 0;
  virtual void Store(const QString& key, qint64 value) = 0;
  virtual void Store(const QString& key, const QString& value) = 0;
  // Where the settings are kept, so that the user can be told where to set
  // the feed's address.
  virtual QString SettingsFile() const = 0;

 protected:
  ~UpdateHost() = default;
};
