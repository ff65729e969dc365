#include "base/FileWriting.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

namespace FileWriting {

namespace {

bool DiskIsFull(const QFileDevice& file) {
  if (file.errorString() == QString::fromLocal8Bit(std::strerror(ENOSPC))) return true;
  const QStorageInfo storage(QFileInfo(file.fileName()).absolutePath());
  return storage.isValid() && storage.bytesAvailable() == 0;
}

}  // namespace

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
