#pragma once

// What a barcode can hold, checked before the writer sees the text: the
// writer finds out that a megabyte is too much only after converting all of
// it, which holds the window for most of a second on every keystroke.
//
// The limits are the writer's own with the settings used here: a QR Code at
// its largest version and lowest error correction, in the one mode the
// writer picks for the whole text (digits; capital letters, digits, space
// and $%*+-./:; else the UTF-8 bytes after their ECI marker), and a Code 128
// of at most 80 characters. Text within them still goes to the writer, which
// may refuse it for other reasons (a Code 128 of characters beyond ASCII).

#include <QString>
#include <QtGlobal>

namespace BarcodeCapacity {

inline constexpr qsizetype kQRDigits = 7089;
inline constexpr qsizetype kQRAlphanumeric = 4296;
inline constexpr qsizetype kQRBytes = 2952;
inline constexpr qsizetype kCode128Characters = 80;

// True when `value` is more than a code of `type` (BarcodeCodec::Type)
// holds. Linear in the text, and it stops at the first character that
// decides.
bool Exceeds(const QString& value, int type);

}  // namespace BarcodeCapacity
