#pragma once

#include <QString>
#include <QtGlobal>

// One signed 64-bit value read from and written in bases 2 to 36. Every base
// shows sign and magnitude ("-FF"), never two's complement, so -2^63 has the
// magnitude 2^63 and reading needs unsigned arithmetic.
namespace NumberBaseConversion {

// Reads `text` in `base` (2 to 36). Blanks at the ends, "_", "," and " " are
// ignored, letters may be of either case, one leading sign is taken, and the
// prefix of the field's own base ("0x" for 16, "0b" for 2, "0o" for 8) is
// dropped. Returns the empty text and sets `value` on success; otherwise
// returns the message for the user and leaves `value` alone.
QString ParseNumber(const QString& text, qint64 base, qint64& value);

// `value` in `base` with upper-case digits and "-" for a negative value;
// the empty text for a base outside 2 to 36.
QString ToBase(qint64 value, qint64 base);

// Bit length of the magnitude, at least 1 (-2^63 needs 64).
qint64 BitsNeeded(qint64 value);

// Score for "Paste and Detect": 60 for a text that, trimmed, is at most 70
// characters and begins with "0x", "0b" or "0o" in any case; otherwise 0.
qint64 DetectScore(const QString& text);

// The base a received text names by its prefix ("0x" 16, "0b" 2, "0o" 8, in
// any case, after one optional sign), or 10 when it has none.
int PrefixBase(const QString& text);

}  // namespace NumberBaseConversion
