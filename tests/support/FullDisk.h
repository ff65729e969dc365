#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

// A folder on a file system with no room left: a small tmpfs mounted over a
// folder (a temporary one, or the one given, which must exist) and filled
// to the last byte by Fill(). Mounting needs the right to (root); without
// it Ready() is false and the test skips. Unmounted when destroyed.
class FullDisk {
 public:
  explicit FullDisk(const QString& folder = {}) : mFolder(folder.isEmpty() ? mOwn.path() : folder) {
    if (folder.isEmpty() && !mOwn.isValid()) return;
    mMounted = ::mount("tmpfs", QFile::encodeName(mFolder).constData(), "tmpfs", 0, "size=256k") == 0;
  }
  ~FullDisk() {
    if (mMounted) ::umount2(QFile::encodeName(mFolder).constData(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool Ready() const { return mMounted; }
  QString Path(const QString& name) const { return mFolder + "/" + name; }

  // Takes every free byte, in ever smaller blocks down to one.
  void Fill() {
    QFile filler(Path("filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    for (qint64 block = 64 * 1024; block > 0; block /= 2)
      while (filler.write(QByteArray(block, 'f')) == block) {
      }
  }

 private:
  QTemporaryDir mOwn;
  QString mFolder;
  bool mMounted = false;
};
