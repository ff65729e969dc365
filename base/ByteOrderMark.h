#pragma once

#include <QChar>
#include <QStringView>

// A file saved with a byte-order mark keeps it as its first character when it
// is read (Utf8Text::Decode drops nothing). A reader of a language whose text
// never begins with U+FEFF skips that one mark, as the file's writer meant it;
// a second mark, or one further in, is text like any other character.
namespace ByteOrderMark {

// 1 when `text` begins with a byte-order mark, else 0.
inline qsizetype LengthAtStart(QStringView text) { return text.startsWith(QChar(0xFEFF)) ? 1 : 0; }

inline QStringView Skip(QStringView text) { return text.sliced(LengthAtStart(text)); }

}  // namespace ByteOrderMark
