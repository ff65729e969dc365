#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <string_view>

// Percent encoding and decoding of URLs and their components, and a purely
// textual split of a URL into its pieces. Everything works on the UTF-8 bytes
// of the text, so a character outside ASCII is several encoded bytes and
// positions in decoding errors count bytes.
namespace URLCoding {

// True when `byte` stays as it is: letters, digits and - _ . ! ~ * ' ( ) always;
// ; , / ? : @ & = + $ # only when a whole URL is encoded.
bool IsSafe(int byte, bool fullURL);

// Two upper-case hexadecimal digits.
QString HexByte(int value);

// Every byte that is not safe becomes "%" and two upper-case hex digits.
QString PercentEncode(const QString& text, bool fullURL);

// PercentEncode in two steps, for a caller that owns the memory the encoding
// goes to: the length of the encoding of these UTF-8 bytes, then the
// encoding itself, exactly that many bytes of printable ASCII (no line end),
// written to `out`.
qsizetype EncodedLength(QByteArrayView bytes, bool fullURL);
void EncodeTo(QByteArrayView bytes, bool fullURL, char* out);

// Value of a hexadecimal digit's character code, or -1.
int HexValue(int code);

// Decodes "%XX" sequences (and "+" as a space when asked). Returns the empty
// text and sets `output` to the decoded bytes on success; otherwise returns
// the message naming the 1-based byte position of the bad "%" and leaves
// `output` alone. The bytes need not be valid UTF-8.
QString PercentDecode(const QString& text, bool plusAsSpace, QByteArray& output);

// True when the text holds a "%" followed by two hexadecimal digits.
bool LooksEncoded(const QString& text);

// 0-based position, in characters, of the last `c` in `text`, or -1.
qsizetype LastIndexOfChar(std::u32string_view text, char32_t c);

// The seven labelled lines of scheme, user, host, port, path, query and
// fragment, then the decoded query parameters when there is a query.
QString ParseURL(const QString& text);

// Score for "Paste and Detect": 80 for a text that starts like an http, https
// or ftp URL, 40 for one with a "%" and two more bytes after it, 0 for any text
// with a space or a line feed inside it and for everything else.
qint64 DetectScore(const QString& text);

}  // namespace URLCoding
