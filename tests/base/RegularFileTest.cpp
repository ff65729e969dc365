/*
 * Checks that regular files open, directly or through a link, while folders, pipes and devices are
 * refused with a fitting sentence. The fixture lays out one of each kind in a temporary folder.
 * Check, Open and OpenDescriptor are then asked about the same paths and must agree on the kind of
 * problem. A missing file is the exception: Check lets it pass and the error comes from opening
 * it.
 */
#include "base/RegularFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = RegularFile::Problem::Kind;

// Pipes nobody writes to would block a reader that opened them the usual
// way; each case must come back at once.
class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mDir.isValid());
    QFile file(Path("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("some notes");
    file.close();
    // The owner may read and write the pipe, so a refusal comes from its kind and not from its
    // permissions.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Path("pipe"), Path("link-to-pipe")));
    // Reading this device to its end would never finish, so it has to be refused before any read.
    ASSERT_TRUE(QFile::link("/dev/zero", Path("link-to-zero")));
    ASSERT_TRUE(QFile::link(Path("notes.txt"), Path("link-to-notes")));
    ASSERT_TRUE(QDir(mDir.path()).mkdir("folder"));
  }
  QString Path(const QString& name) const { return mDir.filePath(name); }

  QTemporaryDir mDir;
};

TEST_F(RegularFileTest, OnlyRegularFilesOpen) {
  struct Case {
    QString name;
    Kind kind;
    QString sentence;
  } cases[] = {
      {"notes.txt", Kind::None, ""},
      {"link-to-notes", Kind::None, ""},
      {"folder", Kind::Folder, "That is a folder, not a file."},
      {"pipe", Kind::NotRegular, "Could not read the file: it is not a regular file."},
      {"link-to-pipe", Kind::NotRegular, "Could not read the file: it is not a regular file."},
      {"link-to-zero", Kind::NotRegular, "Could not read the file: it is not a regular file."},
      {"/dev/null", Kind::NotRegular, "Could not read the file: it is not a regular file."},
  };
  for (const Case& c : cases) {
    const QString path = c.name.startsWith('/') ? c.name : Path(c.name);
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(RegularFile::Check(path).kind, c.kind);
    QFile file(path);
    const RegularFile::Problem problem = RegularFile::Open(file);
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(problem.Sentence(), c.sentence);
    EXPECT_EQ(file.isOpen(), c.kind == Kind::None);
    if (file.isOpen()) {
      EXPECT_EQ(file.readAll(), "some notes");
    }

    RegularFile::Problem described;
    const int fd = RegularFile::OpenDescriptor(path, described);
    EXPECT_EQ(described.kind, c.kind);
    EXPECT_EQ(fd >= 0, c.kind == Kind::None);
    // The descriptor belongs to the caller, who has to close it.
    if (fd >= 0) ::close(fd);
  }
}

TEST_F(RegularFileTest, AMissingFileFailsOnlyWhenOpened) {
  const QString missing = Path("missing.txt");
  // A Problem converts to true when there is one, so false here means that Check has no objection
  // to a path where nothing exists.
  EXPECT_FALSE(RegularFile::Check(missing));
  QFile file(missing);
  const RegularFile::Problem problem = RegularFile::Open(file);
  EXPECT_EQ(problem.kind, Kind::System);
  EXPECT_EQ(problem.Reason(), "No such file or directory");
  EXPECT_EQ(problem.Sentence(), "Could not read the file: No such file or directory");
  // The reason for this kind comes from the kind alone; the second field can stay empty.
  const RegularFile::Problem pipe{Kind::NotRegular, {}};
  EXPECT_EQ(pipe.Reason(), "it is not a regular file");
}

}  // namespace
