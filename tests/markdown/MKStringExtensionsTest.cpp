/*
 * Checks the small text helpers that work on code points: character classes, exact comparison,
 * substrings, and the two views of whitespace. Expected results sit in tables or single
 * assertions, and UTF-8 literals pass through U32 first, so an accented letter or an emoji counts
 * as one character. Much of the weight is on the edges: empty text, the missing character,
 * positions past the end and no-break spaces.
 */
#include "markdown/model/MKException.h"
#include "markdown/model/MKWhitespace.h"
#include "markdown/model/StringExtensions.h"
#include "tests/markdown/MKTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::Testing;
namespace SE = DuvavozeZiz::StringExtensions;

TEST(MKStringExtensions, OneCharacterClasses) {
  // The string forms accept exactly one character, so "ab" and "12" fail each class although their
  // characters would pass alone. The upperCharacter column is wider than upperLetter: digits,
  // punctuation and the space belong to it, lowercase letters do not.
  struct Case {
    const char* text;
    bool letter, letterOrDigit, hyphenToo, hex, digit, upperCharacter, upperLetter;
  } cases[] = {
      {"a", true, true, true, true, false, false, false},
      {"Z", true, true, true, false, false, true, true},
      {"f", true, true, true, true, false, false, false},
      {"F", true, true, true, true, false, true, true},
      {"g", true, true, true, false, false, false, false},
      {"7", false, true, true, true, true, true, false},
      {"-", false, false, true, false, false, true, false},
      {"_", false, false, false, false, false, true, false},
      {">", false, false, false, false, false, true, false},
      {" ", false, false, false, false, false, true, false},
      {"", false, false, false, false, false, false, false},
      {"ab", false, false, false, false, false, false, false},
      {"12", false, false, false, false, false, false, false},
      {"AB", false, false, false, false, false, false, false},
      {"\xC3\xA9", false, false, false, false, false, false, false},  // é
  };
  for (const Case& c : cases) {
    const std::u32string text = U32(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SE::IsASCIILetter(text), c.letter);
    EXPECT_EQ(SE::IsASCIILetterOrDigit(text), c.letterOrDigit);
    EXPECT_EQ(SE::IsASCIILetterOrDigitOrHyphen(text), c.hyphenToo);
    EXPECT_EQ(SE::IsHexDigit(text), c.hex);
    EXPECT_EQ(SE::IsDigit(text), c.digit);
    EXPECT_EQ(SE::IsUppercaseASCIICharacter(text), c.upperCharacter);
    EXPECT_EQ(SE::IsUppercaseASCIILetter(text), c.upperLetter);
    // The single-character overload can be compared only here: for "ab" it would see just the "a"
    // and answer true where the table says false.
    if (text.size() == 1) {
      EXPECT_EQ(SE::IsASCIILetter(text[0]), c.letter);
    }
  }
  // The missing character belongs to no class.
  EXPECT_FALSE(SE::IsUppercaseASCIICharacter(kNoCharacter));
  EXPECT_FALSE(SE::IsASCII(kNoCharacter));
}

TEST(MKStringExtensions, IsASCIIJudgesTheFirstCharacter) {
  EXPECT_TRUE(SE::IsASCII(U32("a\xC3\xA9\xC3\xA9")));
  // The literal is split because "a" is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_FALSE(
      SE::IsASCII(U32("\xC3\xA9"
                      "a")));
  EXPECT_FALSE(SE::IsASCII(U""));
}

TEST(MKStringExtensions, IsExactlyComparesCaseSensitively) {
  EXPECT_TRUE(SE::IsExactly(U"[CDATA[", {U"x", U"[CDATA["}));
  EXPECT_FALSE(SE::IsExactly(U"[cdata[", {U"[CDATA["}));
  // An empty list of candidates matches nothing.
  EXPECT_FALSE(SE::IsExactly(U"[CDATA[", {}));
}

TEST(MKStringExtensions, MiddleCharacters) {
  EXPECT_EQ(U8(SE::MiddleCharacters(U"abc", 1)), "bc");
  EXPECT_EQ(U8(SE::MiddleCharacters(U"abc", 3)), "");
  // Without a length, a start past the end gives empty text instead of an exception.
  EXPECT_EQ(U8(SE::MiddleCharacters(U"abc", 5)), "");
  EXPECT_EQ(U8(SE::MiddleCharacters(U"abc", 1, 2)), "bc");
  EXPECT_EQ(U8(SE::MiddleCharacters(U"abc", 1, 0)), "");
  EXPECT_EQ(U8(SE::MiddleCharacters(U32("\xF0\x9F\x98\x80xy"), 1, 1)), "x");
  // With a length, the stretch must fit: 1 + 2 reaches the end of "abc" and is accepted, 2 + 2
  // passes it and throws.
  EXPECT_THROW(SE::MiddleCharacters(U"abc", 2, 2), MKException);
  EXPECT_THROW(SE::MiddleCharacters(U"abc", -1), MKException);
  EXPECT_THROW(SE::MiddleCharacters(U"abc", -1, 2), MKException);
}

TEST(MKWhitespace, CharacterAndStringForms) {
  const TextLine line(1, 0, U32(" \t\xC2\xA0x"));
  const MKCharacterArray characters = MKCharacters(line.Value(), &line, 0);
  const MKCharacter ending = MKCharacter::CreateLineEnding(&line);
  // The no-break space at index 2 counts as whitespace in this form, while the bare code point
  // form below refuses it.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsMarkdownWhitespace(characters[size_t(i)], false)) << i;
  EXPECT_FALSE(IsMarkdownWhitespace(characters[3], true));
  // The flag decides only whether a line ending counts; "x" is refused even with it set.
  EXPECT_FALSE(IsMarkdownWhitespace(ending, false));
  EXPECT_TRUE(IsMarkdownWhitespace(ending, true));

  EXPECT_TRUE(IsMarkdownWhitespace(U' '));
  EXPECT_TRUE(IsMarkdownWhitespace(U'\t'));
  EXPECT_TRUE(IsMarkdownWhitespace(kNoCharacter));  // the end of a line
  EXPECT_FALSE(IsMarkdownWhitespace(U'\xA0'));
  EXPECT_FALSE(IsMarkdownWhitespace(U'\n'));
}

// Runs of spaces, tabs and newlines become one space and vanish at both ends, so text made only of
// them becomes empty. A carriage return and a no-break space are kept as they are.
TEST(MKWhitespace, CollapseInternalWhitespace) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a  b", "a b"},
      {"a\t\n b", "a b"},
      {"ab", "ab"},
      {"a\rb", "a\rb"},
      {"a\xC2\xA0"
       "b",
       "a\xC2\xA0"
       "b"},
      {"  a b \n", "a b"},
      {" \t", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(CollapseInternalWhitespace(U32(c.text))), c.expected) << c.text;
}

}  // namespace
