#include "tools/encoding/Base64Codec.h"

namespace {

bool IsAlphabet(char16_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsIgnoredSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

namespace Base64Codec {

QString Encode(const QByteArray& bytes, bool urlSafe) {
  const auto options = urlSafe ? (QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                               : QByteArray::Base64Encoding;
  return QString::fromLatin1(bytes.toBase64(options));
}

Decoded Decode(const QString& text) {
  Decoded result;
  // Trailing "=" are padding once spaces and line ends are gone, so
  // everything after the last other character goes.
  qsizetype end = text.size();
  while (end > 0 && (IsIgnoredSpace(text[end - 1].unicode()) || text[end - 1] == '=')) --end;

  QByteArray clean;
  clean.reserve(end);
  qint64 position = 0;
  for (qsizetype i = 0; i < end; ++i) {
    char16_t c = text[i].unicode();
    if (IsIgnoredSpace(c)) continue;
    ++position;
    if (c == '-') c = '+';
    if (c == '_') c = '/';
    if (!IsAlphabet(c)) {
      const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
      result.outcome = Decoded::Outcome::UnexpectedCharacter;
      result.character = text.mid(i, pair ? 2 : 1);
      result.position = position;
      return result;
    }
    clean.append(static_cast<char>(c));
  }
  if (clean.size() % 4 == 1) {
    result.outcome = Decoded::Outcome::BadLength;
    return result;
  }
  while (clean.size() % 4 != 0) clean.append('=');
  result.bytes = QByteArray::fromBase64(clean);
  return result;
}

qint64 Detect(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.size() < 12 || trimmed.size() % 4 != 0) return 0;
  if (trimmed.contains(QLatin1Char(' '))) return 0;
  for (const QChar c : trimmed)
    if (!IsAlphabet(c.unicode()) && c != '=') return 0;
  return 30;
}

}  // namespace Base64Codec
