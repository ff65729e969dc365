#include "base/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

QString Path(const QString& base, PrivateFolder::Missing missing) {
  const QString path = QDir(base).filePath(QStringLiteral("mossglint-%1").arg(geteuid()));
  PrivateFolder::Ensure(path, "the temporary folder", missing);
  return path;
}

QString Path(PrivateFolder::Missing missing) { return Path(SystemBase(), missing); }

QString SystemBase() {
  const QString chosen = qEnvironmentVariable("TMPDIR");
  if (!chosen.isEmpty() && QDir::isAbsolutePath(chosen)) {
    const QFileInfo info(chosen);
    if (info.isDir()) {
      const QString canonical = info.canonicalFilePath();
      if (!canonical.isEmpty()) return canonical;
    }
  }
  return QStringLiteral("/tmp");
}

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
