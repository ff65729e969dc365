#pragma once

#include <QString>

class QFile;

// Reading a file the user named. Only a regular file is read (a link is
// followed to what it names): a folder, a device, a pipe or a socket is
// refused before a byte is read, since such a file may never end (/dev/zero)
// or may block its reader for good (a pipe nobody writes to). Opening checks
// what it opened, so nothing swapped in after a check gets read either.
namespace RegularFile {

// What stands in the way of reading a file.
struct Problem {
  enum class Kind { None, Folder, NotRegular, System };
  Kind kind = Kind::None;
  // The system's words, for Kind::System.
  QString reason;

  explicit operator bool() const { return kind != Kind::None; }
  // "That is a folder, not a file.", "Could not read the file: it is not a
  // regular file." or "Could not read the file: " + the system's words.
  QString Sentence() const;
  // What follows "Could not read the file: " in a sentence of one's own.
  QString Reason() const;
};

// By the file's status alone; a file that does not exist is no problem
// here (opening it reports that).
Problem Check(const QString& path);

// Opens `path` for reading with the C library; returns the descriptor, or
// -1 with `problem` set. The caller closes the descriptor.
int OpenDescriptor(const QString& path, Problem& problem);

// Opens `file`, which names the path, read-only.
Problem Open(QFile& file);

}  // namespace RegularFile
