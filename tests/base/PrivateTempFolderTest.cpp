/*
 * Checks the per-user folder for temporary files: Path finds or makes it under a given base,
 * WriteFile puts a file into it, and SystemBase picks the base from TMPDIR or falls back to /tmp.
 * The fixture gives each test a fresh base and works out the expected folder name itself. Only the
 * last test changes state of the whole process, the environment and the working directory, and it
 * puts both back at its end.
 */
#include "base/PrivateTempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PrivateTempFolderTest : public ::testing::Test {
 protected:
  // The name ends in the effective user ID, so user 1000 gets a folder ending in "-1000" and two
  // users under one base do not collide.
  QString Expected() const { return mBase.filePath(QStringLiteral("mossglint-%1").arg(geteuid())); }
  static mode_t Mode(const QString& path) {
    // lstat describes a link itself rather than its target. If it fails, the zeroed struct makes
    // the result 0 after the failure is recorded; ASSERT cannot be used in a function that returns
    // a value.
    struct stat info {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 07777;
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  QTemporaryDir mBase;
};

TEST_F(PrivateTempFolderTest, MadeWithOwnerOnlyAccessAndReused) {
  const mode_t old = umask(0);  // a lax umask must not widen the folder
  const QString path = PrivateTempFolder::Path(mBase.path());
  umask(old);
  EXPECT_EQ(path, Expected());
  EXPECT_EQ(Mode(path), 0700u);
  // This time the folder already exists, so the call must accept what the first one made instead
  // of failing on it.
  EXPECT_EQ(PrivateTempFolder::Path(mBase.path()), path);
}

TEST_F(PrivateTempFolderTest, RefusesAFolderItDoesNotTrust) {
  // A link planted where the folder goes, even to a private folder.
  QDir(mBase.path()).mkdir("elsewhere");
  ASSERT_EQ(chmod(QFile::encodeName(mBase.filePath("elsewhere")).constData(), 0700), 0);
  ASSERT_TRUE(QFile::link(mBase.filePath("elsewhere"), Expected()));
  EXPECT_THROW(PrivateTempFolder::Path(mBase.path()), std::runtime_error);
  // Each stage frees the expected name for the next one. Here only the link goes; its target
  // stays.
  QFile::remove(Expected());
  // A folder that others may enter.
  ASSERT_TRUE(QDir(mBase.path()).mkdir(QStringLiteral("mossglint-%1").arg(geteuid())));
  // Set by chmod because the umask would affect what mkdir leaves. With 0755 the owner is right
  // and only the access of others is wrong.
  ASSERT_EQ(chmod(QFile::encodeName(Expected()).constData(), 0755), 0);
  try {
    PrivateTempFolder::Path(mBase.path());
    // Without this line a call that throws nothing would let the test pass.
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), "The temporary folder " + Expected() + " is open to other users.");
  }
  QDir().rmdir(Expected());
  // A plain file.
  QFile plain(Expected());
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  EXPECT_THROW(PrivateTempFolder::Path(mBase.path()), std::runtime_error);
}

TEST_F(PrivateTempFolderTest, WritesTheFileAndReplacesALinkInsteadOfFollowingIt) {
  const QString path = PrivateTempFolder::WriteFile(mBase.path(), "page.html", "first");
  EXPECT_EQ(path, Expected() + "/page.html");
  EXPECT_EQ(Read(path), "first");
  EXPECT_EQ(PrivateTempFolder::WriteFile(mBase.path(), "page.html", "second"), path);
  EXPECT_EQ(Read(path), "second");

  const QString victim = mBase.filePath("victim.txt");
  QFile file(victim);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("keep");
  file.close();
  // QFile::link does not replace an existing name, so the page written above has to go first.
  QFile::remove(path);
  ASSERT_TRUE(QFile::link(victim, path));
  PrivateTempFolder::WriteFile(mBase.path(), "page.html", "third");
  // Writing through the link would have left "third" in the victim. The next two checks show that
  // the name now holds a file of its own with the new text.
  EXPECT_EQ(Read(victim), "keep");
  EXPECT_FALSE(QFileInfo(path).isSymLink());
  EXPECT_EQ(Read(path), "third");
}

// The base is absolute whatever TMPDIR holds, so every start agrees on it.
TEST_F(PrivateTempFolderTest, TheSystemBaseIsAnAbsoluteFolderThatExists) {
  // qgetenv gives an empty array both for an unset variable and for an empty one, so this flag is
  // needed to restore the right state.
  const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
  const QByteArray before = qgetenv("TMPDIR");
  // SystemBase is expected to return the path with links and ".." resolved, and the temporary
  // folder may itself lie behind a link.
  const QString canonical = QFileInfo(mBase.path()).canonicalFilePath();
  QFile plain(mBase.filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  QDir(mBase.path()).mkdir("sub");
  struct Case {
    const char* name;
    // No value means the variable is unset, while an empty string means it is set to nothing.
    std::optional<QString> tmpdir;
    QString expected;
  } const cases[] = {
      {"unset", std::nullopt, "/tmp"},
      {"empty", QString(), "/tmp"},
      {"an existing folder", mBase.path(), canonical},
      {"an existing folder, spelt untidily", mBase.path() + "/sub/../", canonical},
      {"missing", mBase.filePath("no/such/folder"), "/tmp"},
      {"relative", "tmp", "/tmp"},
      {"relative to an existing folder", "sub", "/tmp"},
      {"a file", mBase.filePath("plain"), "/tmp"},
  };
  const QString working = QDir::currentPath();
  // From here the relative name "sub" does lead to an existing folder, so its row shows that a
  // relative TMPDIR is refused for being relative, not for being missing.
  QDir::setCurrent(mBase.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.tmpdir)
      qputenv("TMPDIR", QFile::encodeName(*c.tmpdir));
    else
      qunsetenv("TMPDIR");
    // A non-fatal check, so that a failing row still reaches the code that restores the
    // environment and the working directory.
    EXPECT_EQ(PrivateTempFolder::SystemBase(), c.expected);
  }
  // Must happen before the fixture deletes its folder, or the process would be left in a directory
  // that no longer exists.
  QDir::setCurrent(working);
  if (wasSet)
    qputenv("TMPDIR", before);
  else
    qunsetenv("TMPDIR");
}

}  // namespace
