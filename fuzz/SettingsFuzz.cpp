// The settings file on arbitrary bytes. Loading never throws: a file that
// is not a JSON object (after a byte order mark and blanks) is kept aside
// as "settings.json.bad" and the values start empty; any other file stays
// and its members read back by the typed reads, which take every kind of
// value without failing. What Save writes loads again to the same typed
// values.

#include "app/Settings.h"
#include "fuzz/FuzzCheck.h"
#include "json/JSONParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <limits>
#include <map>
#include <optional>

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

// The file's members as the program's JSON reader decodes them, by key: a
// text member's text, or none for other kinds. The last of a repeated key
// wins, as with Qt's reader. Members whose key or text holds U+FFFD are left
// out (the two readers treat a lone surrogate escape differently). None at
// all when that reader refuses the file or its top level is no object.
std::optional<std::map<QString, std::optional<QString>>> ExactMembers(const QByteArray& body) {
  try {
    JSONParser parser;
    const JSONNodePtr root = parser.Parse(body);
    if (root->Kind() != JSONNode::Kinds::Object) return std::nullopt;
    std::map<QString, std::optional<QString>> members;
    for (qint64 i = 0; i < root->Count(); ++i) {
      const std::string_view raw = root->ChildKeyAt(i);
      const JSONNodePtr quoted = JSONParser().Parse('"' + QByteArray(raw.data(), qsizetype(raw.size())) + '"');
      const QString key = quoted->DecodedString();
      const JSONNode& value = root->ChildAt(i);
      std::optional<QString> text;
      if (value.Kind() == JSONNode::Kinds::String) text = value.DecodedString();
      members[key] = text;
    }
    for (auto member = members.begin(); member != members.end();) {
      const bool replaced = member->first.contains(QChar::ReplacementCharacter) ||
                            (member->second && member->second->contains(QChar::ReplacementCharacter));
      member = replaced ? members.erase(member) : std::next(member);
    }
    return members;
  } catch (const JSONParseException&) {
    return std::nullopt;
  }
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

  // Qt lists a key that begins with U+FEFF without it: both spellings are
  // asked for.
  QStringList keys = document.object().keys();
  const auto exact = readable ? ExactMembers(body) : std::nullopt;
  if (exact)
    for (const auto& [key, text] : *exact) keys << key;
  keys << QStringLiteral("absent key");
  const QStringList before = TypedReads(keys);
  if (readable) {
    if (exact)
      for (const auto& [key, text] : *exact)
        if (text) FUZZ_CHECK_EQUAL(Settings::GetString(key, QStringLiteral("\1absent")), *text);
  } else {
    for (const QString& key : keys)
      FUZZ_CHECK_EQUAL(Settings::GetString(key, QStringLiteral("d")), QStringLiteral("d"));
  }
  Settings::Save();
  Settings::ResetForTesting();
  FUZZ_CHECK_EQUAL(TypedReads(keys), before);
  return 0;
}
