#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>

// Base64 in the standard alphabet ("+", "/", "=" padding) and the URL-safe
// one ("-", "_", no padding). Decoding is forgiving: white space is ignored,
// both alphabets are accepted (even mixed), and padding may be missing,
// short or excessive.
namespace Base64Codec {

QString Encode(const QByteArray& bytes, bool urlSafe);

// How many characters the encoding of `bytes` bytes has.
qsizetype EncodedLength(qint64 bytes, bool urlSafe);

// The encoding of a text's UTF-8 bytes (as QString::toUtf8 gives them),
// made without holding those bytes whole, and how many there are.
struct EncodedText {
  QString text;
  qint64 bytes = 0;
};
EncodedText EncodeText(QStringView text, bool urlSafe);

// Encode and EncodeText written one byte a character (both alphabets are
// ASCII) into `out`, which has room for all of them: EncodedLength of the
// bytes' count, or of Utf8Text::EncodedSize(text). For a store that keeps
// such text at a byte a character, this skips a UTF-16 copy of the result.
void EncodeTo(const QByteArray& bytes, bool urlSafe, char* out);
// EncodeTextTo may split the work among up to `parts` threads, each
// writing its own stretch of `out` (fresh memory is first touched in
// parallel); the characters are the same however many.
void EncodeTextTo(QStringView text, bool urlSafe, char* out, int parts = 1);

// The same for a caller that makes `out` only once it knows the size: each
// part's UTF-8 is counted and then written by the same thread, so one round
// of threads does both. `place` is called once, on the calling thread, with
// the text's count of UTF-8 bytes; it may call `write` once with room for
// EncodedLength of them, and `write` returns when every character is there.
using EncodedWriter = std::function<void(char* out)>;
void EncodeTextInParts(QStringView text, bool urlSafe, int parts,
                       const std::function<void(qint64 bytes, const EncodedWriter& write)>& place);

struct Decoded {
  enum class Outcome { Ok, UnexpectedCharacter, BadLength };
  Outcome outcome = Outcome::Ok;
  QByteArray bytes;
  // For UnexpectedCharacter: the first character outside the alphabet (one
  // whole code point) and its 1-based position among the characters left
  // once spaces, tabs and line ends are taken out.
  QString character;
  qint64 position = 0;
};

// Decode may split the work among up to `parts` threads, each writing its
// own stretch of the bytes; the outcome is the same however many.
Decoded Decode(const QString& text, int parts = 1);

// Paste and Detect's score: 30 for a trimmed text of at least 12 characters,
// a multiple of 4 long, made only of the standard alphabet and "="; else 0.
qint64 Detect(const QString& text);

}  // namespace Base64Codec
