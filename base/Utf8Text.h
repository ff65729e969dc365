#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

// UTF-8 bytes to text, every character kept. QString::fromUtf8 drops a
// byte-order mark at the start of what it is given, which loses a character
// of a file, or of a JSON or TOML string that begins with U+FEFF.
namespace Utf8Text {

// Bytes that are not UTF-8 become U+FFFD, as with QString::fromUtf8.
QString Decode(std::string_view utf8);

// The bytes QString::toUtf8 gives (a lone surrogate becomes "?").
//
// Both directions write a big text straight into fresh huge pages
// (LargeBuffers): on a virtual machine, faulting in tens of megabytes a
// 4 KB page at a time cost ten times the conversion itself.
QByteArray Encode(QStringView text);

// The number of bytes QString::toUtf8 gives for `text`, counted without
// making them (a lone surrogate becomes one byte, as there).
qsizetype EncodedSize(QStringView text);

// For bytes that are valid UTF-8 of characters below 256 only (ASCII and
// the two-byte forms of U+0080 to U+00FF, no byte-order mark), how many
// characters Decode gives; else -1. DecodeLatin1 then writes them one byte
// each into `out`, without a UTF-16 copy (for a store that keeps such text
// at a byte a character); on other bytes it stops at the first that is not
// such a character, never reading past them.
qsizetype Latin1Size(std::string_view utf8);
void DecodeLatin1(std::string_view utf8, unsigned char* out);

}  // namespace Utf8Text
