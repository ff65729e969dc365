#include "tools/escaping/BackslashEscape.h"

#include "tools/escaping/ShellWords.h"

#include "base/UnicodeUtil.h"

#include <optional>
#include <cstring>

namespace BackslashEscape {

namespace {

using UnicodeUtil::AppendUtf8;

constexpr char kRegexSet[] = "\\^$.|?*+()[]{}/";
constexpr char kShellSet[] = " !\"#$&'()*;<>?[\\]^`{|}~";

bool InSet(const char* set, qint64 c) { return c > 0 && c < 0x80 && std::strchr(set, static_cast<char>(c)) != nullptr; }

bool IsDecimalDigit(qint64 c) { return c >= '0' && c <= '9'; }
bool IsOctalDigit(qint64 c) { return c >= '0' && c <= '7'; }
bool IsHexDigit(qint64 c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsAsciiAlnum(qint64 c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsControl(qint64 c) { return (c >= 0 && c < 0x20) || c == 0x7F; }

void Append(QByteArray& out, const QString& ascii) { out.append(ascii.toLatin1()); }

QByteArray ReplaceAll(QByteArrayView text, const char* what, const char* with) {
  QByteArray out = text.toByteArray();
  out.replace(what, with);
  return out;
}

// Styles 0 to 2 and unknown numbers.
QByteArray EscapeShared(QByteArrayView utf8, qint64 style, bool escapeNonAscii, bool addQuotes) {
  const bool json = style == Json;
  const bool longForm = style == CFamily || style == Python;
  const bool c = style == CFamily;
  QByteArray out;
  out.reserve(utf8.size() + 2);
  if (addQuotes) out.append('"');
  // In the C family a digit must not run into the escape before it: C and
  // C++ read every hex digit after "\x" and up to three octal digits after
  // "\", while C# reads no octal at all and up to four hex digits after
  // "\x". No escape of a control character reads the same in C and C#
  // before a digit (C allows no "\u" for one), so the digit is escaped as
  // well, in the one form C, C++ and C# read alike: "\x" and two hex
  // digits, which a backslash ends. Java, which knows no "\x" (nor "\a" and
  // "\v"), refuses such a literal rather than misreading it.
  enum class Runs { Nothing, OctalDigit, HexDigit };
  Runs swallows = Runs::Nothing;
  qsizetype i = 0;
  while (i < utf8.size()) {
    const qint64 cp = UnicodeUtil::NextCodePoint(utf8, i);
    const Runs before = swallows;
    swallows = Runs::Nothing;
    if (c && ((before == Runs::HexDigit && IsHexDigit(cp)) || (before == Runs::OctalDigit && IsOctalDigit(cp)))) {
      Append(out, QStringLiteral("\\x") + Hex2(cp));
      swallows = Runs::HexDigit;
      continue;
    }
    switch (cp) {
      case '"':
        out.append("\\\"");
        continue;
      case '\\':
        out.append("\\\\");
        continue;
      case '\n':
        out.append("\\n");
        continue;
      case '\r':
        out.append("\\r");
        continue;
      case '\t':
        out.append("\\t");
        continue;
      case '\b':
        out.append("\\b");
        continue;
      case '\f':
        out.append("\\f");
        continue;
      case 0x07:
        out.append(json ? "\\u0007" : "\\a");
        continue;
      case 0x0B:
        out.append(json ? "\\u000B" : "\\v");
        continue;
      case 0x2028:
      case 0x2029:
        Append(out, QStringLiteral("\\u") + Hex4(cp));
        continue;
      case 0:
        out.append(json ? "\\u0000" : c ? "\\0" : "\\x00");
        swallows = Runs::OctalDigit;
        continue;
      default:
        break;
    }
    if (IsControl(cp)) {
      Append(out, (json ? QStringLiteral("\\u") + Hex4(cp) : QStringLiteral("\\x") + Hex2(cp)));
      swallows = Runs::HexDigit;
    } else if (cp > 0x7F && escapeNonAscii) {
      Append(out, UnicodeEscape(cp, longForm));
    } else {
      AppendUtf8(out, cp);
    }
  }
  if (addQuotes) out.append('"');
  return out;
}

QByteArray EscapeRegex(QByteArrayView utf8) {
  QByteArray out;
  out.reserve(utf8.size());
  qsizetype i = 0;
  while (i < utf8.size()) {
    const qint64 cp = UnicodeUtil::NextCodePoint(utf8, i);
    if (InSet(kRegexSet, cp)) {
      out.append('\\').append(static_cast<char>(cp));
    } else if (cp == '\n') {
      out.append("\\n");
    } else if (cp == '\r') {
      out.append("\\r");
    } else if (cp == '\t') {
      out.append("\\t");
    } else {
      AppendUtf8(out, cp);
    }
  }
  return out;
}

// Shell without quotes: a raw line feed would end the command and a tab
// would split the word, so control characters go into $'...' segments,
// which the shell reads back as those characters.
QByteArray EscapeShellWord(QByteArrayView utf8) {
  QByteArray out;
  out.reserve(utf8.size());
  bool inSegment = false;
  qsizetype i = 0;
  while (i < utf8.size()) {
    const qint64 cp = UnicodeUtil::NextCodePoint(utf8, i);
    if (IsControl(cp)) {
      if (!inSegment) out.append("$'");
      inSegment = true;
      if (cp == '\n') {
        out.append("\\n");
      } else if (cp == '\t') {
        out.append("\\t");
      } else if (cp == '\r') {
        out.append("\\r");
      } else {
        Append(out, QStringLiteral("\\x") + Hex2(cp));
      }
      continue;
    }
    if (inSegment) out.append('\'');
    inSegment = false;
    if (InSet(kShellSet, cp)) out.append('\\');
    AppendUtf8(out, cp);
  }
  if (inSegment) out.append('\'');
  return out;
}

// Two or more code points that begin and end with the same quote, " or '.
bool IsQuotedPair(const QList<qint64>& points) {
  return points.size() >= 2 && points.first() == points.last() && (points.first() == '"' || points.first() == '\'');
}

bool StartsAnsiCSegment(const QList<qint64>& points, qsizetype i) {
  return points[i] == '$' && i + 1 < points.size() && points[i + 1] == '\'';
}

// Shell text as written by the escaping side without quotes: "\x" stands
// for x, "'\''" for an apostrophe and $'...' for its ANSI-C contents.
QByteArray UnescapeShell(const QList<qint64>& points) {
  QByteArray out;
  out.reserve(points.size());
  const qsizetype n = points.size();
  qsizetype i = 0;
  while (i < n) {
    const qint64 c = points[i];
    if (c == '\'' && i + 3 < n && points[i + 1] == '\\' && points[i + 2] == '\'' && points[i + 3] == '\'') {
      out.append('\'');
      i += 4;
      continue;
    }
    if (StartsAnsiCSegment(points, i)) {
      const qsizetype after = ShellWords::ReadAnsiC(points, i, out);
      if (after > 0) {
        i = after;
        continue;
      }
    }
    if (c == '\\' && i + 1 < n) {
      AppendUtf8(out, points[i + 1]);
      i += 2;
    } else {
      AppendUtf8(out, c);
      ++i;
    }
  }
  return out;
}

QByteArray UnescapeSql(const QList<qint64>& points) {
  QByteArray out;
  out.reserve(points.size());
  const qsizetype n = points.size();
  for (qsizetype i = 0; i < n; ++i) {
    AppendUtf8(out, points[i]);
    if (points[i] == '\'' && i + 1 < n && points[i + 1] == '\'') ++i;
  }
  return out;
}

QByteArray UnescapeRegex(const QList<qint64>& points) {
  QByteArray out;
  out.reserve(points.size());
  const qsizetype n = points.size();
  qsizetype i = 0;
  while (i < n) {
    const qint64 c = points[i];
    if (c != '\\' || i + 1 >= n) {
      AppendUtf8(out, c);
      ++i;
      continue;
    }
    const qint64 e = points[i + 1];
    if (e == 'n') {
      out.append('\n');
    } else if (e == 'r') {
      out.append('\r');
    } else if (e == 't') {
      out.append('\t');
    } else if (IsAsciiAlnum(e)) {
      out.append('\\').append(static_cast<char>(e));
    } else {
      AppendUtf8(out, e);
    }
    i += 2;
  }
  return out;
}

// Styles 0 to 2 and unknown numbers: all read the same escapes.
QByteArray UnescapeShared(const QList<qint64>& points) {
  QByteArray out;
  out.reserve(points.size());
  const qsizetype n = points.size();
  qsizetype i = 0;
  while (i < n) {
    const qint64 c = points[i];
    if (c != '\\' || i + 1 >= n) {
      AppendUtf8(out, c);
      ++i;
      continue;
    }
    const qint64 e = points[i + 1];
    qsizetype p = i + 2;
    switch (e) {
      case 'n':
        out.append('\n');
        i = p;
        continue;
      case 'r':
        out.append('\r');
        i = p;
        continue;
      case 't':
        out.append('\t');
        i = p;
        continue;
      case 'b':
        out.append('\b');
        i = p;
        continue;
      case 'f':
        out.append('\f');
        i = p;
        continue;
      case 'v':
        out.append('\v');
        i = p;
        continue;
      case 'a':
        out.append('\a');
        i = p;
        continue;
      case '\\':
      case '"':
      case '\'':
      case '/':
        out.append(static_cast<char>(e));
        i = p;
        continue;
      case 'x': {
        const qint64 v = HexValue(points, p, 2);
        if (v >= 0) {
          AppendUtf8(out, v);
          i = p + 2;
        } else {
          out.append("\\x");
          i = p;
        }
        continue;
      }
      case 'U': {
        const qint64 v = HexValue(points, p, 8);
        if (v >= 0 && v <= 0x10FFFF) {
          AppendUtf8(out, v);
          i = p + 8;
        } else {
          out.append("\\U");
          i = p;
        }
        continue;
      }
      case 'u': {
        if (p < n && points[p] == '{') {
          qsizetype q = -1;
          for (qsizetype k = p + 1; k <= std::min<qsizetype>(n - 1, p + 8); ++k) {
            if (points[k] == '}') {
              q = k;
              break;
            }
          }
          const qint64 v = q > p + 1 ? HexValue(points, p + 1, q - p - 1) : -1;
          if (v >= 0 && v <= 0x10FFFF) {
            AppendUtf8(out, v);
            i = q + 1;
          } else {
            out.append("\\u");
            i = p;
          }
          continue;
        }
        qint64 v = HexValue(points, p, 4);
        if (v < 0) {
          out.append("\\u");
          i = p;
          continue;
        }
        qsizetype j = p + 4;
        if (v >= 0xD800 && v <= 0xDBFF && i + 11 < n && points[j] == '\\' && points[j + 1] == 'u') {
          const qint64 w = HexValue(points, j + 2, 4);
          if (w >= 0xDC00 && w <= 0xDFFF) {
            v = (v - 0xD800) * 1024 + 0x10000 + (w - 0xDC00);
            j += 6;
          }
        }
        // An unpaired surrogate stands for no character.
        AppendUtf8(out, (v >= 0xD800 && v <= 0xDFFF) ? 0xFFFD : v);
        i = j;
        continue;
      }
      default:
        break;
    }
    if (IsOctalDigit(e)) {
      qint64 value = e - '0';
      for (int digits = 1; digits < 3 && p < n && IsOctalDigit(points[p]); ++digits, ++p) {
        value = value * 8 + (points[p] - '0');
      }
      AppendUtf8(out, value);
      i = p;
      continue;
    }
    out.append('\\');
    AppendUtf8(out, e);
    i = p;
  }
  return out;
}

}  // namespace

QStringList StyleNames() {
  return {QStringLiteral("JSON / JavaScript"),  QStringLiteral("C / C++ / Java / C#"), QStringLiteral("Python"),
          QStringLiteral("Regular expression"), QStringLiteral("Shell (bash)"),        QStringLiteral("SQL string")};
}

QString Hex4(qint64 value) { return QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0')); }

QString Hex2(qint64 value) { return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0')); }

QString UnicodeEscape(qint64 codePoint, bool longForm) {
  if (codePoint < 0x10000) return QStringLiteral("\\u") + Hex4(codePoint);
  if (longForm) {
    return QStringLiteral("\\U") + QString::number(codePoint, 16).toUpper().rightJustified(8, QLatin1Char('0'));
  }
  const qint64 v = codePoint - 0x10000;
  return QStringLiteral("\\u") + Hex4(v / 1024 + 0xD800) + QStringLiteral("\\u") + Hex4(v % 1024 + 0xDC00);
}

QByteArray Escape(QByteArrayView utf8, qint64 style, bool escapeNonAscii, bool addQuotes) {
  if (style == Sql) {
    QByteArray out = ReplaceAll(utf8, "'", "''");
    return addQuotes ? '\'' + out + '\'' : out;
  }
  if (style == Shell && addQuotes) return '\'' + ReplaceAll(utf8, "'", "'\\''") + '\'';
  if (style == Regex) return EscapeRegex(utf8);
  if (style == Shell) return EscapeShellWord(utf8);
  return EscapeShared(utf8, style, escapeNonAscii, addQuotes);
}

QString Escape(const QString& text, qint64 style, bool escapeNonAscii, bool addQuotes) {
  return QString::fromUtf8(Escape(QByteArrayView(text.toUtf8()), style, escapeNonAscii, addQuotes));
}

qint64 HexValue(const QList<qint64>& codePoints, qint64 first, qint64 count) {
  if (first < 0 || first + count > codePoints.size()) return -1;
  qint64 value = 0;
  for (qint64 k = first; k < first + count; ++k) {
    const qint64 c = codePoints[k];
    if (!IsHexDigit(c)) return -1;
    value = value * 16 + (IsDecimalDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return value;
}

QByteArray Unescape(QByteArrayView utf8, qint64 style, bool stripQuotes) {
  QList<qint64> points = UnicodeUtil::CodePoints(utf8);
  if (style == Shell && stripQuotes) {
    // Read as one shell word, as the shell would; text that is not one
    // complete word ('it's', whose last quotation never closes) loses just
    // its outer pair of quotes instead. Text without such a pair, or whose
    // last quote stands escaped ("a\"), comes out unchanged.
    if (std::optional<QByteArray> word = ShellWords::ReadCompleteWord(points)) return *word;
    if (!IsQuotedPair(points) || points[points.size() - 2] == '\\') return utf8.toByteArray();
  }
  if (stripQuotes && IsQuotedPair(points)) {
    points.removeLast();
    points.removeFirst();
  }
  switch (style) {
    case Sql:
      return UnescapeSql(points);
    case Shell:
      return UnescapeShell(points);
    case Regex:
      return UnescapeRegex(points);
    default:
      return UnescapeShared(points);
  }
}

QString Unescape(const QString& text, qint64 style, bool stripQuotes) {
  return QString::fromUtf8(Unescape(QByteArrayView(text.toUtf8()), style, stripQuotes));
}

bool LooksEscaped(const QString& text) {
  // One pass over the text, looking only behind each backslash: a 50 MB
  // paste is scored by every tool, and seven case-blind searches of the
  // whole text took seconds.
  const QChar* const begin = text.constData();
  const qsizetype size = text.size();
  bool escaped = false;
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = begin[i].unicode();
    if (c == u'\n' || c == u'\r') return false;
    if (escaped || c != u'\\' || i + 1 == size) continue;
    const char16_t next = begin[i + 1].unicode();
    switch (next) {
      case u'n':
      case u'N':
      case u't':
      case u'T':
      case u'r':
      case u'R':
      case u'"':
      case u'x':
      case u'X':
        escaped = true;
        break;
      case u'u':
      case u'U':
        if (i + 2 < size && (begin[i + 2] == u'2' || (begin[i + 2] == u'0' && i + 3 < size && begin[i + 3] == u'0'))) {
          escaped = true;
        }
        break;
      default:
        break;
    }
  }
  return escaped;
}

}  // namespace BackslashEscape
