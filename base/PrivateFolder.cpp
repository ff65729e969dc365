/*
 * Makes a folder for the effective user alone, or checks one that exists. Trying mkdir first shows
 * in one step whether the folder is new; the checks run when it was there already or must not be
 * made, and each fails with its own sentence.
 */
#include "base/PrivateFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolder {

namespace {

[[noreturn]] void Fail(const QString& sentence) { throw std::runtime_error(sentence.toStdString()); }

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// "the runtime folder" -> "The runtime folder".
QString Capitalised(const QString& what) { return what.left(1).toUpper() + what.mid(1); }

}  // namespace

void Ensure(const QString& path, const QString& what, Missing missing) {
  const QByteArray native = QFile::encodeName(path);
  const QString named = Capitalised(what) + " " + path;
  if (missing == Missing::Make && mkdir(native.constData(), 0700) == 0) {
    // The umask may have taken bits away; the folder is exactly 0700.
    if (chmod(native.constData(), 0700) != 0) Fail("Could not set up " + what + " " + path + ": " + SystemError());
    return;
  }
  // EEXIST says only that something has the name; the checks below find out what.
  if (missing == Missing::Make && errno != EEXIST) Fail("Could not make " + what + " " + path + ": " + SystemError());
  struct stat info {};
  // lstat describes a link itself, where stat would describe its target and the link test could
  // not fire.
  if (lstat(native.constData(), &info) != 0) {
    if (errno == ENOENT) Fail(named + " does not exist.");
    Fail("Could not check " + what + " " + path + ": " + SystemError());
  }
  if (S_ISLNK(info.st_mode)) Fail(named + " is a link.");
  if (!S_ISDIR(info.st_mode)) Fail(named + " is not a folder.");
  if (info.st_uid != geteuid()) Fail(named + " belongs to another user.");
  const mode_t mode = info.st_mode & 07777;
  if (mode & 077) Fail(named + " is open to other users.");
  if (mode != 0700)
    Fail(named + QStringLiteral(" has mode %1, not 0700.").arg(QString::number(mode, 8).rightJustified(4, '0')));
}

}  // namespace PrivateFolder
