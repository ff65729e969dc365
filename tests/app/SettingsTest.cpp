#include "app/Favorites.h"
#include "app/Settings.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Gives up (or takes back) this thread's right, as root, to read and search
// any file whatever its permissions.
bool ReadAnyFile(bool allowed) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  const unsigned rights = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
  data[0].effective = allowed ? data[0].effective | rights : data[0].effective & ~rights;
  return ::syscall(SYS_capset, &header, data) == 0;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::ResetForTesting();
    mPath = Settings::SettingsFile();
    ASSERT_FALSE(mPath.isEmpty());
    QDir(QFileInfo(mPath).path()).removeRecursively();
    Settings::ResetForTesting();
  }
  void TearDown() override {
    QDir(QFileInfo(mPath).path()).removeRecursively();
    Settings::ResetForTesting();
  }

  void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // What a fresh start of the application would read.
  void Restart() { Settings::ResetForTesting(); }

  QString mPath;
};

TEST_F(SettingsTest, FirstRunReadsDefaultsAndFirstSaveCreatesTheFile) {
  EXPECT_EQ(Settings::GetInteger("windowLeft", 7), 7);
  EXPECT_EQ(Settings::GetString("lastTool", "none"), "none");
  EXPECT_FALSE(QFile::exists(mPath));
  Settings::SetInteger("windowLeft", -120);
  Settings::SetString("lastTool", "Base64 ünïcode");
  Settings::Save();
  ASSERT_TRUE(QFile::exists(mPath));
  EXPECT_FALSE(ReadFile(mPath).contains('\n'));

  Restart();
  EXPECT_EQ(Settings::GetInteger("windowLeft", 0), -120);
  EXPECT_EQ(Settings::GetString("lastTool", ""), "Base64 ünïcode");
  EXPECT_TRUE(ReadFile(mPath).contains("\"windowLeft\":-120"));
}

TEST_F(SettingsTest, MembersTheProgramDoesNotUseSurviveASave) {
  WriteFile(mPath, R"({"handEdited":{"a":[1,2.5,null,true]},"updateFeedURL":"https://example.com/feed.json"})");
  Settings::SetInteger("sidebarView", 1);
  Settings::Save();
  const QJsonObject saved = QJsonDocument::fromJson(ReadFile(mPath)).object();
  EXPECT_EQ(saved.value("handEdited").toObject().value("a").toArray().size(), 4);
  EXPECT_EQ(saved.value("updateFeedURL").toString(), "https://example.com/feed.json");
  EXPECT_EQ(saved.value("sidebarView").toInteger(), 1);
}

TEST_F(SettingsTest, EmptyOrBlankFileGivesNoSettingsAndIsKept) {
  for (const QByteArray& content : {QByteArray(""), QByteArray(" \n\t "), QByteArray("{}")}) {
    Restart();
    WriteFile(mPath, content);
    EXPECT_EQ(Settings::GetInteger("windowWidth", 5), 5);
    EXPECT_FALSE(QFile::exists(mPath + ".bad"));
    EXPECT_EQ(ReadFile(mPath), content);
  }
}

TEST_F(SettingsTest, DamagedFileIsKeptAsBadAndTheAppStartsWithDefaults) {
  for (const QByteArray& content : {QByteArray("{\"windowLeft\": 5,"), QByteArray("[1, 2]"), QByteArray("\"text\"")}) {
    Restart();
    QFile::remove(mPath + ".bad");
    WriteFile(mPath, content);
    EXPECT_EQ(Settings::GetInteger("windowLeft", 0), 0) << content.constData();
    EXPECT_EQ(ReadFile(mPath + ".bad"), content);
    EXPECT_FALSE(QFile::exists(mPath));
    Settings::SetString("lastTool", "Base64");
    Settings::Save();
    EXPECT_EQ(QJsonDocument::fromJson(ReadFile(mPath)).object(), QJsonObject({{"lastTool", "Base64"}}));
    EXPECT_EQ(ReadFile(mPath + ".bad"), content);
  }
}

// Every damaged file is kept under a name of its own; a later one never
// takes the place of one kept before, whatever else lies in the folder.
TEST_F(SettingsTest, EachDamagedFileIsKeptUnderANewName) {
  const QString folder = QFileInfo(mPath).path();
  WriteFile(mPath + ".bad.2", "kept by hand");
  const QList<QByteArray> edits = {"{\"windowLeft\": 1,", "[2]", "{\"windowLeft\": 3", "\"4\""};
  for (const QByteArray& content : edits) {
    Restart();
    WriteFile(mPath, content);
    EXPECT_EQ(Settings::GetInteger("windowLeft", 0), 0) << content.constData();
    Settings::SetInteger("windowLeft", 9);
    Settings::Save();
  }
  EXPECT_EQ(ReadFile(mPath + ".bad"), edits[0]);
  EXPECT_EQ(ReadFile(mPath + ".bad.1"), edits[1]);
  EXPECT_EQ(ReadFile(mPath + ".bad.2"), "kept by hand");
  EXPECT_EQ(ReadFile(mPath + ".bad.3"), edits[2]);
  EXPECT_EQ(ReadFile(mPath + ".bad.4"), edits[3]);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 6);
  Restart();
  EXPECT_EQ(Settings::GetInteger("windowLeft", 0), 9);
}

TEST_F(SettingsTest, StaleTemporaryFileIsIgnoredAndRemovedBySave) {
  WriteFile(mPath, R"({"windowTop":44})");
  WriteFile(mPath + ".tmp", R"({"windowTop":99})");
  EXPECT_EQ(Settings::GetInteger("windowTop", 0), 44);
  Settings::Save();
  EXPECT_FALSE(QFile::exists(mPath + ".tmp"));
  Restart();
  EXPECT_EQ(Settings::GetInteger("windowTop", 0), 44);
}

TEST_F(SettingsTest, TheFileIsReadableByTheUserAlone) {
  WriteFile(mPath, R"({"windowTop":1})");
  QFile::setPermissions(
      mPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  Settings::SetInteger("windowTop", 2);
  Settings::Save();
  const QFileDevice::Permissions permissions = QFileInfo(mPath).permissions();
  EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_FALSE(permissions &
               (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}

// Temporary files of interrupted saves go at start-up; every other file
// beside the settings stays, a user's copies above all, and so does a save's
// file that another instance is still writing.
TEST_F(SettingsTest, OnlyTheAppsOwnLeftoversAreRemovedAtStartUp) {
  WriteFile(mPath, R"({"windowTop":44})");
  const QString folder = QFileInfo(mPath).path();
  const QStringList kept = {"other.json.mossglint-save-a1B2c3",
                            "settings.json.a1B2c3",
                            "settings.json.backup",
                            "settings.json.bad",
                            "settings.json.before",
                            "settings.json.mossglint-save-busy01",
                            "settings.json.mossglint-save-toolong",
                            "settings.json.orig01",
                            "settings.json.tmp"};
  for (const QString& name : kept + QStringList{"settings.json.mossglint-save-a1B2c3"})
    WriteFile(folder + "/" + name, R"({"windowTop":9)");
  const int busy = ::open(QFile::encodeName(folder + "/settings.json.mossglint-save-busy01").constData(), O_RDONLY);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);
  EXPECT_EQ(Settings::GetInteger("windowTop", 0), 44);
  ::close(busy);
  QStringList expected = kept + QStringList{"settings.json"};
  expected.sort();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
}

// A file the application may not read would be replaced by the first save:
// it is kept aside like a damaged one. Root reads everything, so as root
// this thread gives up that right while loading.
TEST_F(SettingsTest, UnreadableFileIsKeptAsBad) {
  const QByteArray content = R"({"windowTop":44,"handEdited":true})";
  WriteFile(mPath, content);
  ASSERT_TRUE(QFile::setPermissions(mPath, QFileDevice::WriteOwner));
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_TRUE(ReadAnyFile(false));
  }
  const qint64 loaded = Settings::GetInteger("windowTop", 0);
  if (root) {
    ASSERT_TRUE(ReadAnyFile(true));
  }
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(QFile::exists(mPath));
  Settings::SetString("lastTool", "Base64");
  Settings::Save();
  ASSERT_TRUE(QFile::setPermissions(mPath + ".bad", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_EQ(ReadFile(mPath + ".bad"), content);
  EXPECT_EQ(QJsonDocument::fromJson(ReadFile(mPath)).object(), QJsonObject({{"lastTool", "Base64"}}));
}

// Only a regular file of a sane size is read. Anything else in its place
// (a pipe, links to a device or to a pipe, a file too large to be settings)
// is kept aside as it is, and the application starts with defaults at once.
// A link to a regular file is read through.
TEST_F(SettingsTest, OnlyARegularFileOfASaneSizeIsRead) {
  const QString folder = QFileInfo(mPath).path();
  const QString fifo = folder + "/pipe";
  const QByteArray big = "{\"windowTop\":44,\"pad\":\"" + QByteArray(17 * 1024 * 1024, 'x') + "\"}";
  struct Case {
    const char* name;
    std::function<void()> make;
    bool read;
    bool pipe = false;
  } cases[] = {
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(mPath).constData(), 0600), 0); }, false, true},
      {"a link to /dev/zero", [&] { ASSERT_TRUE(QFile::link("/dev/zero", mPath)); }, false},
      {"a link to a pipe",
       [&] {
         ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
         ASSERT_TRUE(QFile::link(fifo, mPath));
       },
       false, true},
      {"17 MB of valid settings", [&] { WriteFile(mPath, big); }, false},
      {"a sparse file of 2 GB",
       [&] {
         QFile file(mPath);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         ASSERT_TRUE(file.resize(2LL * 1024 * 1024 * 1024));
       },
       false},
      {"a link to a regular file",
       [&] {
         WriteFile(folder + "/real.json", R"({"windowTop":44})");
         ASSERT_TRUE(QFile::link(folder + "/real.json", mPath));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    Restart();
    c.make();
    // Were a pipe opened for reading, start-up would wait for a writer for
    // good: one stands by here, and what it writes would be read. Unread,
    // the pipe never lets it open.
    std::atomic<bool> done = false;
    std::thread writer([&] {
      while (c.pipe && !done) {
        const int fd = ::open(QFile::encodeName(mPath).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          const char json[] = R"({"windowTop":44})";
          [[maybe_unused]] const ssize_t written = ::write(fd, json, sizeof json - 1);
          ::close(fd);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    const qint64 loaded = Settings::GetInteger("windowTop", 0);
    done = true;
    writer.join();
    EXPECT_EQ(loaded, c.read ? 44 : 0);
    EXPECT_EQ(QFileInfo::exists(mPath + ".bad") || QFileInfo(mPath + ".bad").isSymLink(), !c.read);
    if (!c.read) {
      // The first save writes a fresh file beside what was kept aside.
      Settings::Save();
      EXPECT_TRUE(QFileInfo(mPath).isFile());
      EXPECT_FALSE(QFileInfo(mPath).isSymLink());
    }
  }
  QDir(folder).removeRecursively();
}

// A save that finds no room leaves the last file whole (not empty, not cut).
TEST_F(SettingsTest, AFullDiskKeepsTheLastSavedFile) {
  const QString folder = QFileInfo(mPath).path();
  ASSERT_TRUE(QDir().mkpath(folder));
  FullDisk disk(folder);
  if (!disk.Ready()) GTEST_SKIP() << "no right to mount a small file system";
  Settings::SetString("lastTool", "Base64");
  Settings::Save();
  const QByteArray saved = ReadFile(mPath);
  ASSERT_TRUE(saved.contains("Base64"));
  disk.Fill();
  for (const qsizetype size : {10, 300000}) {
    Settings::SetString("restHistory", QString(size, 'h'));
    Settings::Save();
    EXPECT_EQ(ReadFile(mPath), saved) << size;
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList({"filler", "settings.json"}));
}

TEST_F(SettingsTest, ValuesOfAnotherKindConvertOrFallBack) {
  WriteFile(mPath,
            R"({"real":3.75,"flag":true,"digits":"42","word":"abc","nothing":null,"list":[1],"big":9007199254740993})");
  struct Case {
    const char* key;
    qint64 integer;
    const char* text;
  };
  const Case cases[] = {
      {"real", 3, "3.75"},
      {"flag", 1, "-"},
      {"digits", 42, "42"},
      {"word", -1, "abc"},
      {"nothing", -1, "-"},
      {"list", -1, "-"},
      {"big", 9007199254740993LL, "9007199254740993"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Settings::GetInteger(c.key, -1), c.integer) << c.key;
    EXPECT_EQ(Settings::GetString(c.key, "-"), c.text) << c.key;
  }
}

TEST_F(SettingsTest, ByteOrderMarkIsAccepted) {
  WriteFile(mPath, "\xEF\xBB\xBF{\"windowHeight\":700}");
  EXPECT_EQ(Settings::GetInteger("windowHeight", 0), 700);
}

// Qt's reader drops a U+FEFF that begins a string; a key or text that begins
// with one (or two) reads as the file spells it, and the same after a save.
TEST_F(SettingsTest, KeysAndTextsThatBeginWithAByteOrderMarkReadTheSameBeforeAndAfterASave) {
  const QString mark(QChar(0xFEFF));
  struct Case {
    const char* file;
    QString key;
    std::optional<QString> expected;  // none: absent
  };
  const Case cases[] = {
      // The mark twice, then a space, as the whole key.
      {"{\"\xEF\xBB\xBF\xEF\xBB\xBF \":\"\"}", mark + mark + " ", ""},
      {"{\"\xEF\xBB\xBF\xEF\xBB\xBF \":\"\"}", mark + " ", std::nullopt},
      {"{\"\xEF\xBB\xBF\xEF\xBB\xBF \":\"\"}", " ", std::nullopt},
      {"{\"\xEF\xBB\xBFname\":\"x\",\"name\":\"y\"}", mark + "name", "x"},
      {"{\"\xEF\xBB\xBFname\":\"x\",\"name\":\"y\"}", "name", "y"},
      {"{\"\\ufeffname\":\"x\"}", "name", std::nullopt},
      {"{\"text\":\"\xEF\xBB\xBF\xEF\xBB\xBFv\"}", "text", mark + mark + "v"},
      {"{\"text\":\"\\ufeff\"}", "text", mark},
      {"{\"list\":[\"\xEF\xBB\xBF\"],\"text\":\"\xEF\xBB\xBF\"}", "text", mark},
      // An escaped quote, then the mark: still inside the key; an escaped
      // backslash, then the mark: still inside the text.
      {"{\"a\\\"\xEF\xBB\xBF\":\"\\\\\xEF\xBB\xBF\"}", "a\"" + mark, "\\" + mark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Restart();
    WriteFile(mPath, c.file);
    const QString expected = c.expected.value_or("absent");
    EXPECT_EQ(Settings::GetString(c.key, "absent"), expected);
    Settings::Save();
    EXPECT_FALSE(QFile::exists(mPath + ".bad"));
    Restart();
    EXPECT_EQ(Settings::GetString(c.key, "absent"), expected);
    // Saved again, the file stays as it was.
    const QByteArray saved = ReadFile(mPath);
    Settings::Save();
    EXPECT_EQ(ReadFile(mPath), saved);
  }
}

// A mark outside strings is a fault wherever Qt's reader finds one after the
// document has begun.
TEST_F(SettingsTest, AByteOrderMarkBetweenMembersIsADamagedFile) {
  WriteFile(mPath, "{\"a\":1,\xEF\xBB\xBF\"b\":2}");
  EXPECT_EQ(Settings::GetInteger("a", 0), 0);
  EXPECT_TRUE(QFile::exists(mPath + ".bad"));
}

class FavoritesTest : public SettingsTest {};

TEST_F(FavoritesTest, NamesSkipEmptyPiecesAndKeepOrder) {
  Settings::SetString("favorites", "Base64||JSON Viewer|");
  EXPECT_EQ(Favorites::Names(), (QStringList{"Base64", "JSON Viewer"}));
  Settings::SetString("favorites", "");
  EXPECT_TRUE(Favorites::Names().isEmpty());
}

TEST_F(FavoritesTest, ToggleAppendsAtTheEndAndRemovesEveryCopy) {
  Settings::SetString("favorites", "Base64|JSON Viewer");
  Favorites::Toggle("Base64");
  Favorites::Toggle("Base64");
  EXPECT_EQ(Favorites::Names(), (QStringList{"JSON Viewer", "Base64"}));

  Settings::SetString("favorites", "Base64|Unknown Tool|Base64");
  Favorites::Toggle("Base64");
  EXPECT_EQ(Favorites::Names(), (QStringList{"Unknown Tool"}));

  Restart();
  EXPECT_EQ(Settings::GetString("favorites", ""), "Unknown Tool");
}

TEST_F(FavoritesTest, NamesCompareExactly) {
  Settings::SetString("favorites", "Base64");
  EXPECT_FALSE(Favorites::IsFavorite("base64"));
  Favorites::Toggle("base64");
  EXPECT_EQ(Favorites::Names(), (QStringList{"Base64", "base64"}));
  EXPECT_TRUE(Favorites::IsFavorite("Base64"));
}

TEST_F(FavoritesTest, ListingOrderIgnoresCaseThenIsExact) {
  QStringList names = {"SQL Formatter", "cURL to Code", "Base64", "base64", "JSON Viewer"};
  std::sort(names.begin(), names.end(), Favorites::ListedBefore);
  EXPECT_EQ(names, (QStringList{"Base64", "base64", "cURL to Code", "JSON Viewer", "SQL Formatter"}));
}

}  // namespace
