/*
 * Compares the escaping functions with fixed results, table by table: a text, a style number and
 * the flags go in, and the exact text must come out. Styles 0 to 5 are places in the list of style
 * names, and a few rows pass 7 or 9 to fix what a number outside it does. Further tests feed raw
 * bytes for NULs and malformed UTF-8, run the six styles there and back, and check the guess
 * whether a text is escaped.
 */
#include "tools/escaping/BackslashEscape.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

using namespace BackslashEscape;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(BackslashEscapeTest, StyleNames) {
  // The place in this list is the style number used in the tables below, so a name put in the
  // middle would shift the numbers after it.
  EXPECT_EQ(StyleNames(), (QStringList{"JSON / JavaScript", "C / C++ / Java / C#", "Python", "Regular expression",
                                       "Shell (bash)", "SQL string"}));
}

struct EscapeCase {
  const char* text;
  qint64 style;
  bool nonAscii;
  bool quotes;
  const char* escaped;
};

// For an apostrophe in quotes the shell style closes the string, writes \' and opens it again,
// while SQL doubles the apostrophe with or without quotes. The regex style adds no quotes even
// when asked. Of the numbers outside the list, 9 writes controls as \x1B, like style 1, and 7
// splits an emoji into a surrogate pair, like style 0.
TEST(BackslashEscapeTest, Escape) {
  const EscapeCase cases[] = {
      // An empty text: only the quotes each style adds.
      {"", 0, false, true, "\"\""},
      {"", 1, false, true, "\"\""},
      {"", 2, false, true, "\"\""},
      {"", 3, false, true, ""},
      {"", 4, false, true, "''"},
      {"", 5, false, true, "''"},
      {"it's", 4, false, true, "'it'\\''s'"},
      {"it's", 5, false, true, "'it''s'"},
      {"it's", 3, false, true, "it's"},
      {"it's", 5, false, false, "it''s"},
      // Controls, a backslash and U+2028 in the three shared styles.
      {"\t\\\a\v\x1B\x7F\xE2\x80\xA8", 0, false, false, "\\t\\\\\\u0007\\u000B\\u001B\\u007F\\u2028"},
      {"\t\\\a\v\x1B\x7F\xE2\x80\xA8", 1, false, false, "\\t\\\\\\a\\v\\x1B\\x7F\\u2028"},
      {"\t\\\a\v\x1B\x7F\xE2\x80\xA8", 2, false, false, "\\t\\\\\\a\\v\\x1B\\x7F\\u2028"},
      {"\t\\\a\v\x1B\x7F\xE2\x80\xA8", 9, false, false, "\\t\\\\\\a\\v\\x1B\\x7F\\u2028"},
      {"\"\n\r\b\f/'?\xE2\x80\xA9", 0, false, true, "\"\\\"\\n\\r\\b\\f/'?\\u2029\""},
      {"\xC2\x85", 1, false, false, "\xC2\x85"},
      // Non-ASCII: unchanged, or a Unicode escape in the style's form.
      {"\xC3\xA9\xF0\x9F\x98\x80", 0, false, false, "\xC3\xA9\xF0\x9F\x98\x80"},
      {"\xC3\xA9\xF0\x9F\x98\x80", 0, true, false, "\\u00E9\\uD83D\\uDE00"},
      {"\xC3\xA9\xF0\x9F\x98\x80", 1, true, false, "\\u00E9\\U0001F600"},
      {"\xC3\xA9\xF0\x9F\x98\x80", 2, true, false, "\\u00E9\\U0001F600"},
      {"\xC3\xA9\xF0\x9F\x98\x80", 7, true, false, "\\u00E9\\uD83D\\uDE00"},
      {"\xC3\xA9\xF0\x9F\x98\x80", 3, true, false, "\xC3\xA9\xF0\x9F\x98\x80"},
      {"\xC3\xA9\xF0\x9F\x98\x80", 4, true, false, "\xC3\xA9\xF0\x9F\x98\x80"},
      {"\xC3\xA9\xF0\x9F\x98\x80", 5, true, false, "\xC3\xA9\xF0\x9F\x98\x80"},
      // A C escape never runs into the digit after it: the hex digits that
      // follow are escaped too, in a form a backslash ends.
      {"\x1B"
       "A",
       1, false, false, "\\x1B\\x41"},
      {"\x1B"
       "g",
       1, false, false, "\\x1Bg"},
      {"\x7F"
       "7",
       1, false, false, "\\x7F\\x37"},
      {"\x1F"
       "fe0g1",
       1, false, false, "\\x1F\\x66\\x65\\x30g1"},
      {"\x01\x02", 1, false, false, "\\x01\\x02"},
      {"\x1B"
       "\xC3\xA9"
       "A",
       1, true, false, "\\x1B\\u00E9A"},
      {"\x1B"
       "A",
       2, false, false, "\\x1BA"},
      {"\x1B"
       "A",
       0, false, false, "\\u001BA"},
      {"a.b*c|d e'f\\h\n", 3, false, false, "a\\.b\\*c\\|d e'f\\\\h\\n"},
      {"^$.|?*+()[]{}/\\ -#\t\r", 3, false, false, "\\^\\$\\.\\|\\?\\*\\+\\(\\)\\[\\]\\{\\}\\/\\\\ -#\\t\\r"},
      {"a.b*c|d e'f\\h", 4, false, false, "a.b\\*c\\|d\\ e\\'f\\\\h"},
      {" !\"#$&'()*;<>?[\\]^`{|}~%+=@", 4, false, false,
       "\\ \\!\\\"\\#\\$\\&\\'\\(\\)\\*\\;\\<\\>\\?\\[\\\\\\]\\^\\`\\{\\|\\}\\~%+=@"},
      // Shell without quotes: control characters as ANSI-C segments.
      {"a\nb", 4, false, false, "a$'\\n'b"},
      {"a\t\r\n\x01z\x7F", 4, false, false, "a$'\\t\\r\\n\\x01'z$'\\x7F'"},
      {"a\nb$", 4, false, true, "'a\nb$'"},
      {"a\\b\n\"c\"", 5, false, true, "'a\\b\n\"c\"'"},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(Escape(U(c.text), c.style, c.nonAscii, c.quotes), U(c.escaped))
        << c.text << " style " << c.style << " nonAscii " << c.nonAscii << " quotes " << c.quotes;
  }
}

// NUL before an octal digit: "\0" and the digit as a hex escape, which C,
// C++ and C# all read alike (BackslashEscapeLanguagesTest compiles them).
TEST(BackslashEscapeTest, CNulBeforeADigitIsWrittenInFull) {
  const struct {
    QByteArray text;
    qint64 style;
    QByteArray escaped;
  } cases[] = {
      {QByteArray("\0"
                  "1",
                  2),
       1, "\\0\\x31"},
      {QByteArray("\0"
                  "0",
                  2),
       1, "\\0\\x30"},
      {QByteArray("\0"
                  "7",
                  2),
       1, "\\0\\x37"},
      {QByteArray("\0"
                  "8",
                  2),
       1, "\\08"},
      {QByteArray("\0"
                  "a",
                  2),
       1, "\\0a"},
      {QByteArray("\0"
                  "12x",
                  4),
       1, "\\0\\x31\\x32x"},
      {QByteArray("\0", 1), 1, "\\0"},
      {QByteArray("\0\0"
                  "5",
                  3),
       1, "\\0\\0\\x35"},
      {QByteArray("\0", 1), 0, "\\u0000"},
      {QByteArray("\0"
                  "1",
                  2),
       2, "\\x001"},
  };
  for (const auto& c : cases) {
    // Octal escapes take only the digits 0 to 7, so 8 and a can follow \0 as they are. In
    // \0\x31\x32x the 2 is escaped as well, because \x31 would take it in.
    EXPECT_EQ(Escape(QByteArrayView(c.text), c.style, false, false), c.escaped) << c.escaped.constData();
    EXPECT_EQ(Unescape(QByteArrayView(c.escaped), c.style, false), c.text) << c.escaped.constData();
  }
}

TEST(BackslashEscapeTest, MalformedBytes) {
  const QByteArray bad("a\xFF'b");
  EXPECT_EQ(Escape(QByteArrayView(bad), 0, false, false), QByteArray("a\xEF\xBF\xBD'b"));
  EXPECT_EQ(Escape(QByteArrayView(bad), 0, true, false), QByteArray("a\\uFFFD'b"));
  EXPECT_EQ(Escape(QByteArrayView(bad), 3, false, false), QByteArray("a\xEF\xBF\xBD'b"));
  EXPECT_EQ(Escape(QByteArrayView(bad), 4, false, false), QByteArray("a\xEF\xBF\xBD\\'b"));
  // Where only the apostrophe is replaced, every other byte stays.
  EXPECT_EQ(Escape(QByteArrayView(bad), 4, false, true), QByteArray("'a\xFF'\\''b'"));
  EXPECT_EQ(Escape(QByteArrayView(bad), 5, false, true), QByteArray("'a\xFF''b'"));
}

TEST(BackslashEscapeTest, CurlToCodeLiteral) {
  EXPECT_EQ(Escape(U("line one\nd\xC3\xA9j\xC3\xA0 \"vu\""), 0, false, true),
            U("\"line one\\nd\xC3\xA9j\xC3\xA0 \\\"vu\\\"\""));
}

TEST(BackslashEscapeTest, HexForms) {
  EXPECT_EQ(Hex4(0x7F), "007F");
  EXPECT_EQ(Hex4(0x1F600), "1F600");
  EXPECT_EQ(Hex2(0x1B), "1B");
  EXPECT_EQ(Hex2(0x7), "07");
  EXPECT_EQ(UnicodeEscape(0xE9, false), "\\u00E9");
  EXPECT_EQ(UnicodeEscape(0x1F600, true), "\\U0001F600");
  // 0x1F600 less 0x10000 is 0xF600; its upper bits, 0x3D, added to 0xD800 give D83D, and its low
  // ten bits, 0x200, added to 0xDC00 give DE00.
  EXPECT_EQ(UnicodeEscape(0x1F600, false), "\\uD83D\\uDE00");
  const QList<qint64> points = {'4', '1', 'f', 'F', 'g'};
  EXPECT_EQ(HexValue(points, 0, 2), 0x41);
  EXPECT_EQ(HexValue(points, 2, 2), 0xFF);
  // The result is -1 for a point that is not a hex digit and equally for too few points left, as
  // when eight are asked of five.
  EXPECT_EQ(HexValue(points, 3, 2), -1);
  EXPECT_EQ(HexValue(points, 4, 2), -1);
  EXPECT_EQ(HexValue(points, 0, 8), -1);
}

struct UnescapeCase {
  const char* text;
  qint64 style;
  bool strip;
  const char* unescaped;
};

TEST(BackslashEscapeTest, UnescapeSharedStyles) {
  const UnescapeCase cases[] = {
      {"\\u{1F600}", 0, false, "\xF0\x9F\x98\x80"},
      {"\\u{}", 0, false, "\\u{}"},
      {"\\u{1234567}", 0, false, "\\u{1234567}"},
      {"\\u{12345678}", 0, false, "\\u{12345678}"},
      {"\\u{110000}", 0, false, "\\u{110000}"},
      {"\\u{4g}", 0, false, "\\u{4g}"},
      {"\\uD83D\\uDE00", 0, false, "\xF0\x9F\x98\x80"},
      {"\\uD83D", 0, false, "\xEF\xBF\xBD"},
      {"\\uDE00", 0, false, "\xEF\xBF\xBD"},
      {"\\uD83Dx", 0, false, "\xEF\xBF\xBDx"},
      {"\\uD83D\\u0041", 0, false,
       "\xEF\xBF\xBD"
       "A"},
      {"\\u00e9\\u20AC", 0, false, "\xC3\xA9\xE2\x82\xAC"},
      {"\\u12", 0, false, "\\u12"},
      {"\\x41", 1, false, "A"},
      {"\\x414", 1, false, "A4"},
      {"\\x4", 1, false, "\\x4"},
      {"\\xZZ", 1, false, "\\xZZ"},
      {"\\x\\x41", 1, false, "\\xA"},
      {"\\101", 2, false, "A"},
      {"\\1234", 2, false, "S4"},
      {"\\400", 2, false, "\xC4\x80"},
      {"\\8 \\q \\N{DASH}", 2, false, "\\8 \\q \\N{DASH}"},
      {"\\U0001F600", 0, false, "\xF0\x9F\x98\x80"},
      {"\\U00110000", 0, false, "\\U00110000"},
      {"\\a\\b\\f\\v\\/\\'\\\"\\\\", 0, false, "\a\b\f\v/'\"\\"},
      {"a\\\nb", 0, false, "a\\\nb"},
      {"end\\", 0, false, "end\\"},
      {"\"quoted\\n\"", 0, true, "quoted\n"},
      {"'single'", 0, true, "single"},
      {"\"\"", 0, true, ""},
      {"\"", 0, true, "\""},
      {"\"mixed'", 0, true, "\"mixed'"},
      {"\"kept\"", 0, false, "\"kept\""},
  };
  for (const UnescapeCase& c : cases) {
    // These styles share one way of reading, so the rows run under all four in place of their own
    // number; \x41 and \101 are read in JSON text too.
    for (qint64 style : {0, 1, 2, 9}) {
      EXPECT_EQ(Unescape(U(c.text), style, c.strip), U(c.unescaped)) << c.text << " style " << style;
    }
  }
}

TEST(BackslashEscapeTest, UnescapeOtherStyles) {
  // Regex drops the backslash before punctuation, blanks and line breaks but keeps \d, \W and \1,
  // which have a meaning of their own. SQL only joins doubled apostrophes. Without quote removal
  // the shell style leaves the outer quotes in place and turns '\'' into one apostrophe.
  const UnescapeCase cases[] = {
      {"\\d+\\.\\d+", 3, false, "\\d+.\\d+"},
      {"a\\nb\\\\c\\t\\r", 3, false, "a\nb\\c\t\r"},
      {"a\\\nb", 3, false, "a\nb"},
      {"\\W\\1\\(\\ ", 3, false, "\\W\\1( "},
      {"end\\", 3, false, "end\\"},
      {"'it''s'", 5, true, "it's"},
      {"'it''s'", 5, false, "'it's'"},
      {"\\n ''''", 5, false, "\\n ''"},
      {"a\\\nb", 5, false, "a\\\nb"},
      // Shell, read as the escaping side writes it.
      {"'it'\\''s'", 4, false, "'it's'"},
      {"a\\ b\\\\c\\$d\\'", 4, false, "a b\\c$d'"},
      {"a\\\nb", 4, false, "a\nb"},
      {"end\\", 4, false, "end\\"},
      {"a$'\\n\\t\\x41\\101\\e\\\\\\''z", 4, false, "a\n\tAA\x1B\\'z"},
      {"cost $5 and $'open", 4, false, "cost $5 and $'open"},
      // Shell with quote removal: the text is one shell word.
      {"'it'\\''s'", 4, true, "it's"},
      {"'C:\\temp\\notes.txt'", 4, true, "C:\\temp\\notes.txt"},
      {"\"a \\\"b\\\" \\$c \\d\"", 4, true, "a \"b\" $c \\d"},
      {"\"\"", 4, true, ""},
      {"pre'mid'\"dq\"$'\\n'\\ x", 4, true, "premiddq\n x"},
      // Not one complete shell word, but in one pair of quotes: only the
      // outer pair goes.
      {"'it's'", 4, true, "it's"},
      {"\"say \"hi\"", 4, true, "say \"hi"},
      // Not one complete shell word: unchanged, quotes included.
      {"'unterminated", 4, true, "'unterminated"},
      {"\"", 4, true, "\""},
      {"'", 4, true, "'"},
      {"don't", 4, true, "don't"},
      {"say \"hi", 4, true, "say \"hi"},
      {"'a'b\"c", 4, true, "'a'b\"c"},
      {"\"a\\\"", 4, true, "\"a\\\""},
      {"$'\\x41", 4, true, "$'\\x41"},
  };
  // With quote removal a complete shell word is read piece by piece, plain, quoted or $'...', each
  // by its own rules, and joined. In double quotes the backslash goes before ", $ and \, but \d
  // keeps it. The text "a\" keeps both its quotes because the last one is escaped and closes
  // nothing.
  for (const UnescapeCase& c : cases) {
    EXPECT_EQ(Unescape(U(c.text), c.style, c.strip), U(c.unescaped)) << c.text << " style " << c.style;
  }
}

TEST(BackslashEscapeTest, UnescapeReadsMalformedBytesAsReplacement) {
  // The expected value is given with its length, as a QByteArray made from "\0" alone would be
  // empty.
  EXPECT_EQ(Unescape(QByteArrayView("\\0"), 2, false), QByteArray("\0", 1));
  EXPECT_EQ(Unescape(QByteArrayView("a\xFF\\n"), 0, false), QByteArray("a\xEF\xBF\xBD\n"));
  EXPECT_EQ(Unescape(QByteArrayView("\\u{D800}"), 0, false), QByteArray("\xEF\xBF\xBD"));
}

TEST(BackslashEscapeTest, EscapingThenUnescapingGivesTheTextBack) {
  // The last text already holds escapes; its backslashes have to be escaped as well, or \x41 would
  // come back as A.
  const QString texts[] = {
      U(""),
      U("He said \"hi\" and left.\nTab:\tcaf\xC3\xA9 \xF0\x9F\x91\x8B  C:\\temp\\notes.txt"),
      U("it's $HOME `pwd` !x *?[a] {b} ~ #c; d|e & f > g < h ^ i"),
      U("\x01\x02\x1B"
        "A\x7F"
        "7\x1F"
        "f \r\n\t\a\b\f\v \xE2\x80\xA8\xE2\x80\xA9"),
      U("\\u0041 \\x41 \\n '\\'' $'x'"),
  };
  for (const QString& text : texts) {
    for (qint64 style : {0, 1, 2, 3, 4, 5}) {
      for (bool quotes : {false, true}) {
        // The regex style writes no quotes, so none can be removed.
        if (style == Regex && quotes) continue;
        for (bool nonAscii : {false, true}) {
          EXPECT_EQ(Unescape(Escape(text, style, nonAscii, quotes), style, quotes), text)
              << text.toStdString() << " style " << style << " quotes " << quotes << " nonAscii " << nonAscii;
        }
      }
    }
  }
}

TEST(BackslashEscapeTest, LooksEscaped) {
  struct Case {
    const char* text;
    bool escaped;
  };
  const Case cases[] = {
      {"C:\\Temp", true},
      {"line\\nnext", true},
      {"\\u20AC", true},
      {"\\U00e9", true},
      {"say \\\"hi\\\"", true},
      {"\\x41", true},
      {"\\u03B1", false},
      {"plain text", false},
      {"a\\nb\nc", false},
      {"a\\tb\r", false},
      {"\\q\\w", false},
      {"", false},
      // At the very end, cut short, in capitals, behind another backslash.
      {"ends\\", false},
      {"\\u0", false},
      {"\\u00", true},
      {"\\u2", true},
      {"\\N\\T", true},
      {"\\\\n", true},
      {"\\X", true},
      {"\\R", true},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksEscaped(U(c.text)), c.escaped) << c.text;
}

}  // namespace
