#include "base/UnicodeUtil.h"

#include <array>

namespace UnicodeUtil {

namespace {

constexpr qint64 kReplacement = 0xFFFD;

bool In(qint64 cp, qint64 first, qint64 last) { return cp >= first && cp <= last; }

// Indexed by the code point itself, so the order is fixed: entry 9 is "TAB" and entry 27 is "ESC".
const std::array<const char*, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS", "GS", "RS", "US"};

const std::array<const char*, 10> kDigitNames = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                                 "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};

// Indexed by the distance from U+2000, so U+2009 takes entry 9, "THIN SPACE".
const std::array<const char*, 11> kSpaceNames = {
    "EN QUAD",          "EM QUAD",      "EN SPACE",          "EM SPACE",   "THREE-PER-EM SPACE", "FOUR-PER-EM SPACE",
    "SIX-PER-EM SPACE", "FIGURE SPACE", "PUNCTUATION SPACE", "THIN SPACE", "HAIR SPACE"};

struct NamedPoint {
  qint64 codePoint;
  const char* name;
};

// Searched from the start by value, so entries may stand in any order; on a duplicate the first
// would win.
const NamedPoint kSingleNames[] = {
    {0x0085, "NEXT LINE"},
    {0x00A0, "NO-BREAK SPACE"},
    {0x00AD, "SOFT HYPHEN"},
    {0x1680, "OGHAM SPACE MARK"},
    {0x200B, "ZERO WIDTH SPACE"},
    {0x200C, "ZERO WIDTH NON-JOINER"},
    {0x200D, "ZERO WIDTH JOINER"},
    {0x200E, "LEFT-TO-RIGHT MARK"},
    {0x200F, "RIGHT-TO-LEFT MARK"},
    {0x2013, "EN DASH"},
    {0x2014, "EM DASH"},
    {0x2018, "LEFT SINGLE QUOTATION MARK"},
    {0x2019, "RIGHT SINGLE QUOTATION MARK"},
    {0x201C, "LEFT DOUBLE QUOTATION MARK"},
    {0x201D, "RIGHT DOUBLE QUOTATION MARK"},
    {0x2026, "HORIZONTAL ELLIPSIS"},
    {0x2028, "LINE SEPARATOR"},
    {0x2029, "PARAGRAPH SEPARATOR"},
    {0x202A, "LEFT-TO-RIGHT EMBEDDING"},
    {0x202B, "RIGHT-TO-LEFT EMBEDDING"},
    {0x202C, "POP DIRECTIONAL FORMATTING"},
    {0x202D, "LEFT-TO-RIGHT OVERRIDE"},
    {0x202E, "RIGHT-TO-LEFT OVERRIDE"},
    {0x202F, "NARROW NO-BREAK SPACE"},
    {0x205F, "MEDIUM MATHEMATICAL SPACE"},
    {0x2060, "WORD JOINER"},
    {0x20AC, "EURO SIGN"},
    {0x3000, "IDEOGRAPHIC SPACE"},
    {0xFE0E, "VARIATION SELECTOR-15 (text style)"},
    {0xFE0F, "VARIATION SELECTOR-16 (emoji style)"},
    {0xFEFF, "BYTE ORDER MARK / ZERO WIDTH NO-BREAK SPACE"},
    {0xFFFD, "REPLACEMENT CHARACTER"},
};

// U+200B is left out although it follows the spaces at U+2000 to U+200A: it has no width, and
// IsInvisible claims it.
bool IsListedSpace(qint64 cp) {
  return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || In(cp, 0x2000, 0x200A) || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

// The ASCII signs missing from this set, such as "$", "+", "<" and "~", fall through to Symbol in
// CategoryOf.
bool IsAsciiPunctuation(qint64 cp) {
  static constexpr char kSet[] = "!\"#%&'()*,-./:;?@[\\]_{}";
  for (const char* p = kSet; *p != '\0'; ++p) {
    if (cp == static_cast<unsigned char>(*p)) return true;
  }
  return false;
}

QString FromCodePoint(qint64 cp) {
  if (cp < 0 || cp > 0x10FFFF || In(cp, 0xD800, 0xDFFF)) return QString(QChar(static_cast<char16_t>(kReplacement)));
  const char32_t c = static_cast<char32_t>(cp);
  return QString::fromUcs4(&c, 1);
}

QString HexDigits(qint64 value) { return QString::number(value, 16).toUpper(); }

QString Hex2(qint64 byte) { return HexDigits(byte).rightJustified(2, QLatin1Char('0')); }

}  // namespace

// The caller must pass `i` inside the data, since the first byte is read unchecked. Each path
// moves `i` by at least one, which is what ends the loop in CodePoints.
qint64 NextCodePoint(QByteArrayView utf8, qsizetype& i) {
  const qsizetype n = utf8.size();
  auto byte = [&](qsizetype k) { return static_cast<qint64>(static_cast<unsigned char>(utf8[k])); };
  const qint64 b = byte(i);
  if (b < 0x80) {
    i += 1;
    return b;
  }
  // C0 and C1 are not accepted as lead bytes: with two bytes they could only spell values below
  // 0x80, which have a one-byte form.
  if (b >= 0xC2 && b <= 0xDF && i + 1 < n) {
    const qint64 cp = (b & 0x1F) * 64 + (byte(i + 1) & 0x3F);
    i += 2;
    return cp;
  }
  // The masks strip the marker bits and leave the payload: E2 82 AC gives 2 * 4096 + 2 * 64 + 44 =
  // 8364, which is U+20AC.
  if (b >= 0xE0 && b <= 0xEF && i + 2 < n) {
    const qint64 cp = (b & 0x0F) * 4096 + (byte(i + 1) & 0x3F) * 64 + (byte(i + 2) & 0x3F);
    i += 3;
    return cp;
  }
  if (b >= 0xF0 && b <= 0xF4 && i + 3 < n) {
    const qint64 cp =
        (b & 0x07) * 262144 + (byte(i + 1) & 0x3F) * 4096 + (byte(i + 2) & 0x3F) * 64 + (byte(i + 3) & 0x3F);
    i += 4;
    return cp;
  }
  // Only the lead byte is consumed, so E2 82 at the end of the data yields two replacements, one
  // for each byte.
  i += 1;
  return kReplacement;
}

QList<qint64> CodePoints(QByteArrayView utf8) {
  QList<qint64> out;
  // Every code point uses up at least one byte, so the byte count is an upper bound and the list
  // never has to grow.
  out.reserve(utf8.size());
  qsizetype i = 0;
  while (i < utf8.size()) out.append(NextCodePoint(utf8, i));
  return out;
}

QList<qint64> CodePoints(const QString& text) { return CodePoints(QByteArrayView(text.toUtf8())); }

bool IsInvisible(qint64 cp) {
  return cp == 0x00AD || cp == 0x034F || cp == 0x061C || cp == 0x115F || cp == 0x1160 || cp == 0x17B4 || cp == 0x17B5 ||
         In(cp, 0x180B, 0x180E) || In(cp, 0x200B, 0x200F) || In(cp, 0x202A, 0x202E) || In(cp, 0x2060, 0x206F) ||
         cp == 0x3164 || cp == 0xFEFF || In(cp, 0xFFF9, 0xFFFB) || In(cp, 0xE0000, 0xE007F);
}

// The first match wins, so the order of the tests matters. Controls come first, so U+0085 is
// Control; tab to carry return are Whitespace despite lying in the control range.
CategoryKind CategoryOf(qint64 cp) {
  if (cp < 32 || In(cp, 127, 159)) return In(cp, 9, 13) ? CategoryKind::Whitespace : CategoryKind::Control;
  if (IsListedSpace(cp)) return CategoryKind::Whitespace;
  if (IsInvisible(cp)) return CategoryKind::Invisible;
  if (In(cp, 0x30, 0x39)) return CategoryKind::Digit;
  if (cp >= 128) {
    if (In(cp, 0x0660, 0x0669) || In(cp, 0xFF10, 0xFF19)) return CategoryKind::Digit;
    // Variation selectors are not in IsInvisible, so U+FE0F gets this far and counts as a Mark.
    if (In(cp, 0x0300, 0x036F) || In(cp, 0x20D0, 0x20FF) || In(cp, 0xFE00, 0xFE0F)) return CategoryKind::Mark;
    if (cp == 0xA1 || cp == 0xA7 || cp == 0xAB || cp == 0xB6 || cp == 0xB7 || cp == 0xBB || cp == 0xBF ||
        In(cp, 0x2010, 0x2027) || In(cp, 0x2030, 0x205E) || In(cp, 0x3001, 0x3003) || In(cp, 0x3008, 0x3011)) {
      return CategoryKind::Punctuation;
    }
    if (In(cp, 0xA2, 0xA9) || cp == 0xAC || In(cp, 0xAE, 0xB1) || cp == 0xB4 || cp == 0xD7 || cp == 0xF7 ||
        In(cp, 0x20A0, 0x20CF) || In(cp, 0x2100, 0x2BFF) || In(cp, 0x1F000, 0x1FAFF)) {
      return CategoryKind::Symbol;
    }
    return CategoryKind::Letter;
  }
  if (In(cp, 'A', 'Z') || In(cp, 'a', 'z')) return CategoryKind::Letter;
  if (IsAsciiPunctuation(cp)) return CategoryKind::Punctuation;
  return CategoryKind::Symbol;
}

QString CategoryName(CategoryKind kind) {
  switch (kind) {
    case CategoryKind::Control:
      return QStringLiteral("Control");
    case CategoryKind::Whitespace:
      return QStringLiteral("Whitespace");
    case CategoryKind::Invisible:
      return QStringLiteral("Invisible");
    case CategoryKind::Digit:
      return QStringLiteral("Digit");
    case CategoryKind::Mark:
      return QStringLiteral("Mark");
    case CategoryKind::Punctuation:
      return QStringLiteral("Punctuation");
    case CategoryKind::Symbol:
      return QStringLiteral("Symbol");
    // Letter leaves the switch for the shared return at the end, which also gives a value outside
    // the enum a result.
    case CategoryKind::Letter:
      break;
  }
  return QStringLiteral("Letter");
}

QString Category(qint64 cp) { return CategoryName(CategoryOf(cp)); }

QString Name(qint64 cp) {
  if (In(cp, 0, 31)) return QLatin1String(kControlNames[static_cast<size_t>(cp)]);
  if (cp == 0x20) return QStringLiteral("SPACE");
  if (cp == 0x7F) return QStringLiteral("DEL");
  if (In(cp, 'A', 'Z')) return QStringLiteral("LATIN CAPITAL LETTER ") + QChar(static_cast<char16_t>(cp));
  // Subtracting 32 gives the capital: "a" is 97, so 65 makes "LATIN SMALL LETTER A".
  if (In(cp, 'a', 'z')) return QStringLiteral("LATIN SMALL LETTER ") + QChar(static_cast<char16_t>(cp - 32));
  if (In(cp, '0', '9')) return QStringLiteral("DIGIT ") + QLatin1String(kDigitNames[static_cast<size_t>(cp - '0')]);
  if (In(cp, 0x2000, 0x200A)) return QLatin1String(kSpaceNames[static_cast<size_t>(cp - 0x2000)]);
  for (const NamedPoint& named : kSingleNames) {
    if (named.codePoint == cp) return QLatin1String(named.name);
  }
  return QString();
}

QString DisplayChar(qint64 cp) {
  // Must come before the category switch: tab is Whitespace there and would show as a middle dot
  // instead of its own picture, U+2409.
  if (In(cp, 0, 31)) return QString(QChar(static_cast<char16_t>(0x2400 + cp)));
  if (cp == 32) return QString(QChar(0x2423));
  // The picture for DEL directly follows the one for space and is not at 0x2400 + 127, so it needs
  // its own case.
  if (cp == 127) return QString(QChar(0x2421));
  switch (CategoryOf(cp)) {
    case CategoryKind::Control:
    case CategoryKind::Invisible:
      return QString(QChar(0x25AF));
    case CategoryKind::Whitespace:
      return QString(QChar(0x00B7));
    case CategoryKind::Mark:
      return QString(QChar(0x25CC)) + FromCodePoint(cp);
    // Surrogates and values above U+10FFFF are categorised as Letter, so they land here and
    // FromCodePoint shows them as U+FFFD.
    default:
      return FromCodePoint(cp);
  }
}

// Padding only lengthens: 0xA9 becomes "00A9", while 0x1F600 keeps its five digits.
QString Pad4(qint64 value) { return HexDigits(value).rightJustified(4, QLatin1Char('0')); }

QString UCode(qint64 cp) { return QStringLiteral("U+") + Pad4(cp); }

// Unlike AppendUtf8, it replaces nothing. Division and remainder by 64 split off six bits at a
// time: 0x13FFFF, the largest value the decoder yields, gives "F4 BF BF BF".
QString UTF8Hex(qint64 cp) {
  QStringList bytes;
  if (cp < 0x80) {
    bytes << Hex2(cp);
  } else if (cp < 0x800) {
    bytes << Hex2(0xC0 + cp / 64) << Hex2(0x80 + cp % 64);
  } else if (cp < 0x10000) {
    bytes << Hex2(0xE0 + cp / 4096) << Hex2(0x80 + (cp / 64) % 64) << Hex2(0x80 + cp % 64);
  } else {
    bytes << Hex2(0xF0 + cp / 262144) << Hex2(0x80 + (cp / 4096) % 64) << Hex2(0x80 + (cp / 64) % 64)
          << Hex2(0x80 + cp % 64);
  }
  return bytes.join(QLatin1Char(' '));
}

QString UTF16Hex(qint64 cp) {
  if (cp < 0x10000) return Pad4(cp);
  // For U+1F600, v is 0xF600 = 62976; 62976 / 1024 = 61 gives D83D and the remainder 512 gives
  // DE00.
  const qint64 v = cp - 0x10000;
  return Pad4(0xD800 + v / 1024) + QLatin1Char(' ') + Pad4(0xDC00 + v % 1024);
}

void AppendUtf8(QByteArray& out, qint64 cp) {
  // Replaced before the length is chosen, so the substitute takes the three-byte branch and is
  // written as EF BF BD.
  if (cp < 0 || cp > 0x10FFFF || In(cp, 0xD800, 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.append(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.append(static_cast<char>(0xC0 | (cp >> 6)));
    out.append(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.append(static_cast<char>(0xE0 | (cp >> 12)));
    out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.append(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.append(static_cast<char>(0xF0 | (cp >> 18)));
    out.append(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.append(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace UnicodeUtil
