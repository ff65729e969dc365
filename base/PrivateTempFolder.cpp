#include "base/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateTempFolder {

namespace {

[[noreturn]] void Fail(const QString& sentence) { throw std::runtime_error(sentence.toStdString()); }

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

QString Path(const QString& base) {
  const QString path = QDir(base).filePath(QStringLiteral("mossglint-%1").arg(geteuid()));
  const QByteArray native = QFile::encodeName(path);
  if (mkdir(native.constData(), 0700) == 0) {
    // The umask may have taken bits away; the folder is exactly 0700.
    if (chmod(native.constData(), 0700) != 0) Fail("Could not set up the folder " + path + ": " + SystemError());
    return path;
  }
  if (errno != EEXIST) Fail("Could not make the folder " + path + ": " + SystemError());
  struct stat info {};
  if (lstat(native.constData(), &info) != 0) Fail("Could not check the folder " + path + ": " + SystemError());
  if (!S_ISDIR(info.st_mode)) Fail("The temporary folder " + path + " is not a folder.");
  if (info.st_uid != geteuid()) Fail("The temporary folder " + path + " belongs to another user.");
  if ((info.st_mode & 07777) != 0700) Fail("The temporary folder " + path + " is open to other users.");
  return path;
}

QString Path() { return Path(QStandardPaths::writableLocation(QStandardPaths::TempLocation)); }

QString WriteFile(const QString& base, const QString& name, const QByteArray& bytes) {
  const QString path = QDir(Path(base)).filePath(name);
  // QSaveFile writes through a link to its target; a link (or anything but
  // a plain file) at the name is taken away first. Nobody else can put one
  // back in between: the folder is this user's alone.
  const QByteArray native = QFile::encodeName(path);
  struct stat info {};
  if (lstat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode) && unlink(native.constData()) != 0)
    Fail("Could not replace " + path + ": " + SystemError());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) Fail(file.errorString());
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    Fail(reason);
  }
  if (!file.commit()) Fail(file.errorString());
  return path;
}

}  // namespace PrivateTempFolder
