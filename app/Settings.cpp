#include "app/Settings.h"

#include "base/FileWriting.h"
#include "base/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

namespace {

std::optional<QJsonObject> mValues;

QJsonObject& Values() {
  Settings::EnsureLoaded();
  return *mValues;
}

// The settings the application writes stay far below this (the largest
// part, the REST history, keeps 25 requests with at most 4 KB of body each);
// a larger file is no settings file, and reading it would stall start-up.
constexpr qint64 kLargestFile = 16LL * 1024 * 1024;

// A file we cannot make sense of is kept aside, so a hand-edited file is not
// silently replaced by the next save. Renamed in one step, never copied: a
// pipe or a link to a device stands in its place as it is. Each damaged
// file gets a name of its own ("settings.json.bad", then ".bad.1", ".bad.2"
// ...): the rename refuses to replace a file kept earlier, so a second
// damaged file never takes the place of the first.
void KeepDamagedFile(const QString& path) {
  const QByteArray from = QFile::encodeName(path);
  for (int n = 0; n < 100000; ++n) {
    const QString name = n == 0 ? path + ".bad" : path + ".bad." + QString::number(n);
    const QByteArray to = QFile::encodeName(name);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST) continue;
    // A file system without the no-replace rename: look first.
    if (errno != EINVAL && errno != ENOSYS) return;
    struct stat taken;
    if (::lstat(to.constData(), &taken) == 0) continue;
    std::rename(from.constData(), to.constData());
    return;
  }
}

// A save writes a temporary file of its own beside the target
// ("settings.json.mossglint-save-a1B2c3") and renames it over the target; a
// save that was cut short (the app killed, the power gone) leaves it behind.
// The marker in the name keeps a user's own files ("settings.json.backup",
// "settings.json.orig01") apart from those leftovers: only the app's own
// files go, and not while another instance is still writing one.
const QString kSaveMarker = QStringLiteral("mossglint-save-");

void RemoveStaleTemporaryFiles(const QString& path) {
  const QFileInfo target(path);
  const QString prefix = QFileInfo(FileWriting::OwnTemporaryPrefix(path, kSaveMarker)).fileName();
  // Names are matched here rather than by a name filter: a filter is a
  // wildcard pattern that Qt compiles (and JIT-compiles) on every start,
  // before the window can show, to look at a folder of one or two files.
  QDirIterator entries(target.path(), QDir::Files | QDir::Hidden | QDir::System);
  while (entries.hasNext()) {
    const QString file = entries.next();
    if (entries.fileName().startsWith(prefix) && FileWriting::IsOwnLeftover(file, path, kSaveMarker))
      QFile::remove(file);
  }
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Qt's JSON reader turns the UTF-8 of a string into text with
// QString::fromUtf8, which drops a U+FEFF that begins it: a key or a text
// that begins with the mark would read as another than the file holds, and
// change again at the next save. Inside strings the mark becomes the escape
// "\ufeff", which Qt decodes as it is; outside strings the bytes stay as
// they are (Qt accepts a mark only before the document), so what Qt accepts
// or refuses does not change. Up to a document's first fault this walk
// knows where strings are as the grammar does, and past that fault Qt
// refuses the document whatever follows.
QByteArray EscapeMarksInStrings(const QByteArray& json) {
  if (!json.contains(kByteOrderMark)) return json;
  QByteArray out;
  out.reserve(json.size() + json.size() / 2);
  bool inString = false;
  for (qsizetype i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString && c == '\\' && i + 1 < json.size()) {
      out += c;
      out += json[++i];
      continue;
    }
    if (c == '"') {
      inString = !inString;
    } else if (inString && QByteArrayView(json).sliced(i).startsWith(kByteOrderMark)) {
      out += "\\ufeff";
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

namespace Settings {

QString DataFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) return {};
  const QString folder = base + "/Mossglint";
  if (!QDir().mkpath(folder)) return {};
  return folder;
}

QString SettingsFile() {
  const QString folder = DataFolder();
  return folder.isEmpty() ? QString() : folder + "/settings.json";
}

void EnsureLoaded() {
  if (mValues) return;
  // Loaded from here on, whatever happens below: loading is never retried.
  mValues.emplace();
  const QString path = SettingsFile();
  if (path.isEmpty()) return;
  RemoveStaleTemporaryFiles(path);
  QFile file(path);
  if (!file.exists()) return;
  // A file that is there but cannot be read (no permission, a folder in its
  // place) would be replaced by the first save: keep it aside too. So is
  // anything but a regular file of a sane size: a pipe would block start-up
  // for good, a link to /dev/zero would never end, a huge file would stall.
  if (RegularFile::Open(file) || file.size() > kLargestFile) {
    KeepDamagedFile(path);
    return;
  }
  // The size is checked again on the bytes read: the file may have grown.
  QByteArray bytes = file.read(std::min(file.size(), kLargestFile) + 1);
  const bool readFailed = file.error() != QFileDevice::NoError || bytes.size() > kLargestFile;
  file.close();
  if (readFailed) {
    KeepDamagedFile(path);
    return;
  }
  if (bytes.startsWith(kByteOrderMark)) bytes.remove(0, 3);
  bytes = bytes.trimmed();
  if (bytes.isEmpty()) return;
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(EscapeMarksInStrings(bytes), &error);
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
  // Only the user reads it: it may hold the REST Client's history. Failures
  // are not shown; the old file stays whole.
  QByteArray written = QJsonDocument(*mValues).toJson(QJsonDocument::Compact);
  // Qt writes U+FEFF as it is, and would drop it again from the front of a
  // key or text when the file is read: escaped, it reads back exactly.
  written.replace(kByteOrderMark, "\\ufeff");
  FileWriting::WriteWhole(path, written, {QFileDevice::ReadOwner | QFileDevice::WriteOwner, kSaveMarker});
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
