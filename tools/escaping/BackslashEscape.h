#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Escaping and unescaping of string literals in six styles:
//   0 JSON / JavaScript, 1 C / C++ / Java / C#, 2 Python,
//   3 regular expression, 4 shell (bash), 5 SQL string.
// Any other style number escapes and reads like styles 0 to 2.
//
// Text is read as code points from its UTF-8 bytes (UnicodeUtil::CodePoints),
// so malformed bytes become U+FFFD, except where a style only replaces one
// substring (SQL, and shell with quotes), which leaves every other byte as
// it was. Nothing here fails: what cannot be read as an escape is copied.
//
// What each style writes reads back as the same characters in its language:
// a C hex escape or "\0" never runs into a following digit, and the shell
// style writes control characters as ANSI-C $'...' segments rather than raw,
// where a line feed would end the command.
namespace BackslashEscape {

enum Style : qint64 { Json = 0, CFamily = 1, Python = 2, Regex = 3, Shell = 4, Sql = 5 };

// The captions of the six styles, indexed by style number.
QStringList StyleNames();

QByteArray Escape(QByteArrayView utf8, qint64 style, bool escapeNonAscii, bool addQuotes);
QString Escape(const QString& text, qint64 style, bool escapeNonAscii, bool addQuotes);

// "\u" and four hex digits below U+10000; above, "\U" and eight digits in
// the long form, else a UTF-16 surrogate pair of two "\u" escapes.
QString UnicodeEscape(qint64 codePoint, bool longForm);
// Upper-case hex digits padded with "0" to at least four / two.
QString Hex4(qint64 value);
QString Hex2(qint64 value);

// With `stripQuotes`, one pair of matching surrounding quotes (" or ') goes
// first; in the shell style the whole text is read as one shell word instead.
QByteArray Unescape(QByteArrayView utf8, qint64 style, bool stripQuotes);
QString Unescape(const QString& text, qint64 style, bool stripQuotes);

// The value of the `count` hex digits at `first`, or -1 when they run past
// the end or one is not a hex digit.
qint64 HexValue(const QList<qint64>& codePoints, qint64 first, qint64 count);

// Paste and Detect's test: a single-line text holding "\n", "\t", "\r",
// "\"", "\u00", "\u2" or "\x" (letters in either case).
bool LooksEscaped(const QString& text);

}  // namespace BackslashEscape
