/*
 * Checks the character classes and backslash rules that Markdown parsing rests on: which
 * characters can be escaped, when a character counts as escaped, how Unescape edits a string, and
 * which names and characters the HTML tag and email tests accept. Several functions come in one
 * form for characters tied to a line and one for plain text, and the tests hold both to the same
 * answers.
 */
#include "markdown/model/MKEscapes.h"
#include "tests/markdown/MKTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::Testing;

const std::u32string kPunctuation = U"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

TEST(MKEscapes, EscapableAndPunctuationAreTheAsciiPunctuation) {
  EXPECT_EQ(U8(EscapableCharacters()), U8(kPunctuation));
  const TextLine line(1, 0, U"");
  // The sweep runs past the dashes and quotes near U+2010 and the CJK marks near U+3000, none of
  // which may count as punctuation here.
  for (char32_t c = 0; c < 0x3100; ++c) {
    const bool member = kPunctuation.find(c) != std::u32string::npos;
    ASSERT_EQ(IsEscapable(c), member) << unsigned(c);
    ASSERT_EQ(IsPunctuation(MKCharacter(c, &line, 0)), member) << unsigned(c);
  }
  EXPECT_FALSE(IsPunctuation(MKCharacter::CreateLineEnding(&line)));
  EXPECT_TRUE(IsEscapable(std::u32string_view(U"*")));
  EXPECT_FALSE(IsEscapable(std::u32string_view(U"")));
  EXPECT_FALSE(IsEscapable(std::u32string_view(U"**")));
}

// Builds a character array from text; "|" stands for a line ending.
MKCharacterArray Characters(const TextLine& line, std::u32string_view text) {
  MKCharacterArray result;
  for (size_t i = 0; i < text.size(); ++i) {
    result.push_back(text[i] == U'|' ? MKCharacter::CreateLineEnding(&line) : MKCharacter(text[i], &line, qint64(i)));
  }
  return result;
}

// A character is escaped when an odd number of backslashes stands directly before it, whatever the
// character is. A line ending breaks the run: in the case with "|" before "*", the "*" has no
// backslash directly before it.
TEST(MKEscapes, BackslashParity) {
  const TextLine line(1, 0, U"");
  struct Case {
    const char32_t* text;
    qint64 position;
    bool escaped;                 // all three tests
    bool justPastTheEnd = false;  // only IsEscaped answers there
  } cases[] = {
      {U"\\*", 1, true}, {U"\\\\*", 2, false}, {U"\\\\*", 1, true}, {U"\\\\\\*", 3, true},   {U"\\a", 1, true},
      {U"*", 0, false},  {U"\\|*", 2, false},  {U"\\|", 1, true},   {U"a\\", 2, true, true},
  };
  for (const Case& c : cases) {
    const std::u32string_view text(c.text);
    const MKCharacterArray characters = Characters(line, text);
    SCOPED_TRACE(U8(text) + " @" + std::to_string(c.position));
    EXPECT_EQ(IsEscaped(characters, c.position), c.escaped);
    EXPECT_EQ(IsMarkdownEscaped(characters, c.position), c.escaped && !c.justPastTheEnd);
    // The plain-text overload would see "|" as an ordinary character, so cases with a line ending
    // are left out.
    if (text.find(U'|') == std::u32string_view::npos) {
      EXPECT_EQ(IsMarkdownEscaped(text, c.position), c.escaped && !c.justPastTheEnd);
    }
  }
  EXPECT_FALSE(IsEscaped(Characters(line, U"\\*"), -1));
}

// Unescape works in place from left to right and drops a backslash only before ASCII punctuation.
// Three backslashes and "*" become one backslash and "*". References are left undecoded.
TEST(MKEscapes, Unescape) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"plain", "plain"},   {"\\*", "*"},
      {"\\\\", "\\"},       {"\\\\\\*", "\\*"},
      {"\\\\\\\\", "\\\\"}, {"\\a\\1\\ ", "\\a\\1\\ "},
      {"\\\n", "\\\n"},     {"\\\xC3\xA9", "\\\xC3\xA9"},
      {"end\\", "end\\"},   {"", ""},
      {"\\&amp;", "&amp;"},
  };
  for (const Case& c : cases) {
    std::u32string text = U32(c.text);
    Unescape(text);
    EXPECT_EQ(U8(text), c.expected) << c.text;
  }
}

TEST(MKEscapes, HTMLTagNames) {
  EXPECT_EQ(HTMLTagNames().size(), 62u);
  for (const char32_t* name : {U"DIV", U"div", U"dIv", U"H1", U"h6", U"SOURCE", U"menuitem", U"param", U"BlockQuote"}) {
    EXPECT_TRUE(IsHTMLTagName(name)) << U8(name);
  }
  for (const char32_t* name : {U"h7", U"search", U"pre", U"script", U"style", U"textarea", U"", U"divx"}) {
    EXPECT_FALSE(IsHTMLTagName(name)) << U8(name);
  }
  // Two calls must give the same storage, so the names are not built anew each time.
  EXPECT_EQ(HTMLTagNames().data(), HTMLTagNames().data());
}

TEST(MKEscapes, EmailLocalPartCharacters) {
  for (char32_t c : std::u32string_view(U"azAZ09.!#$%&'*+/=?^_`{|}~-")) EXPECT_TRUE(IsEmailPartOneCharacter(c));
  for (char32_t c : std::u32string_view(U"@<> ()[],;:\"\\\xE9"))
    EXPECT_FALSE(IsEmailPartOneCharacter(c)) << unsigned(c);
  // The 56 members match 26 letters, 10 digits and 20 signs, so letters count in one case although
  // the test above accepts both.
  EXPECT_EQ(EmailPartOneCharacters().size(), 56u);
}

}  // namespace
