#include "base/FileWriting.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The file's permission bits.
unsigned Mode(const QString& path) {
  struct stat status {};
  return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(FileWritingTest, WritesWholeFilesWithTheirPermissions) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.json");
  Write(path, "old");
  EXPECT_EQ(FileWriting::WriteWhole(path, "new", {QFileDevice::ReadOwner | QFileDevice::WriteOwner, {}}), "");
  EXPECT_EQ(Read(path), "new");
  const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
  EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_FALSE(permissions &
               (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"out.json"}));

  const QString failure = FileWriting::WriteWhole(dir.filePath("no/such/folder/x"), "x");
  EXPECT_FALSE(failure.isEmpty());
  EXPECT_NE(failure, "Unknown error");
}

// With a marker of its own the write goes through a temporary file whose
// name says whose it is; a link is followed to its target as QSaveFile
// follows it, and nothing is left beside either.
TEST(FileWritingTest, AMarkedWriteReplacesTheTargetThroughALink) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("real");
  const QString target = dir.filePath("real/settings.json");
  const QString link = dir.filePath("settings.json");
  Write(target, "old");
  ASSERT_TRUE(QFile::link(target, link));
  EXPECT_EQ(FileWriting::WriteWhole(link, "new", {QFileDevice::ReadOwner | QFileDevice::WriteOwner, "app-save-"}), "");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Mode(target), 0600);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList({"settings.json"}));
  EXPECT_EQ(QDir(dir.filePath("real")).entryList(QDir::Files), QStringList({"settings.json"}));
  // Without permissions of its own, the old file's stay.
  ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  EXPECT_EQ(FileWriting::WriteWhole(target, "newer", {{}, "app-save-"}), "");
  EXPECT_EQ(Read(target), "newer");
  EXPECT_EQ(Mode(target), 0640);
}

// Only a file of the marker's shape that no write holds is a leftover.
TEST(FileWritingTest, OnlyAnUnheldFileOfTheMarkersShapeIsALeftover) {
  QTemporaryDir dir;
  const QString path = dir.filePath("settings.json");
  for (const char* name : {"settings.json.app-save-a1B2c3", "settings.json.app-save-held01",
                           "settings.json.app-save-toolong", "settings.json.a1B2c3", "other.json.app-save-a1B2c3"})
    Write(dir.filePath(name), "x");
  QDir(dir.path()).mkdir("sub");
  Write(dir.filePath("sub/settings.json.app-save-a1B2c3"), "x");
  const int held = ::open(QFile::encodeName(dir.filePath("settings.json.app-save-held01")).constData(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const struct {
    const char* name;
    bool leftover;
  } cases[] = {{"settings.json.app-save-a1B2c3", true},   {"settings.json.app-save-held01", false},
               {"settings.json.app-save-toolong", false}, {"settings.json.a1B2c3", false},
               {"other.json.app-save-a1B2c3", false},     {"sub/settings.json.app-save-a1B2c3", false}};
  for (const auto& c : cases)
    EXPECT_EQ(FileWriting::IsOwnLeftover(dir.filePath(c.name), path, "app-save-"), c.leftover) << c.name;
  ::close(held);
  EXPECT_TRUE(FileWriting::IsOwnLeftover(dir.filePath("settings.json.app-save-held01"), path, "app-save-"));
}

// A file-size limit on the process (ulimit -f) makes a larger write fail
// and keeps the old file, as a full disk does; it does not end the process.
TEST(FileWritingTest, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("settings.json");
  Write(path, "old content");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    const QString failure = FileWriting::WriteWhole(path, QByteArray(100000, 'x'));
    _exit(failure.isEmpty() ? 1 : Read(path) != "old content" ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(path), "old content");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"settings.json"}));
}

// On a full disk a write can take part of the bytes without an error, and
// QSaveFile's commit renames a file whose last flush failed: every size
// must fail, say why, and leave the old file as it was.
TEST(FileWritingTest, AFullDiskFailsAndKeepsTheOldFile) {
  FullDisk disk;
  if (!disk.Ready()) GTEST_SKIP() << "no right to mount a small file system";
  const QString path = disk.Path("kept.txt");
  Write(path, "old content");
  disk.Fill();
  for (const QString marker : {"", "app-save-"})
    for (const qsizetype size : {10, 1000, 20000, 300000}) {
      EXPECT_EQ(FileWriting::WriteWhole(path, QByteArray(size, 'x'), {{}, marker}), "The disk is full.") << size;
      EXPECT_EQ(Read(path), "old content") << size;
    }
  // An image writer or any other writer that fills a QSaveFile itself.
  QSaveFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("short");
  EXPECT_EQ(FileWriting::Commit(file), "The disk is full.");
  EXPECT_EQ(Read(path), "old content");
  EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList({"filler", "kept.txt"}));
}

}  // namespace
