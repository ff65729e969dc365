#include "base/UnicodeUtil.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

using namespace UnicodeUtil;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(UnicodeUtilTest, DecodesWellFormedAndMalformedBytes) {
  struct Case {
    QByteArray bytes;
    QList<qint64> points;
  };
  // Only the low six bits of a following byte are used: C3 28 gives 0xC0 | 0x28 = 0xE8, and C3 41
  // gives 0xC0 | 0x01 = 0xC1. The largest result comes from F4 BF BF BF, which is 0x13FFFF, since
  // F5 and above do not lead. The single NUL is given with its length because a plain C string
  // would end before it.
  const Case cases[] = {
      {"", {}},
      {QByteArray("\x00", 1), {0}},
      {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0x41, 0xE9, 0x20AC, 0x1F600}},
      {"\xEF\xBB\xBF", {0xFEFF}},
      {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
      // A sequence cut off at the end: one U+FFFD per byte.
      {"\x41\xC3", {0x41, 0xFFFD}},
      {"\xE2\x82", {0xFFFD, 0xFFFD}},
      {"\xF0\x9F\x98", {0xFFFD, 0xFFFD, 0xFFFD}},
      // Stray continuation bytes and bytes that never lead.
      {"\x80", {0xFFFD}},
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},
      {"\xF5\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xFF"
       "a",
       {0xFFFD, 0x61}},
      // Following bytes are taken without checking them.
      {"\xC3\x28", {0xE8}},
      {"\xC3\x41", {0xC1}},
      {"\xE2\x82\x41", {0x2081}},
      // Overlong forms, surrogates and values past U+10FFFF decode as values.
      {"\xE0\x80\xAF", {0x2F}},
      {"\xF0\x80\x80\x80", {0}},
      {"\xED\xA0\x80", {0xD800}},
      {"\xF4\x90\x80\x80", {0x110000}},
      {"\xF4\xBF\xBF\xBF", {0x13FFFF}},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePoints(QByteArrayView(c.bytes)), c.points) << c.bytes.toHex().constData();
  // CR and LF stay two separate code points, and the four-byte emoji counts as one.
  EXPECT_EQ(CodePoints(U("a\r\nb\xF0\x9F\x91\x8B")), (QList<qint64>{0x61, 0x0D, 0x0A, 0x62, 0x1F44B}));
}

TEST(UnicodeUtilTest, DescribesEachCodePoint) {
  struct Case {
    qint64 cp;
    const char* category;
    const char* display;
    // Empty where the code point has no name.
    const char* name;
    const char* ucode;
    const char* utf8;
    const char* utf16;
  };
  // ASCII controls are shown by the picture at 0x2400 plus their value, so TAB gives U+2409,
  // except DEL, which gives U+2421. Marks are drawn on a dotted circle, so that they have
  // something to sit on. "Letter" is also the answer for code points that are no letters, such as
  // U+2028, U+FFFD and lone surrogates.
  const Case cases[] = {
      {0x00, "Control", "\u2400", "NUL", "U+0000", "00", "0000"},
      {0x09, "Whitespace", "\u2409", "TAB", "U+0009", "09", "0009"},
      {0x0A, "Whitespace", "\u240A", "LF", "U+000A", "0A", "000A"},
      {0x1F, "Control", "\u241F", "US", "U+001F", "1F", "001F"},
      {0x20, "Whitespace", "\u2423", "SPACE", "U+0020", "20", "0020"},
      {0x24, "Symbol", "$", "", "U+0024", "24", "0024"},
      {0x25, "Punctuation", "%", "", "U+0025", "25", "0025"},
      {0x37, "Digit", "7", "DIGIT SEVEN", "U+0037", "37", "0037"},
      {0x41, "Letter", "A", "LATIN CAPITAL LETTER A", "U+0041", "41", "0041"},
      {0x5A, "Letter", "Z", "LATIN CAPITAL LETTER Z", "U+005A", "5A", "005A"},
      {0x5F, "Punctuation", "_", "", "U+005F", "5F", "005F"},
      {0x60, "Symbol", "`", "", "U+0060", "60", "0060"},
      {0x61, "Letter", "a", "LATIN SMALL LETTER A", "U+0061", "61", "0061"},
      {0x7F, "Control", "\u2421", "DEL", "U+007F", "7F", "007F"},
      {0x85, "Control", "\u25AF", "NEXT LINE", "U+0085", "C2 85", "0085"},
      {0xA0, "Whitespace", "\u00B7", "NO-BREAK SPACE", "U+00A0", "C2 A0", "00A0"},
      {0xA7, "Punctuation", "\u00A7", "", "U+00A7", "C2 A7", "00A7"},
      {0xAD, "Invisible", "\u25AF", "SOFT HYPHEN", "U+00AD", "C2 AD", "00AD"},
      {0xE9, "Letter", "\u00E9", "", "U+00E9", "C3 A9", "00E9"},
      {0x0301, "Mark", "\u25CC\u0301", "", "U+0301", "CC 81", "0301"},
      // In the range of combining marks, yet invisible.
      {0x034F, "Invisible", "\u25AF", "", "U+034F", "CD 8F", "034F"},
      {0x0663, "Digit", "\u0663", "", "U+0663", "D9 A3", "0663"},
      {0x2003, "Whitespace", "\u00B7", "EM SPACE", "U+2003", "E2 80 83", "2003"},
      {0x200B, "Invisible", "\u25AF", "ZERO WIDTH SPACE", "U+200B", "E2 80 8B", "200B"},
      {0x2014, "Punctuation", "\u2014", "EM DASH", "U+2014", "E2 80 94", "2014"},
      {0x2028, "Letter", "\u2028", "LINE SEPARATOR", "U+2028", "E2 80 A8", "2028"},
      {0x20AC, "Symbol", "\u20AC", "EURO SIGN", "U+20AC", "E2 82 AC", "20AC"},
      {0xFE0F, "Mark", "\u25CC\uFE0F", "VARIATION SELECTOR-16 (emoji style)", "U+FE0F", "EF B8 8F", "FE0F"},
      {0xFEFF, "Invisible", "\u25AF", "BYTE ORDER MARK / ZERO WIDTH NO-BREAK SPACE", "U+FEFF", "EF BB BF", "FEFF"},
      {0xFF15, "Digit", "\uFF15", "", "U+FF15", "EF BC 95", "FF15"},
      {0xFFFD, "Letter", "\uFFFD", "REPLACEMENT CHARACTER", "U+FFFD", "EF BF BD", "FFFD"},
      {0x1F600, "Symbol", "\U0001F600", "", "U+1F600", "F0 9F 98 80", "D83D DE00"},
      {0xE0001, "Invisible", "\u25AF", "", "U+E0001", "F3 A0 80 81", "DB40 DC01"},
      {0x10FFFF, "Letter", "\xF4\x8F\xBF\xBF", "", "U+10FFFF", "F4 8F BF BF", "DBFF DFFF"},
      // Values only malformed input yields: shown as U+FFFD, encoded back.
      {0xD800, "Letter", "\uFFFD", "", "U+D800", "ED A0 80", "D800"},
      {0x110000, "Letter", "\uFFFD", "", "U+110000", "F4 90 80 80", "DC00 DC00"},
      {0x13FFFF, "Letter", "\uFFFD", "", "U+13FFFF", "F4 BF BF BF", "DCBF DFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ucode);
    EXPECT_EQ(Category(c.cp), U(c.category));
    EXPECT_EQ(DisplayChar(c.cp), U(c.display));
    EXPECT_EQ(Name(c.cp), U(c.name));
    EXPECT_EQ(UCode(c.cp), U(c.ucode));
    EXPECT_EQ(UTF8Hex(c.cp), U(c.utf8));
    // Above 0xFFFF the surrogate arithmetic is applied without a range check. U+1F600 less 0x10000
    // is 0xF600, whose upper part 0x3D and lower part 0x200 give D83D DE00. For 0x110000 the upper
    // part is 0x400, which carries the first unit to DC00.
    EXPECT_EQ(UTF16Hex(c.cp), U(c.utf16));
  }
}

TEST(UnicodeUtilTest, InvisibleIsExactlyTheListedRanges) {
  const QList<QPair<qint64, qint64>> ranges = {{0x00AD, 0x00AD},  {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},
                                               {0x17B4, 0x17B5},  {0x180B, 0x180E}, {0x200B, 0x200F}, {0x202A, 0x202E},
                                               {0x2060, 0x206F},  {0x3164, 0x3164}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
                                               {0xE0000, 0xE007F}};
  // The ranges do not overlap, so their sizes add up to the number of listed code points. Each
  // invisible one must be listed and the totals must match; together this proves that the two sets
  // are equal. A new range in the code needs a new entry here.
  qint64 expected = 0;
  for (const auto& range : ranges) expected += range.second - range.first + 1;
  qint64 invisible = 0;
  // Runs past U+10FFFF to the largest value that CodePoints can yield.
  for (qint64 cp = 0; cp <= 0x13FFFF; ++cp) {
    if (!IsInvisible(cp)) continue;
    ++invisible;
    bool listed = false;
    for (const auto& range : ranges) listed = listed || (cp >= range.first && cp <= range.second);
    EXPECT_TRUE(listed) << cp;
  }
  EXPECT_EQ(invisible, expected);
  // Near misses: 0x180F and 0x2070 come right after a listed range, and 0x2028 and 0x2029 lie in
  // the gap between two. The whitespace and the variation selectors here belong to other
  // categories.
  for (qint64 cp : {0x09, 0x0A, 0x20, 0xA0, 0x2028, 0x2029, 0xFE00, 0xFE0F, 0x180F, 0x2070}) {
    EXPECT_FALSE(IsInvisible(cp)) << cp;
  }
}

TEST(UnicodeUtilTest, NamesCoverTheFixedAndBuiltSetsOnly) {
  qint64 named = 0;
  for (qint64 cp = 0; cp <= 0x10FFFF; ++cp) {
    if (!Name(cp).isEmpty()) ++named;
  }
  // The total catches a name gained or lost anywhere in the range, which the samples below would
  // miss. It has to change along with the set of names.
  EXPECT_EQ(named, 139);
  EXPECT_EQ(Name(0x2000), QStringLiteral("EN QUAD"));
  EXPECT_EQ(Name(0x200A), QStringLiteral("HAIR SPACE"));
  EXPECT_EQ(Name(0x30), QStringLiteral("DIGIT ZERO"));
  EXPECT_EQ(Name(0x7A), QStringLiteral("LATIN SMALL LETTER Z"));
}

TEST(UnicodeUtilTest, HexFormsPadToFourDigitsOnly) {
  EXPECT_EQ(Pad4(0), QStringLiteral("0000"));
  EXPECT_EQ(Pad4(65), QStringLiteral("0041"));
  EXPECT_EQ(Pad4(65279), QStringLiteral("FEFF"));
  // Four digits are a minimum width: 128512 is 0x1F600, and its five digits come out uncut.
  EXPECT_EQ(Pad4(128512), QStringLiteral("1F600"));
}

TEST(UnicodeUtilTest, AppendUtf8WritesReplacementForValuesNoTextHolds) {
  QByteArray out;
  // Each call adds to the same array, so the expected bytes are the six results in a row. The last
  // two differ from UTF8Hex, which shows 0xD800 as ED A0 80, while here it becomes EF BF BD, the
  // encoding of U+FFFD, and the output stays valid UTF-8.
  for (qint64 cp : {0x41, 0xE9, 0x20AC, 0x1F600, 0xD800, 0x110000}) AppendUtf8(out, cp);
  EXPECT_EQ(out, QByteArray("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD"));
}

}  // namespace
