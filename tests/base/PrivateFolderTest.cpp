/*
 * Pins which folders PrivateFolder::Ensure accepts and the exact sentence it throws for the
 * others. Verdict turns the exception into a string, so a table of folder shapes can be checked
 * against plain text, with an empty string for acceptance. The rows share one path inside a
 * temporary base, which is cleared before each row builds its shape there. Ownership by another
 * user has a test of its own, which needs root.
 */
#include "base/PrivateFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using PrivateFolder::Missing;

// What Ensure says of a folder: empty when it accepts it.
QString Verdict(const QString& path, Missing missing) {
  try {
    PrivateFolder::Ensure(path, "the runtime folder", missing);
    return {};
  } catch (const std::runtime_error& e) {
    return QString::fromUtf8(e.what());
  }
}

bool SetMode(const QString& path, mode_t mode) { return chmod(QFile::encodeName(path).constData(), mode) == 0; }

TEST(PrivateFolderTest, OnlyAFolderOfTheUsersOwnWithModeSevenHundredIsAccepted) {
  QTemporaryDir base;
  const QString path = base.filePath("folder");
  struct Case {
    const char* name;
    std::function<void()> make;
    Missing missing;
    QString verdict;
  };
  // QDir::mkdir is subject to the umask, so the chmod after it is what gives the exact mode. The
  // mode is captured by value because the inner function runs after this call has returned.
  const auto folder = [&](mode_t mode) {
    return [&, mode] {
      QDir().mkdir(path);
      SetMode(path, mode);
    };
  };
  // Missing::Make applies only when nothing is at the path: an existing folder with mode 0777 or
  // 0500 is refused as it stands, not repaired.
  const std::vector<Case> cases = {
      {"private", folder(0700), Missing::Fail, ""},
      {"missing, made", [] {}, Missing::Make, ""},
      {"missing", [] {}, Missing::Fail, "The runtime folder " + path + " does not exist."},
      {"open to all", folder(0777), Missing::Make, "The runtime folder " + path + " is open to other users."},
      {"readable by its group", folder(0740), Missing::Fail, "The runtime folder " + path + " is open to other users."},
      {"read-only", folder(0500), Missing::Make, "The runtime folder " + path + " has mode 0500, not 0700."},
      {"sticky", folder(01700), Missing::Fail, "The runtime folder " + path + " has mode 1700, not 0700."},
      {"a link to a private folder",
       [&] {
         QDir().mkdir(path + "-target");
         SetMode(path + "-target", 0700);
         QFile::link(path + "-target", path);
       },
       Missing::Make, "The runtime folder " + path + " is a link."},
      {"a file",
       [&] {
         QFile file(path);
         file.open(QIODevice::WriteOnly);
       },
       Missing::Make, "The runtime folder " + path + " is not a folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two removals, because the shapes differ: the first takes away a real folder, the second a
    // plain file or the link itself.
    QDir(path).removeRecursively();
    QFile::remove(path);
    c.make();
    // Under this mask a bare mkdir asking for 0700 would leave 0700 & ~0277 = 0500, which the
    // read-only row shows to be refused.
    const mode_t old = umask(0277);  // a strict umask must not take the owner's own bits away
    EXPECT_EQ(Verdict(path, c.missing), c.verdict);
    umask(old);
    if (c.verdict.isEmpty()) {
      struct stat info {};
      ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0);
      // The mask drops the file type but keeps the setuid, setgid and sticky bits, so 01700 would
      // not pass for 0700.
      EXPECT_EQ(info.st_mode & 07777, 0700u);
    }
  }
  // Only the folder itself is made, never the folders above it.
  const QString deeper = base.filePath("missing/folder");
  // Only the start is compared, since the text after the colon gives the cause of the failure.
  EXPECT_TRUE(Verdict(deeper, Missing::Make).startsWith("Could not make the runtime folder " + deeper + ": "));
  EXPECT_FALSE(QFile::exists(base.filePath("missing")));
}

// The shape `su` leaves behind: another user's private folder, which root
// could even write.
TEST(PrivateFolderTest, AnotherUsersFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  QTemporaryDir base;
  const QString path = base.filePath("folder");
  ASSERT_TRUE(QDir().mkdir(path));
  // The mode is right, so the owner is the only ground left for refusal.
  ASSERT_TRUE(SetMode(path, 0700));
  ASSERT_EQ(chown(QFile::encodeName(path).constData(), 4242, 4242), 0);
  EXPECT_EQ(Verdict(path, Missing::Make), "The runtime folder " + path + " belongs to another user.");
}

}  // namespace
