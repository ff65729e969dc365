/*
 * Pins down how text and its places in the source are kept. A TextLine holds code points with a
 * line number and a start, either owning its text or borrowing it, and an MKCharacter works out
 * its absolute position and line number from the line it points to. That is why a character
 * without a line raises, and why lines must outlive their characters. ToString goes the other way
 * and turns characters back into text.
 */
#include "markdown/model/MKCharacter.h"
#include "markdown/model/MKException.h"
#include "markdown/model/StringExtensions.h"
#include "tests/markdown/MKTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::Testing;

// Finish is the start plus the length, so an empty line at 10 also finishes at 10. Only spaces and
// tabs make a line blank: a no-break space, a form feed or a vertical tab does not.
TEST(MKTextLine, LengthsAndBlankness) {
  const TextLine empty(4, 10, U"");
  EXPECT_EQ(empty.Length(), 0);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(empty.IsBlank());
  EXPECT_EQ(empty.Finish(), 10);

  const TextLine defaults;
  EXPECT_EQ(defaults.Number, 1);
  EXPECT_EQ(defaults.Start, 0);
  EXPECT_TRUE(defaults.Characters().empty());
  EXPECT_TRUE(defaults.IsBlank());

  struct Case {
    const char* text;
    bool blank;
  } cases[] = {{"  \t ", true}, {"\xC2\xA0", false}, {" a", false}, {"\f", false}, {"\v", false}};
  for (const Case& c : cases) EXPECT_EQ(TextLine(1, 0, U32(c.text)).IsBlank(), c.blank) << c.text;
}

TEST(MKTextLine, CountsCodePointsAndAnswersPastTheEnd) {
  // The literal is split before the b because a hex escape takes in every hex digit after it, and
  // b is one.
  const TextLine line(1, 0,
                      U32("a\xF0\x9F\x98\x80"
                          "b"));  // an emoji between two letters
  EXPECT_EQ(line.Length(), 3);
  EXPECT_EQ(line.At(1), U'\U0001F600');
  EXPECT_EQ(line.At(3), kNoCharacter);
  EXPECT_EQ(line.At(-1), kNoCharacter);
}

// Finish lies one past the last character and the line ending takes one more place, so each start
// is the previous finish plus one: 0 to 1, 2 to 2, 3 to 5.
TEST(MKTextLine, ParserPlacementOfLines) {
  Source source;  // "a", "", "bc"
  source.Add("a");
  source.Add("");
  source.Add("bc");
  const qint64 numbers[] = {1, 2, 3}, starts[] = {0, 2, 3}, finishes[] = {1, 2, 5};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(source[i].Number, numbers[i]);
    EXPECT_EQ(source[i].Start, starts[i]);
    EXPECT_EQ(source[i].Finish(), finishes[i]);
  }
}

// A line made from a text owns a copy; a borrowing line, and every copy of
// it, reads the text it was given.
TEST(MKTextLine, OwnedAndBorrowedText) {
  std::u32string text = U"abc";
  TextLine owned(1, 0, text);
  text[0] = U'x';
  EXPECT_EQ(owned.Value(), U"abc");

  // The text now reads xbc, so the borrowed line is bc and finishes at 4 + 2 = 6. The text must
  // outlive it.
  const TextLine borrowed = TextLine::Borrowing(2, 4, std::u32string_view(text).substr(1));
  EXPECT_EQ(borrowed.Characters().CodePoints(), text.data() + 1);
  EXPECT_EQ(borrowed.Number, 2);
  EXPECT_EQ(borrowed.Finish(), 6);

  // Copying an owning line copies its text too, so changing the original afterwards leaves the
  // copy as it was.
  TextLine copy = owned;
  owned.SetValue(U"  ");
  EXPECT_EQ(copy.Value(), U"abc");
  EXPECT_FALSE(copy.IsBlank());
  EXPECT_TRUE(owned.IsBlank());
  // Assignment turns an owning line into a borrowing one: both now read from the same address.
  copy = borrowed;
  EXPECT_EQ(copy.Characters().CodePoints(), borrowed.Characters().CodePoints());
  TextLine moved = std::move(copy);
  EXPECT_EQ(moved.Value(), U"bc");

  // A new value taken from the line's own text is copied before the old goes.
  moved = owned;
  moved.SetValue(moved.Characters().substr(1));
  EXPECT_EQ(moved.Value(), U" ");
}

// A line keeps its number and start in 32 bits: a place beyond them is
// refused, never cut short.
TEST(MKTextLine, PlacesBeyondThirtyTwoBitsAreRefused) {
  const qint64 largest = 2147483647;
  const TextLine last(largest, largest, U"a");
  EXPECT_EQ(last.Number, largest);
  // Finish is worked out in 64 bits, so it may pass the limit that holds for Start.
  EXPECT_EQ(last.Finish(), largest + 1);
  EXPECT_THROW(TextLine(largest + 1, 0, U"a"), MKException);
  EXPECT_THROW(TextLine(1, largest + 1, U"a"), MKException);
  // The lowest 32-bit value is -largest - 1, so this start is one below it.
  EXPECT_THROW(TextLine::Borrowing(1, -largest - 2, std::u32string_view(U"a")), MKException);
  const char16_t units[] = u"ab";
  EXPECT_THROW(TextLine::Borrowing(1, largest + 1, units, 2), MKException);
}

TEST(MKCharacter, PositionsAndLineEndings) {
  const TextLine line(2, 20, U"xxxab");
  const MKCharacterArray characters = MKCharacters(U"ab", &line, 3);
  ASSERT_EQ(characters.size(), 2u);
  EXPECT_EQ(characters[0].LocalPosition(), 3);
  EXPECT_EQ(characters[1].AbsolutePosition(), 24);
  EXPECT_EQ(characters[1].LineNumber(), 2);
  EXPECT_TRUE(MKCharacters(U"", &line, 0).empty());

  // A line ending has the local position -1, so its absolute position is the line's start less
  // one: 19 here, and -1 for a line that starts at 0.
  const MKCharacter ending = MKCharacter::CreateLineEnding(&line);
  EXPECT_TRUE(ending.IsLineEnding());
  EXPECT_EQ(ending.Value(), kNoCharacter);
  EXPECT_EQ(ending.LocalPosition(), -1);
  EXPECT_EQ(ending.AbsolutePosition(), 19);

  const TextLine first(1, 0, U"");
  EXPECT_EQ(MKCharacter::CreateLineEnding(&first).AbsolutePosition(), -1);
}

TEST(MKCharacter, WithoutLineRaisesInsteadOfReadingNothing) {
  const MKCharacter none;
  EXPECT_TRUE(none.IsNull());
  EXPECT_THROW(none.AbsolutePosition(), MKException);
  EXPECT_THROW(none.LineNumber(), MKException);
}

// A line ending has no character value of its own, yet it is written as a line feed.
TEST(MKCharacter, ToStringJoinsWithLineFeeds) {
  const TextLine line(1, 0, U"ab");
  MKCharacterArray characters = {MKCharacter(U'a', &line, 0), MKCharacter::CreateLineEnding(&line),
                                 MKCharacter(U'b', &line, 1)};
  EXPECT_EQ(U8(ToString(characters)), "a\nb");
  EXPECT_EQ(U8(ToString(MKCharacterArray())), "");
}

// A length of -1 means up to the end, while -2 gives nothing. A length that runs too far is cut,
// so 4 and 10 give ef, and a start equal to the size gives an empty text. Only a negative start
// raises.
TEST(MKCharacter, ToStringOfAStretch) {
  const TextLine line(1, 0, U"abcdef");
  const MKCharacterArray characters = MKCharacters(line.Value(), &line, 0);
  struct Case {
    qint64 start, length;
    const char* expected;
  } cases[] = {{2, 3, "cde"}, {2, -1, "cdef"}, {4, 10, "ef"}, {6, 1, ""}, {2, 0, ""}, {2, -2, ""}, {0, 6, "abcdef"}};
  for (const Case& c : cases) {
    EXPECT_EQ(U8(ToString(characters, c.start, c.length)), c.expected) << c.start << "," << c.length;
  }
  EXPECT_EQ(U8(ToString(MKCharacterArray(), 0, 3)), "");
  EXPECT_THROW(ToString(characters, -1, 3), MKException);
}

}  // namespace
