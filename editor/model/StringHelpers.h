#pragma once

// Two text helpers of the editor: the shared prefix that autocomplete
// completes to, and character-wise reversal for the backward bracket search.
// Both count characters as code points.

#include <QString>

namespace DerizeVizo {

// Number of leading characters that a and b share, ignoring letter case.
qint64 LongestCommonPrefixIndex(const QString& a, const QString& b);

// The characters of s in reverse order (surrogate pairs stay whole).
QString Reverse(const QString& s);

}  // namespace DerizeVizo
