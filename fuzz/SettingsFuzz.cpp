// The settings file on arbitrary bytes. Loading never throws: a file that
// is not a JSON object (after a byte order mark and blanks) is kept aside
// as "settings.json.bad" and the values start empty; any other file stays
// and its members read back by the typed reads, which take every kind of
// value without failing. What Save writes loads again to the same typed
// values.

#include "app/Settings.h"
#include "fuzz/FuzzCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <limits>

namespace {

// The values of every key as the two typed reads give them.
QStringList TypedReads(const QStringList& keys) {
  QStringList out;
  for (const QString& key : keys) {
    out << QString::number(Settings::GetInteger(key, std::numeric_limits<qint64>::min()));
    out << Settings::GetString(key, QStringLiteral("\1default"));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // A home of its own, removed at exit, so no run touches real settings; in
  // memory where the system has room for it, as every input saves a file
  // and syncs it to disk.
  static QTemporaryDir home(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                ? QStringLiteral("/dev/shm/mossglint-settings-fuzz-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/mossglint-settings-fuzz-XXXXXX"));
  FUZZ_CHECK(home.isValid());
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  qputenv("HOME", home.path().toUtf8());
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  const QString path = Settings::SettingsFile();
  FUZZ_CHECK(!path.isEmpty());
  QFile::remove(path + QStringLiteral(".bad"));
  {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
  }
  Settings::ResetForTesting();
  Settings::EnsureLoaded();

  QByteArray body = bytes;
  if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
  body = body.trimmed();
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  const bool readable = body.isEmpty() || (error.error == QJsonParseError::NoError && document.isObject());
  FUZZ_CHECK_EQUAL(QFile::exists(path + QStringLiteral(".bad")), !readable);
  FUZZ_CHECK_EQUAL(QFile::exists(path), readable);

  QStringList keys = document.object().keys();
  keys << QStringLiteral("absent key");
  const QStringList before = TypedReads(keys);
  if (readable) {
    const QJsonObject object = document.object();
    for (const QString& key : object.keys()) {
      if (object.value(key).isString())
        FUZZ_CHECK_EQUAL(Settings::GetString(key, QString()), object.value(key).toString());
    }
  } else {
    for (const QString& key : keys)
      FUZZ_CHECK_EQUAL(Settings::GetString(key, QStringLiteral("d")), QStringLiteral("d"));
  }
  Settings::Save();
  Settings::ResetForTesting();
  FUZZ_CHECK_EQUAL(TypedReads(keys), before);
  return 0;
}
