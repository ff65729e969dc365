#pragma once

#include <QString>

#include <vector>

// File types that controls accept when files are dropped on them. The set
// holds one type, AnyFile: every file with data content, whatever its name.
struct FileType {
  QString Name;
  QString Extensions;
  QString MacType;
  QString MacCreator;
  QString MimeType;
  // Declared by the system rather than by the application.
  bool Imported = false;
  // Comma-separated type identifiers the type conforms to.
  QString ConformsTo;
};

namespace TextFiles {

// The shared "any file" type; null until _Initialize has run.
const FileType* AnyFile();

// Every type of the set.
const std::vector<const FileType*>& All();

// Sets the types up. Start-up calls it once, before any window exists.
void _Initialize();

}  // namespace TextFiles
