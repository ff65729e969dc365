#pragma once

#include <QString>

// Reads the whole number at the start of a count field the forgiving way:
// blanks around it are skipped, a sign is allowed, reading stops at the first
// character that is not a digit ("12abc" is 12), text with no number reads as
// 0, and values past the 64-bit range stop at its ends. The generators clamp
// whatever comes out into their own limits, so no count text is ever refused.
namespace LeadingInteger {

qint64 Read(const QString& text);

}  // namespace LeadingInteger
