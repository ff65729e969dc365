#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Named and numeric HTML character references over the 252 entities of
// HTML 4.01 (names are case-sensitive; "apos" is read in any case but never
// written). The table is built once, on first use, and never changes.
//
// Encoding always replaces the five markup characters (& < > " and the
// apostrophe as "&#39;"); the style says what happens from U+0080 up:
//   0 copied, 1 named reference where the table has a name (else decimal),
//   2 decimal reference, 3 hexadecimal reference; any other number decimal.
// Decoding is one pass from left to right; a reference needs its ";" within
// 12 characters of the "&", and whatever is not a reference is copied.
// The byte functions read UTF-8 leniently (UnicodeUtil::CodePoints).
namespace HtmlEntities {

void Load();

QByteArray Encode(QByteArrayView utf8, qint64 style);
QString Encode(const QString& text, qint64 style);

QByteArray Decode(QByteArrayView utf8);
QString Decode(const QString& text);

// The character the body of one reference (between "&" and ";") stands
// for, or "" when it is no reference this module reads.
QString DecodeEntity(const QString& body);

// Whether Decode would change the text.
bool LooksEncoded(const QString& text);

// The entity name of a code point, without "&" and ";", or "".
QString EntityFor(qint64 codePoint);

}  // namespace HtmlEntities
