// The TOML reader's values: arrays, inline tables, booleans, strings and
// numbers, plus the row-level checks they share with the document reader.

#include "toml/TKException.h"
#include "toml/TKParser.h"

#include <cmath>
#include <limits>

namespace TOMLDeck {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes an unsigned byte so that UTF-8 bytes from 0x80 up are not seen as negative and caught by
// the first test. Tab is allowed, and SkipLineEndInString deals with LF before asking.
bool IsControlInString(unsigned char c) {
  return (c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F) || c == 0x7F;
}

bool IsControlInComment(unsigned char c) { return (c <= 0x08) || (c >= 0x0B && c <= 0x1F) || c == 0x7F; }

// Returns -1 for a byte that is no hexadecimal digit. ParseDigits also uses it for bases 2 and 8
// and compares the result with the base.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// QString holds UTF-16, so a code point above 0xFFFF becomes two QChars.
QString FromCodePoint(char32_t cp) { return QString::fromUcs4(&cp, 1); }

}  // namespace

// The order matters: dates must be tried before numbers, because MaybeParseNumber would take
// 1979-05-27 as the integer 1979 and stop at the first hyphen. A reader that returns false must
// leave `pos` where it was for the next one.
TKValue TKParser::ParseValue(Pos& pos) {
  TKValue value;
  if (MaybeParseArray(pos, value) || MaybeParseTable(pos, value) || MaybeParseDateTime(pos, value) ||
      MaybeParseNumber(pos, value) || MaybeParseBoolean(pos, value) || MaybeParseString(pos, value))
    return value;
  RaiseException(QStringLiteral("Illegal value on row ") + QString::number(RowNumber));
}

bool TKParser::MaybeParseArray(Pos& pos, TKValue& value) {
  if (At(pos) != '[') return false;
  auto array = std::make_shared<TKArray>();
  ++pos;
  // True while the last item read is a value with no comma after it. A comma needs it set and a
  // new value needs it clear, so [1 2] and [,] raise, while [1,] passes because the closing
  // bracket does not look at it.
  bool justRead = false;
  while (true) {
    if (pos > mLast) RaiseUnexpectedEndOfDataException();
    const char b = At(pos);
    if (b == ',') {
      if (!justRead) RaiseIllegalCharacterException(pos);
      justRead = false;
      ++pos;
    } else if (b == ' ' || b == '\t') {
      ++pos;
    } else if (b == '\n') {
      SkipToNextRow(pos);
    } else if (b == '#') {
      MaybeParseComment(pos);
    } else if (b == ']') {
      ++pos;
      SkipWhitespace(pos);
      value = TKValue::FromArray(array);
      // Keeps a bare pointer for identity only; the shared pointer in `value` owns the array.
      // Nested arrays are recorded before the one that holds them, since each is added at its
      // closing bracket.
      InlineArrays.push_back(array.get());
      return true;
    } else {
      if (justRead) RaiseIllegalCharacterException(pos);
      array->push_back(ParseValue(pos));
      justRead = true;
    }
  }
}

// Builds a TKInlineDictionary, so the result reports IsInline(). Unlike in an array, a line end or
// a comment between a pair and the next comma or brace is an illegal character.
bool TKParser::MaybeParseTable(Pos& pos, TKValue& value) {
  if (At(pos) != '{') return false;
  ++pos;
  auto table = std::make_shared<TKInlineDictionary>();
  SkipWhitespace(pos);
  // The empty table is settled here because the loop below starts by reading a key.
  if (pos <= mLast && At(pos) == '}') {
    ++pos;
    value = TKValue::FromTable(table);
    return true;
  }
  bool justRead = false;
  while (true) {
    if (pos > mLast) RaiseUnexpectedEndOfDataException();
    if (justRead) {
      const char b = At(pos);
      if (b == ',') {
        justRead = false;
        ++pos;
      } else if (b == '}') {
        ++pos;
        value = TKValue::FromTable(table);
        return true;
      } else {
        RaiseIllegalCharacterException(pos);
      }
    } else {
      // After a comma, control comes straight here, so a closing brace at that point is handed to
      // the key reader instead of ending the table.
      ParseKeyAndValueIntoDictionary(pos, table, true);
      justRead = true;
    }
    SkipWhitespace(pos);
  }
}

// Checks the length before comparing, and does not look at the byte after the word: "truex" yields
// true with `pos` on the x, which is left to the caller.
bool TKParser::MaybeParseBoolean(Pos& pos, TKValue& value) {
  if (pos + 3 <= mLast && qstrncmp(mData + pos, "true", 4) == 0) {
    value = TKValue::FromBoolean(true);
    pos += 4;
    return true;
  }
  if (pos + 4 <= mLast && qstrncmp(mData + pos, "false", 5) == 0) {
    value = TKValue::FromBoolean(false);
    pos += 5;
    return true;
  }
  return false;
}

bool TKParser::MaybeParseString(Pos& pos, TKValue& value) {
  if (At(pos) == '"') {
    value = TKValue::FromString(ParseBasicString(pos));
    return true;
  }
  if (At(pos) == '\'') {
    value = TKValue::FromString(ParseLiteralString(pos));
    return true;
  }
  return false;
}

bool TKParser::OpenString(Pos& pos) {
  const char quote = At(pos);
  // The second test runs only if the first found a quote, so an empty one-line string, two quotes
  // and then something else, is not taken for a multi-line opening.
  const bool multi = At(pos + 1) == quote && At(pos + 2) == quote;
  if (multi) {
    pos += 3;
    if (pos <= mLast && At(pos) == '\n') SkipToNextRow(pos);
  } else {
    ++pos;
  }
  return multi;
}

// With four quotes in a row, the third is followed by another quote and does not close, but the
// fourth does. The content then ends three bytes back and keeps the first of the four.
bool TKParser::ClosesString(Pos pos, int quotes, bool multi) const {
  return !multi || quotes == 5 || (quotes >= 3 && At(pos + 1) != At(pos));
}

bool TKParser::SkipLineEndInString(Pos& pos, bool multi) {
  const unsigned char b = static_cast<unsigned char>(At(pos));
  if (b == '\n') {
    if (!multi) RaiseUnexpectedEndOfDataException();
    SkipToNextRow(pos);
    return true;
  }
  if (IsControlInString(b)) RaiseIllegalCharacterException(pos);
  return false;
}

QString TKParser::ParseBasicString(Pos& pos) {
  const bool multi = OpenString(pos);
  QString result;
  // Start of the raw bytes not yet copied to `result`. Plain text, line ends included, is copied
  // in one piece when an escape or the closing quote is reached.
  Pos chunk = pos;
  int quotes = 0;
  while (true) {
    if (pos > mLast) RaiseUnexpectedEndOfDataException();
    const unsigned char b = static_cast<unsigned char>(At(pos));
    if (b == '"') {
      ++quotes;
      if (ClosesString(pos, quotes, multi)) {
        result += GetChunk(chunk, pos - (multi ? 3 : 1));
        ++pos;
        return result;
      }
      ++pos;
      continue;
    }
    // Only adjacent quotes may count towards a closing run. An escaped quote is consumed by
    // InterpretEscaped and so never reaches the counter.
    quotes = 0;
    if (SkipLineEndInString(pos, multi)) continue;
    if (b == '\\') {
      result += GetChunk(chunk, pos - 1);
      ++pos;
      // Looks ahead with a separate position, because blanks after the backslash are valid only if
      // a line end follows them in a multi-line string; otherwise the first blank is reported.
      Pos q = pos;
      while (q <= mLast && (At(q) == ' ' || At(q) == '\t')) ++q;
      if (multi && q <= mLast && At(q) == '\n') {
        // A line-ending backslash drops itself, the line end and the blanks
        // and line ends that follow.
        pos = q;
        while (pos <= mLast && (At(pos) == ' ' || At(pos) == '\t' || At(pos) == '\n')) {
          if (At(pos) == '\n')
            SkipToNextRow(pos);
          else
            ++pos;
        }
        chunk = pos;
        continue;
      }
      if (q > pos) RaiseIllegalCharacterException(pos);
      result += InterpretEscaped(pos);
      chunk = pos;
      continue;
    }
    ++pos;
  }
}

QString TKParser::InterpretEscaped(Pos& pos) {
  const char b = At(pos);
  switch (b) {
    case 'b':
      ++pos;
      return QStringLiteral("\b");
    case 't':
      ++pos;
      return QStringLiteral("\t");
    case 'n':
      ++pos;
      return QStringLiteral("\n");
    case 'f':
      ++pos;
      return QStringLiteral("\f");
    case 'r':
      ++pos;
      return QStringLiteral("\r");
    case '"':
      ++pos;
      return QStringLiteral("\"");
    case '\\':
      ++pos;
      return QStringLiteral("\\");
    case 'u':
    case 'U': {
      const int digits = b == 'u' ? 4 : 8;
      ++pos;
      // Makes sure that all the digits are there before any is read.
      if (mLast - pos + 1 < digits) RaiseUnexpectedEndOfDataException();
      quint64 cp = 0;
      for (int i = 0; i < digits; ++i) {
        const int v = HexValue(At(pos + i));
        if (v < 0) RaiseIllegalCharacterException(pos + i);
        cp = cp * 16 + static_cast<quint64>(v);
      }
      pos += digits;
      // Surrogates and values past the last code point are no characters. The 64-bit `cp` holds
      // eight hexadecimal digits without wrapping, so \UFFFFFFFF is caught here.
      if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        RaiseException(QStringLiteral("Invalid Unicode sequence on row ") + QString::number(RowNumber));
      return FromCodePoint(static_cast<char32_t>(cp));
    }
    default:
      RaiseIllegalCharacterException(pos);
  }
}

// Backslashes have no meaning here, so the whole content is one piece from `start` and no `result`
// has to be built up.
QString TKParser::ParseLiteralString(Pos& pos) {
  const bool multi = OpenString(pos);
  const Pos start = pos;
  int quotes = 0;
  while (true) {
    // This call does not return: past `mLast` the end-of-line check inside it raises before the
    // byte is compared.
    if (pos > mLast) MaybeRaiseUnexpectedCharException(pos, '\'');
    const unsigned char b = static_cast<unsigned char>(At(pos));
    if (b == '\'') {
      ++quotes;
      if (ClosesString(pos, quotes, multi)) {
        const QString text = GetChunk(start, pos - (multi ? 3 : 1));
        ++pos;
        return text;  // line ends are already the native LF
      }
      ++pos;
      continue;
    }
    quotes = 0;
    if (SkipLineEndInString(pos, multi)) continue;
    ++pos;
  }
}

// Tests the one byte that callers point at, the last of a digit run, so 1_ and 1_.5 raise. Doubled
// underscores are caught while the run is scanned.
void TKParser::MaybeRaiseInvalidUnderscoreException(Pos index) {
  if (index >= 0 && index <= mLast && At(index) == '_') RaiseInvalidUnderscoreException();
}

// Stops at the first byte that is no digit in `base` and leaves `pos` on it. With no digits at all
// it returns 0, so the caller must check that `pos` moved.
qint64 TKParser::ParseDigits(Pos& pos, int base) {
  if (At(pos) == '_') RaiseInvalidUnderscoreException();
  quint64 value = 0;
  bool overflow = false;
  while (pos <= mLast) {
    const char c = At(pos);
    if (c == '_') {
      if (pos + 1 <= mLast && At(pos + 1) == '_') RaiseInvalidUnderscoreException();
      ++pos;
      continue;
    }
    const int d = HexValue(c);
    if (d < 0 || d >= base) break;
    // Tests before multiplying, since unsigned arithmetic would wrap unnoticed. In base 16 a value
    // of 2^60 - 1 can still take the digit 15, giving 2^64 - 1, but 2^60 cannot take even a 0.
    if (value > (std::numeric_limits<quint64>::max() - static_cast<quint64>(d)) / static_cast<quint64>(base))
      overflow = true;
    value = value * static_cast<quint64>(base) + static_cast<quint64>(d);
    ++pos;
  }
  // A TOML integer is a signed 64-bit value, in any base.
  if (overflow || value > static_cast<quint64>(std::numeric_limits<qint64>::max()))
    RaiseException(QStringLiteral("Integer out of range on row ") + QString::number(RowNumber));
  return static_cast<qint64>(value);
}

bool TKParser::MaybeParseNumber(Pos& pos, TKValue& value) {
  const Pos start = pos;
  // Base prefixes are recognised only without a sign. Any other zero not followed by a point or
  // exponent is the integer 0, so [01] reads 0 and the array then raises on the 1.
  if (At(start) == '0' && start + 1 <= mLast) {
    const char next = At(start + 1);
    if (next == 'b' || next == 'o' || next == 'x') {
      pos = start + 2;
      const qint64 v = ParseDigits(pos, next == 'b' ? 2 : next == 'o' ? 8 : 16);
      MaybeRaiseInvalidUnderscoreException(pos - 1);
      if (pos == start + 2) RaiseIllegalCharacterException(pos);
      value = TKValue::FromInteger(v);
      return true;
    }
    if (next != '.' && next != 'e' && next != 'E') {
      value = TKValue::FromInteger(0);
      pos = start + 1;
      return true;
    }
  }
  // Scans with its own index, so `pos` is untouched if this turns out not to be a number.
  Pos i = start;
  bool negative = false;
  if (At(i) == '+' || At(i) == '-') {
    negative = At(i) == '-';
    ++i;
  }
  if (i + 2 <= mLast && (qstrncmp(mData + i, "inf", 3) == 0 || qstrncmp(mData + i, "nan", 3) == 0)) {
    double d;
    if (mData[i] == 'i')
      d = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    else
      d = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
    value = TKValue::FromFloat(d);
    pos = i + 3;
    return true;
  }
  if (At(i) == '0') {
    const char next = At(i + 1);
    // A signed number with a leading zero, such as -01, is refused here, and ParseValue ends up
    // raising.
    if (IsDigit(next)) return false;
    if (next != '.' && next != 'e' && next != 'E') {
      value = TKValue::FromInteger(0);
      pos = i + 1;
      return true;
    }
  } else if (!(At(i) >= '1' && At(i) <= '9')) {
    return false;
  }

  auto scanRun = [&](Pos& p) {
    while (p <= mLast) {
      const char c = At(p);
      if (c == '_') {
        if (p + 1 <= mLast && At(p + 1) == '_') RaiseInvalidUnderscoreException();
        ++p;
      } else if (IsDigit(c)) {
        ++p;
      } else {
        break;
      }
    }
  };
  Pos p = i;
  scanRun(p);
  const char stop = At(p);
  // Drops underscores only; sign, point and exponent stay in the text.
  auto digitsOnly = [&](Pos from, Pos to) {
    QByteArray text;
    text.reserve(to - from);
    for (Pos k = from; k < to; ++k)
      if (At(k) != '_') text.append(At(k));
    return text;
  };
  if (stop != '.' && stop != 'e' && stop != 'E') {
    MaybeRaiseInvalidUnderscoreException(p - 1);
    // The sign is converted together with the digits, so -9223372036854775808 fits although its
    // magnitude alone would not.
    const QByteArray text = digitsOnly(start, p);
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    if (!ok) RaiseException(QStringLiteral("Integer out of range on row ") + QString::number(RowNumber));
    value = TKValue::FromInteger(v);
    pos = p;
    return true;
  }
  MaybeRaiseInvalidUnderscoreException(p - 1);
  if (At(p) == '.') {
    ++p;
    // A digit must follow the point, which rules out both 1. and 1._5.
    if (!IsDigit(At(p))) RaiseIllegalCharacterException(p);
    scanRun(p);
    MaybeRaiseInvalidUnderscoreException(p - 1);
  }
  if (At(p) == 'e' || At(p) == 'E') {
    ++p;
    if (At(p) == '+' || At(p) == '-') ++p;
    const char first = At(p);
    if (first == '0' && At(p + 1) == '0') {
      p += 2;
    } else if (first == '0' && At(p + 1) >= '1' && At(p + 1) <= '9') {
      RaiseIllegalCharacterException(p);
    } else if (IsDigit(first)) {
      scanRun(p);
    } else {
      RaiseIllegalCharacterException(p);
    }
    MaybeRaiseInvalidUnderscoreException(p - 1);
  }
  const QByteArray text = digitsOnly(start, p);
  // Not strtod: the application's locale may use another decimal point.
  value = TKValue::FromFloat(text.toDouble());
  pos = p;
  return true;
}

// Consumes the comment's line end as well, so on true `pos` is on the next row or past the data.
bool TKParser::MaybeParseComment(Pos& pos) {
  if (pos > mLast || At(pos) != '#') return false;
  while (pos <= mLast) {
    const unsigned char b = static_cast<unsigned char>(At(pos));
    if (b == '\n') {
      SkipToNextRow(pos);
      return true;
    }
    if (b != '\t' && IsControlInComment(b)) RaiseIllegalCharacterException(pos);
    ++pos;
  }
  return true;
}

// Called where a row should be finished: blanks, a comment and the line end are consumed, and
// anything else raises.
void TKParser::MaybeRaiseIllegalCharacterException(Pos& pos) {
  SkipWhitespace(pos);
  if (pos > mLast) return;
  if (MaybeParseComment(pos)) return;
  if (At(pos) == '\n') {
    SkipToNextRow(pos);
    return;
  }
  RaiseIllegalCharacterException(pos);
}

// Moves `pos` to the next byte that is not blank; a comment counts as the end of the row.
void TKParser::MaybeRaiseUnexpectedEOLException(Pos& pos) {
  SkipWhitespace(pos);
  if (pos > mLast || At(pos) == '\n' || At(pos) == '#')
    RaiseException(QStringLiteral("Unexpected end of line in row ") + QString::number(RowNumber));
}

// The end-of-line check comes first so that the byte is read only inside the data. The expected
// character is not consumed.
void TKParser::MaybeRaiseUnexpectedCharException(Pos& pos, char expected) {
  MaybeRaiseUnexpectedEOLException(pos);
  if (At(pos) != expected) RaiseUnexpectedCharException(pos, expected);
}

}  // namespace TOMLDeck
