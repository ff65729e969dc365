#include "base/FileWriting.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace FileWriting {

namespace {

bool DiskIsFull(const QFileDevice& file) {
  if (file.errorString() == QString::fromLocal8Bit(std::strerror(ENOSPC))) return true;
  const QStorageInfo storage(QFileInfo(file.fileName()).absolutePath());
  return storage.isValid() && storage.bytesAvailable() == 0;
}

// Why a system call on `file` failed, in the words FailureText uses.
QString SystemFailureText(int error, const QFileDevice& file) {
  if (error == ENOSPC || error == EDQUOT || DiskIsFull(file)) return QStringLiteral("The disk is full.");
  const QString text = QString::fromLocal8Bit(std::strerror(error));
  return text.isEmpty() ? QStringLiteral("The file could not be written.") : text;
}

// A link is followed to the file it names, as QSaveFile does: the link
// stays and its target is replaced.
QString FinalTarget(const QString& path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 128 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? path : info.filePath();
}

QString WriteThroughOwnTemporary(const QString& path, const QByteArray& bytes, const Options& options) {
  const QString target = FinalTarget(path);
  QTemporaryFile file(OwnTemporaryPrefix(target, options.temporaryMarker) + QStringLiteral("XXXXXX"));
  if (!file.open()) return FailureText(file);
  // Held until the file is renamed or removed: a start-up that finds the
  // file while this write goes on leaves it alone.
  ::flock(file.handle(), LOCK_EX);
  QFileDevice::Permissions permissions = options.permissions;
  if (!permissions) {
    const QFileInfo old(target);
    permissions = old.exists() ? old.permissions() : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  }
  if (!file.setPermissions(permissions)) return FailureText(file);
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
    if (wrote <= 0) return FailureText(file);
    done += wrote;
  }
  if (!file.flush() || file.error() != QFileDevice::NoError) return FailureText(file);
  // Only bytes that reached the disk may replace the old file: a rename
  // before them could leave an empty file after a power cut.
  if (::fsync(file.handle()) != 0) return SystemFailureText(errno, file);
  const QByteArray from = QFile::encodeName(file.fileName());
  const QByteArray to = QFile::encodeName(target);
  if (std::rename(from.constData(), to.constData()) != 0) return SystemFailureText(errno, file);
  file.setAutoRemove(false);
  return {};
}

}  // namespace

QString OwnTemporaryPrefix(const QString& path, const QString& marker) { return path + QLatin1Char('.') + marker; }

bool IsOwnLeftover(const QString& file, const QString& path, const QString& marker) {
  const QString prefix = QFileInfo(OwnTemporaryPrefix(path, marker)).fileName();
  const QFileInfo info(file);
  const QString name = info.fileName();
  if (info.path() != QFileInfo(path).path() || name.size() != prefix.size() + 6 || !name.startsWith(prefix))
    return false;
  if (info.isSymLink() || !info.isFile()) return false;
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

void IgnoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

QString FailureText(const QFileDevice& file) {
  if (DiskIsFull(file)) return QStringLiteral("The disk is full.");
  const QString text = file.errorString();
  if (file.error() == QFileDevice::NoError || text.isEmpty() || text == QLatin1StringView("Unknown error"))
    return QStringLiteral("The file could not be written.");
  return text;
}

QString Commit(QSaveFile& file) {
  if (!file.flush() || file.error() != QFileDevice::NoError) {
    const QString reason = FailureText(file);
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return FailureText(file);
  return {};
}

QString WriteWhole(const QString& path, const QByteArray& bytes, const Options& options) {
  IgnoreFileSizeSignal();
  if (!options.temporaryMarker.isEmpty()) return WriteThroughOwnTemporary(path, bytes, options);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return FailureText(file);
  if (options.permissions && !file.setPermissions(options.permissions)) {
    const QString reason = FailureText(file);
    file.cancelWriting();
    return reason;
  }
  // A write may take only part of the bytes without an error (the disk
  // filled up midway); the next one then fails and says why.
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
    if (wrote <= 0) {
      const QString reason = FailureText(file);
      file.cancelWriting();
      return reason;
    }
    done += wrote;
  }
  return Commit(file);
}

}  // namespace FileWriting
