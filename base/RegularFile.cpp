/*
 * Opens a path for reading only when it leads to a regular file, and puts the cause into words
 * when it does not. The type is tested by path before opening and again on the descriptor, because
 * the path may name something else by then.
 */
#include "base/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

Problem FromMode(mode_t mode) {
  Problem problem;
  if (S_ISDIR(mode)) {
    problem.kind = Problem::Kind::Folder;
  } else if (!S_ISREG(mode)) {
    problem.kind = Problem::Kind::NotRegular;
  }
  return problem;
}

Problem FromError(int error) {
  Problem problem;
  problem.kind = Problem::Kind::System;
  problem.reason = QString::fromLocal8Bit(std::strerror(error));
  return problem;
}

}  // namespace

QString Problem::Sentence() const {
  if (kind == Kind::None) return QString();
  if (kind == Kind::Folder) return QStringLiteral("That is a folder, not a file.");
  // Only the fixed phrase gets a full stop here; a system reason is written as it came.
  return QStringLiteral("Could not read the file: ") + Reason() +
         (kind == Kind::NotRegular ? QStringLiteral(".") : QString());
}

QString Problem::Reason() const {
  switch (kind) {
    case Kind::None:
      return QString();
    case Kind::Folder:
      return QStringLiteral("it is a folder");
    case Kind::NotRegular:
      return QStringLiteral("it is not a regular file");
    case Kind::System:
      return reason;
  }
  return QString();
}

Problem Check(const QString& path) {
  struct stat info {};
  // A path that stat cannot examine, such as a missing one, is no problem here; opening it is what
  // reports the error.
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return Problem();
  return FromMode(info.st_mode);
}

// Returns a descriptor that the caller then owns, or -1 with the cause in `problem`.
int OpenDescriptor(const QString& path, Problem& problem) {
  const QByteArray native = QFile::encodeName(path);
  // Devices are not even opened: opening some of them does something.
  struct stat info {};
  if (::stat(native.constData(), &info) == 0) {
    problem = FromMode(info.st_mode);
    if (problem) return -1;
  }
  // Without O_NONBLOCK, opening a pipe that was swapped in would wait for a
  // writer; what was opened is checked again.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    problem = FromError(errno);
    return -1;
  }
  if (::fstat(fd, &info) != 0) {
    problem = FromError(errno);
    ::close(fd);
    return -1;
  }
  problem = FromMode(info.st_mode);
  if (problem) {
    ::close(fd);
    return -1;
  }
  // O_NONBLOCK was needed for the open alone; clearing it gives later reads the usual blocking
  // behaviour.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

Problem Open(QFile& file) {
  Problem problem;
  const int fd = OpenDescriptor(file.fileName(), problem);
  if (fd < 0) return problem;
  // With AutoCloseHandle the QFile closes the descriptor when it is closed itself; after a failed
  // open that is left to this function.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    problem.kind = Problem::Kind::System;
    problem.reason = file.errorString();
    ::close(fd);
  }
  return problem;
}

}  // namespace RegularFile
