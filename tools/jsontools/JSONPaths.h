#pragma once

// Path texts of the JSON Viewer's rows: "$" for the root, then one step per
// level: "[i]" for an array element, ".key" for a member with a simple key,
// ["key"] for any other key (the raw key, escapes as written).

#include <QString>

namespace JSONPaths {

// Exactly one character, "0" to "9".
bool IsDigitChar(const QString& text);

// Not empty, not starting with an ASCII digit, and every character "_", an
// ASCII digit or a letter with distinct lower- and upper-case forms.
bool IsSimpleKey(const QString& key);

QString ChildPath(const QString& parentPath, const QString& key, bool isArrayElement, qint64 index);

}  // namespace JSONPaths
