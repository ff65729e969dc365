#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

// Character functions without state, for tools that show or rewrite text
// one code point at a time.
//
// CodePoints is a lenient UTF-8 decoder that never fails: a byte that does
// not start a sequence, or a lead byte too near the end, is one U+FFFD and
// decoding goes on at the next byte. The bytes after a lead byte are taken
// without checking that they are continuation bytes, so malformed input can
// yield surrogate values and values up to U+13FFFF; every other function
// accepts any value from 0 to U+13FFFF.
//
// Categories come from fixed lists, not from the Unicode database: above
// U+007F whatever no list names is a "Letter".
namespace UnicodeUtil {

QList<qint64> CodePoints(QByteArrayView utf8);
// The code point that starts at byte `i`, decoded as CodePoints does;
// `i` moves past it. For walks that need no array of the whole text.
qint64 NextCodePoint(QByteArrayView utf8, qsizetype& i);
// The text's UTF-8 form decoded as above.
QList<qint64> CodePoints(const QString& text);

enum class CategoryKind { Control, Whitespace, Invisible, Digit, Mark, Punctuation, Symbol, Letter };
inline constexpr int kCategoryCount = 8;

CategoryKind CategoryOf(qint64 codePoint);
// "Control", "Whitespace", "Invisible", "Digit", "Mark", "Punctuation",
// "Symbol" or "Letter".
QString CategoryName(CategoryKind kind);
QString Category(qint64 codePoint);

// The code point's name for ASCII letters, digits and controls and a few
// spaces, invisible and formatting characters, quotes and dashes; else "".
QString Name(qint64 codePoint);
// What a table cell shows: a control picture for C0 controls, a visible
// stand-in for spaces, invisible and control characters, a mark on a dotted
// circle, otherwise the character itself (U+FFFD for values no character has).
QString DisplayChar(qint64 codePoint);
bool IsInvisible(qint64 codePoint);

// "U+" and at least four upper-case hex digits.
QString UCode(qint64 codePoint);
// The UTF-8 bytes as hex pairs joined by spaces ("E2 82 AC"); surrogates and
// values above U+10FFFF give back the bytes that decode to them.
QString UTF8Hex(qint64 codePoint);
// One four-digit code unit, or a surrogate pair as two ("D83D DE00").
QString UTF16Hex(qint64 codePoint);
// Upper-case hex digits, padded with "0" to at least four.
QString Pad4(qint64 value);

// Appends the code point's UTF-8 form; a surrogate value or one above
// U+10FFFF, which no text can hold, is written as U+FFFD.
void AppendUtf8(QByteArray& out, qint64 codePoint);

}  // namespace UnicodeUtil
