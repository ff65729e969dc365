#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QSaveFile;

// Writing whole files safely, through QSaveFile: the bytes go to a
// temporary file beside the target, which is renamed over it only when
// every byte reached the disk. QSaveFile alone is not enough on a full
// disk: a write may take part of the bytes without an error, and a commit
// whose final flush failed still renames the short (even empty) file over
// the old one and reports success. Failures come back as a sentence for
// the user.
namespace FileWriting {

struct Options {
  // Permissions of the written file; none: the usual ones for a new file
  // (with a temporaryMarker: the old file's, else the user's alone).
  QFileDevice::Permissions permissions = {};
  // Empty: QSaveFile's own temporary file, whose name (the target's and six
  // random characters) a user might give a file too. Otherwise the bytes go
  // through a temporary file named OwnTemporaryPrefix(path, marker) and six
  // random characters, locked while it is written, so that the leftover of
  // a write cut short can be told from the user's files (IsOwnLeftover).
  QString temporaryMarker;
};

// A write past the process's file-size limit (ulimit -f) raises SIGXFSZ,
// which ends the process; ignored, the write fails with EFBIG and is
// reported as any other failed write. Start-up calls this for the whole
// program; WriteWhole makes sure of it too.
void IgnoreFileSizeSignal();

// Writes `bytes` to `path` in one atomic replace. Returns the empty text on
// success, else why it failed ("The disk is full." when it is).
QString WriteWhole(const QString& path, const QByteArray& bytes, const Options& options = {});

// The start of the names of the temporary files WriteWhole makes for `path`
// with `marker`: the target's name, a dot and the marker.
QString OwnTemporaryPrefix(const QString& path, const QString& marker);

// Whether `file` is a temporary file WriteWhole made for `path` with
// `marker` and that no write holds any more (its writer finished or was
// killed): only such a file may be removed as a leftover.
bool IsOwnLeftover(const QString& file, const QString& path, const QString& marker);

// Finishes an open QSaveFile that holds everything: its buffer is flushed
// first, and only a file that reached the disk whole replaces the target.
// On failure the writing is cancelled and the reason returned; the empty
// text on success.
QString Commit(QSaveFile& file);

// Why writing `file` failed: "The disk is full." when its file system has
// no room left, else the device's own words; Qt's "Unknown error" (an error
// without words) becomes "The file could not be written.".
QString FailureText(const QFileDevice& file);

}  // namespace FileWriting
