/*
 * Turns text into UTF-8 and builds the escaped form byte by byte, asking one ASCII-only test which
 * bytes pass unchanged.
 */
#include "tools/rest/UrlComponent.h"

#include <QByteArray>

namespace UrlComponent {

namespace {

bool Unreserved(unsigned char byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) return true;
  switch (byte) {
    case '-':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')':
      return true;
    default:
      return false;
  }
}

}  // namespace

QString Encode(const QString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  const QByteArray utf8 = text.toUtf8();
  QByteArray out;
  // Worst case: every byte becomes three characters, so appending never reallocates.
  out.reserve(utf8.size() * 3);
  for (char c : utf8) {
    // Where char is signed, 0xC3 would be negative and index before kHex; unsigned, "é" (C3 A9)
    // gives "%C3%A9".
    const auto byte = static_cast<unsigned char>(c);
    if (Unreserved(byte)) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return QString::fromLatin1(out);
}

}  // namespace UrlComponent
