#pragma once

#include <QString>
#include <QtGlobal>

// The application's one configuration store: values under text keys, read
// from "settings.json" in the application-data folder the first time any
// operation runs and written back whole by Save. Members the program does
// not know are kept and written back unchanged.
//
// Failures to locate, read or write the file are never reported: the
// application then runs with defaults, in memory.
namespace Settings {

// The stored value converted to an integer, or `defaultValue` when the key
// is absent or its value cannot be read as an integer.
qint64 GetInteger(const QString& key, qint64 defaultValue);
// The stored value as text, or `defaultValue` when absent or not text.
QString GetString(const QString& key, const QString& defaultValue);

// Store in memory only; callers Save right after.
void SetInteger(const QString& key, qint64 value);
void SetString(const QString& key, const QString& value);

// Writes every value to the file in one atomic replace, readable by the
// user alone; a failed write (a full disk) leaves the old file whole.
void Save();

// Loads the file, the first time only. A file that cannot be read, is not a
// regular file (a pipe, a link to a device), is larger than 16 MB or is not a
// JSON object is kept as "settings.json.bad" (the next one as
// "settings.json.bad.1", and so on: none replaces one kept before) and the
// application starts with defaults. Temporary files left by interrupted saves are removed.
void EnsureLoaded();

// The application's data folder (created when missing), or the empty text
// when there is no such place.
QString DataFolder();
// Where "settings.json" lives (its folder created when missing), or the
// empty text when there is no such place.
QString SettingsFile();

// Tests: forget everything in memory; the next call loads the file again.
void ResetForTesting();

}  // namespace Settings
