/*
 * Percent-encodes and decodes the UTF-8 bytes of a text, splits a URL at its separators and scores
 * text for detection. PercentEncode sizes its buffer with EncodedLength and fills it with
 * EncodeTo; both ask IsSafe about each byte and must get the same bytes and `fullURL`, or length
 * and writing disagree. PercentDecode builds on HexValue and also serves ParseURL, which decodes
 * query parameters but shows the other pieces as written. No state is kept between calls.
 */
#include "tools/encoding/URLCoding.h"

#include "base/CodePoints.h"
#include "base/TextScan.h"

#include <QStringList>

#include <string>

namespace URLCoding {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

QString FromU32(std::u32string_view text) { return CodePoints::FromUtf32(text); }

// Decodes one query name or value; a broken "%" sequence leaves it as written.
QString DecodeParameter(const QString& text) {
  // Here "+" is read as a space. On failure the text comes back whole, pluses included: "a+b%"
  // stays as it is, while "a+b%21" becomes "a b!".
  QByteArray decoded;
  if (!PercentDecode(text, true, decoded).isEmpty()) return text;
  return QString::fromUtf8(decoded);
}

}  // namespace

bool IsSafe(int byte, bool fullURL) {
  // `byte` must be the unsigned value, 0 to 255. Bytes of characters outside ASCII are 128 or
  // more, match nothing here and so get escaped.
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
    return true;
  }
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
    case ';':
    case ',':
    case '/':
    case '?':
    case ':':
    case '@':
    case '&':
    case '=':
    case '+':
    case '$':
    case '#':
      return fullURL;
    // "%" is in neither group, so text already encoded is encoded again: "%20" becomes "%2520"
    // with either value of `fullURL`.
    default:
      return false;
  }
}

QString HexByte(int value) {
  const char digits[2] = {kHexDigits[(value >> 4) & 0xF], kHexDigits[value & 0xF]};
  return QString::fromLatin1(digits, 2);
}

qsizetype EncodedLength(QByteArrayView bytes, bool fullURL) {
  qsizetype length = 0;
  // Plain char may be signed, hence the cast. "a b" counts 1 + 3 + 1 = 5.
  for (char ch : bytes) length += IsSafe(static_cast<unsigned char>(ch), fullURL) ? 1 : 3;
  return length;
}

void EncodeTo(QByteArrayView bytes, bool fullURL, char* out) {
  for (char ch : bytes) {
    const int byte = static_cast<unsigned char>(ch);
    if (IsSafe(byte, fullURL)) {
      *out++ = ch;
    } else {
      *out++ = '%';
      *out++ = kHexDigits[byte >> 4];
      *out++ = kHexDigits[byte & 0xF];
    }
  }
}

QString PercentEncode(const QString& text, bool fullURL) {
  const QByteArray bytes = text.toUtf8();
  QByteArray out(EncodedLength(bytes, fullURL), Qt::Uninitialized);
  EncodeTo(bytes, fullURL, out.data());
  return QString::fromLatin1(out);
}

int HexValue(int code) {
  // Each offset maps a digit to its value: 'A' is 65 and 65 - 55 = 10, 'a' is 97 and 97 - 87 = 10.
  if (code >= '0' && code <= '9') return code - 48;
  if (code >= 'A' && code <= 'F') return code - 55;
  if (code >= 'a' && code <= 'f') return code - 87;
  return -1;
}

QString PercentDecode(const QString& text, bool plusAsSpace, QByteArray& output) {
  const QByteArray bytes = text.toUtf8();
  const qsizetype n = bytes.size();
  // Decoding goes into a local array, so a bad sequence halfway through cannot leave a partial
  // result in `output`.
  QByteArray out;
  out.reserve(n);
  qsizetype i = 0;
  while (i < n) {
    const char ch = bytes[i];
    if (ch != '%') {
      out.append(ch == '+' && plusAsSpace ? ' ' : ch);
      ++i;
      continue;
    }
    // Both digits must lie within the text: for "ab%4", i is 2 and n is 4, so 4 > 3 reports
    // position 3.
    if (i + 2 > n - 1) {
      return QStringLiteral("Incomplete % sequence at position ") + QString::number(i + 1) + QLatin1Char('.');
    }
    const int high = HexValue(static_cast<unsigned char>(bytes[i + 1]));
    const int low = HexValue(static_cast<unsigned char>(bytes[i + 2]));
    if (high < 0 || low < 0) {
      return QStringLiteral("Invalid % sequence at position ") + QString::number(i + 1) + QLatin1Char('.');
    }
    out.append(static_cast<char>(high * 16 + low));
    i += 3;
  }
  output = out;
  return QString();
}

bool LooksEncoded(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  for (qsizetype i = 0; i + 2 < bytes.size(); ++i) {
    if (bytes[i] == '%' && HexValue(static_cast<unsigned char>(bytes[i + 1])) >= 0 &&
        HexValue(static_cast<unsigned char>(bytes[i + 2])) >= 0) {
      return true;
    }
  }
  return false;
}

qsizetype LastIndexOfChar(std::u32string_view text, char32_t c) {
  const size_t at = text.rfind(c);
  return at == std::u32string_view::npos ? -1 : static_cast<qsizetype>(at);
}

QString ParseURL(const QString& text) {
  // Positions are counted in characters, so the split works on code points.
  const std::u32string whole = CodePoints::ToUtf32(text);
  std::u32string_view w = whole;
  std::u32string_view scheme, user, host, port, path, query, fragment, authority;

  // The fragment is cut off first, since a "?" after "#" belongs to it: "a#b?c" has the fragment
  // "b?c" and no query.
  if (const size_t hash = w.find(U'#'); hash != std::u32string_view::npos) {
    fragment = w.substr(hash + 1);
    w = w.substr(0, hash);
  }
  if (const size_t question = w.find(U'?'); question != std::u32string_view::npos) {
    query = w.substr(question + 1);
    w = w.substr(0, question);
  }
  const size_t separator = w.find(U"://");
  // Without a non-empty scheme before "://" there is no authority: "example.com/a" becomes the
  // path as a whole.
  if (separator != std::u32string_view::npos && separator > 0) {
    scheme = w.substr(0, separator);
    w = w.substr(separator + 3);
    const size_t slash = w.find(U'/');
    if (slash == std::u32string_view::npos) {
      authority = w;
    } else {
      authority = w.substr(0, slash);
      path = w.substr(slash);
    }
  } else {
    path = w;
  }

  // The last "@" ends the user part, so the authority "a@b@host" gives user "a@b" and host "host".
  if (const qsizetype at = LastIndexOfChar(authority, U'@'); at >= 0) {
    user = authority.substr(0, static_cast<size_t>(at));
    authority = authority.substr(static_cast<size_t>(at) + 1);
  }
  host = authority;
  if (const qsizetype colon = LastIndexOfChar(authority, U':'); colon >= 0) {
    // The colons inside a bracketed IPv6 address are not a port separator.
    const qsizetype bracket = LastIndexOfChar(authority, U']');
    // In "[::1]:8080" the bracket is at 4 and the last colon at 5, so the port is "8080"; in
    // "[::1]" the last colon, at 2, leaves everything to the host. Without a bracket, -1 is below
    // every colon position.
    if (bracket < colon) {
      host = authority.substr(0, static_cast<size_t>(colon));
      port = authority.substr(static_cast<size_t>(colon) + 1);
    }
  }

  QStringList lines;
  lines << QStringLiteral("Scheme:    ") + FromU32(scheme) << QStringLiteral("User:      ") + FromU32(user)
        << QStringLiteral("Host:      ") + FromU32(host) << QStringLiteral("Port:      ") + FromU32(port)
        << QStringLiteral("Path:      ") + FromU32(path) << QStringLiteral("Query:     ") + FromU32(query)
        << QStringLiteral("Fragment:  ") + FromU32(fragment);

  if (!query.empty()) {
    lines << QString() << QStringLiteral("Query parameters:");
    const QStringList pieces = FromU32(query).split(QLatin1Char('&'));
    for (const QString& piece : pieces) {
      if (piece.isEmpty()) continue;
      // Only the first "=" separates, so "a=b=c" has the value "b=c"; without one the value is
      // empty.
      const qsizetype equals = piece.indexOf(QLatin1Char('='));
      const QString name = equals < 0 ? piece : piece.left(equals);
      const QString value = equals < 0 ? QString() : piece.mid(equals + 1);
      lines << QStringLiteral("  ") + DecodeParameter(name) + QStringLiteral(" = ") + DecodeParameter(value);
    }
  }
  return lines.join(QLatin1Char('\n'));
}

qint64 DetectScore(const QString& text) {
  const QStringView t = QStringView(text).trimmed();
  if (t.contains(QLatin1Char(' '))) return 0;
  if (t.contains(QLatin1Char('\n'))) return 0;
  if (TextScan::StartsWithLower(t, QLatin1StringView("http://")) ||
      TextScan::StartsWithLower(t, QLatin1StringView("https://")) ||
      TextScan::StartsWithLower(t, QLatin1StringView("ftp://"))) {
    return 80;
  }
  // A "%" with at least two bytes of UTF-8 after it; only a short rest
  // needs measuring, in lower case as the rule reads it.
  const qsizetype percent = t.indexOf(QLatin1Char('%'));
  if (percent < 0) return 0;
  const QStringView rest = t.sliced(percent + 1);
  // The bytes need not be hex digits, so "50%off" scores 40. A single character outside ASCII is
  // already two bytes or more, hence the measuring.
  if (rest.size() >= 2 || rest.toString().toLower().toUtf8().size() >= 2) return 40;
  return 0;
}

}  // namespace URLCoding
