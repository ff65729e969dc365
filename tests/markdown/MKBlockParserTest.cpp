/*
 * Tests the block parser from the bottom up: splitting text into lines, moving the column-aware
 * cursor, recognising single constructs, and then whole trees, node fields and tables. Recognisers
 * run on one line placed with SetLineForTest; structure tests parse a text and compare its written
 * form. In that form "/" is a line end inside a container, quotes hold inline text and braces hold
 * literal lines. Positions count code points, and each line ending counts as one whatever its
 * length.
 */
#include "markdown/model/MKException.h"
#include "markdown/parser/MKInlineScanner.h"
#include "tests/markdown/ParserTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::ParserTesting;

// ---------------------------------------------------------------- lines

TEST(MKBlockParserLines, EveryLineEndingGivesTheSameLines) {
  // Although CR LF is two characters it takes one position, so the lines start at 0, 3 and 4 for
  // all three texts.
  for (const char* text : {"ab\r\n\r\nc", "ab\r\rc", "ab\n\nc"}) {
    SCOPED_TRACE(text);
    const auto lines = MKParser::SplitLines(U32(text));
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[0].Number, 1);
    EXPECT_EQ((*lines)[0].Start, 0);
    EXPECT_EQ((*lines)[0].Length(), 2);
    EXPECT_EQ((*lines)[1].Start, 3);
    EXPECT_EQ((*lines)[1].Length(), 0);
    EXPECT_EQ((*lines)[2].Number, 3);
    EXPECT_EQ((*lines)[2].Start, 4);
  }
  // There is at least one line even for empty text, and a final line ending opens one more, empty
  // line.
  EXPECT_EQ(MKParser::SplitLines(U32(""))->size(), 1u);
  const auto trailing = MKParser::SplitLines(U32("a\n"));
  ASSERT_EQ(trailing->size(), 2u);
  EXPECT_EQ((*trailing)[1].Start, 2);
  EXPECT_TRUE((*trailing)[1].IsEmpty());
}

// Long texts are scanned several characters at a time: a line ending or a
// surrogate at any place in or around such a stretch must give the lines a
// character-by-character reading gives.
TEST(MKBlockParserLines, EveryPlaceInALongTextGivesTheSameLines) {
  const std::vector<QString> pieces = {"\n",
                                       "\r",
                                       "\r\n",
                                       QString::fromUtf8("\xF0\x9F\x98\x80"),
                                       QString(QChar(0xD800)),
                                       QString(QChar(0xDC00)),
                                       QString::fromUtf8("\xC3\xA9")};
  for (const QString& piece : pieces) {
    // Moves the piece through 25 places, so it meets each alignment and edge of a scan stretch;
    // the second copy follows at a distance that shrinks to nothing.
    for (int at = 0; at <= 24; ++at) {
      const QString text = QString(at, u'x') + piece + QString(24 - at, u'y') + piece + "z";
      SCOPED_TRACE(text.toStdString());
      // The reading by hand: code points, a lone surrogate as U+FFFD, lines
      // ended by CR LF, CR or LF.
      std::vector<std::u32string> expected(1);
      for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'\r' || u == u'\n') {
          // Skips the LF of a CR LF pair, which would otherwise add an empty line.
          if (u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
          expected.emplace_back();
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
          expected.back() += QChar::surrogateToUcs4(u, text[i + 1].unicode());
          ++i;
        } else {
          expected.back() += QChar::isSurrogate(u) ? U'\xFFFD' : char32_t(u);
        }
      }
      const auto lines = MKParser::SplitLines(text);
      ASSERT_EQ(lines->size(), expected.size());
      qint64 start = 0;
      for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ((*lines)[k].Value(), expected[k]);
        EXPECT_EQ((*lines)[k].Start, start);
        // Adds one for the line ending, whether it was written with one unit or two.
        start += qint64(expected[k].size()) + 1;
      }
    }
  }
}

// The emoji takes two UTF-16 units but one position: the first line has length 2, the second
// starts at 3 and the third at 5.
TEST(MKBlockParserLines, PositionsCountCodePoints) {
  QString text = QString::fromUtf8(
      "\xF0\x9F\x98\x80"
      "a\r\nb\rc");
  text += QChar(0xD800);  // a lone surrogate
  const auto lines = MKParser::SplitLines(text);
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0].Value(), U"\U0001F600a");
  EXPECT_EQ((*lines)[1].Start, 3);
  EXPECT_EQ((*lines)[2].Start, 5);
  EXPECT_EQ((*lines)[2].Value(), U"c\uFFFD");
  auto document = Parse("\xF0\x9F\x98\x80 *a*");
  const MKBlock& emphasis = *document->Children[0]->Children[1];
  // Emoji at 0, space at 1, so the opening asterisk is at 2; counting units would give 3.
  EXPECT_EQ(emphasis.Start, 2);
}

// Lines without surrogates read the source's own units, which the lines keep
// alive; only a line holding a surrogate has its code points written out.
TEST(MKBlockParserLines, LinesReadTheSourceWhereItStands) {
  QString text = QString::fromUtf8("plain\n\xF0\x9F\x98\x80 wide\r\ncaf\xC3\xA9\n");
  text += QChar(0xDC00);
  // The address is noted before `text` is released, so the checks below can tell whether the lines
  // still read the same memory.
  const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
  const auto lines = MKParser::SplitLines(text);
  // Drops the test's own hold on the text; from here on the lines alone have to keep the units
  // alive.
  text = QString();
  ASSERT_EQ(lines->size(), 4u);
  struct Expected {
    bool wide;
    std::u32string value;
    qint64 start;
  } expected[] = {
      {false, U"plain", 0}, {true, U"\U0001F600 wide", 6}, {false, U"caf\u00E9", 13}, {true, U"\uFFFD", 18}};
  for (size_t i = 0; i < 4; ++i) {
    const TextLine& line = (*lines)[i];
    EXPECT_EQ(line.Characters().IsWide(), expected[i].wide) << i;
    EXPECT_EQ(line.Value(), expected[i].value) << i;
    EXPECT_EQ(line.Start, expected[i].start) << i;
    EXPECT_EQ(line.Length(), qint64(expected[i].value.size())) << i;
  }
  EXPECT_EQ((*lines)[0].Characters().Units(), units);
  // 15 counts units: six for "plain" and its ending, two for the emoji, five for " wide" and two
  // for CR LF. The same line's Start is 13, as the emoji and CR LF each count once there.
  EXPECT_EQ((*lines)[2].Characters().Units(), units + 15);
  EXPECT_EQ((*lines)[1].At(0), U'\U0001F600');
  EXPECT_EQ((*lines)[2].At(3), U'\u00E9');
}

// A blank line creates no block, not even an empty paragraph.
TEST(MKBlockParserLines, BlankTextGivesAnEmptyDocument) {
  for (const char* text : {"", "   ", "\n\t\n  \n"}) {
    auto document = Parse(text);
    EXPECT_TRUE(document->Children.empty()) << text;
  }
}

TEST(MKBlockParserLines, LeadingBlankLinesKeepLineNumbers) {
  auto document = Parse("\n\n# Title\n\n");
  ASSERT_EQ(document->Children.size(), 1);
  EXPECT_EQ(document->FirstChild()->LineNumber, 3);
  EXPECT_EQ(document->FirstChild()->Start, 2);
}

TEST(MKBlockParserLines, NoBreakSpaceLineIsNotBlank) {
  // The no-break space line is processed (a blank line would be skipped and
  // leave no line end before "b"), though a paragraph drops it as white space.
  auto document = Parse("\u00A0\nb");
  EXPECT_EQ(Written(*document), "p(/ 'b')");
  EXPECT_EQ(document->FirstChild()->LineNumber, 1);
}

// Two lines make 1 the last valid index; 2 must raise instead of reading past the lines.
TEST(MKBlockParserLines, LastNonBlankIndexRefusesAnIndexPastTheEnd) {
  MKParser parser;
  parser.ParseSource(QStringLiteral("a\nb"));
  EXPECT_EQ(parser.LastNonBlankIndex(1), 1);
  EXPECT_EQ(RaisedMessage([&] { parser.LastNonBlankIndex(2); }),
            "`firstNonBlank` cannot be greater than `mLines.LastIndex`.");
}

// The second parse must build a new document without the first one's link references, and leave
// the first document as it was.
TEST(MKBlockParserLines, OneParserServesParseAfterParse) {
  MKParser parser;
  auto first = parser.ParseSource(QStringLiteral("[a]: /x\n\n# one"));
  auto second = parser.ParseSource(QStringLiteral("two"));
  EXPECT_NE(first, second);
  EXPECT_EQ(Written(*second), "p('two')");
  EXPECT_TRUE(second->References.empty());
  EXPECT_EQ(Written(*first), "h1('one')");
}

TEST(MKBlockParserLines, BlocksAloneAndAParserThatLetsGo) {
  MKParser parser;
  // ParseBlocks stops before inline parsing: the containers keep raw characters and no children.
  // The definition goes into the references, which leaves two blocks.
  auto document = parser.ParseBlocks(QStringLiteral("# *a*\n\nb [c]\n\n[c]: /u"));
  ASSERT_EQ(document->Children.size(), 2);
  for (const auto& container : document->Children) {
    EXPECT_TRUE(container->Children.empty());
    EXPECT_FALSE(container->Characters.empty());
  }
  EXPECT_EQ(document->References.size(), 1u);

  // Inline nodes come later, one container at a time.
  MKDelimiterStack stack;
  // The link resolves although parsing ended earlier, because the container still reaches the
  // references of its document.
  MKInlineScanner::ParseInlines(*document->Children[1], stack);
  EXPECT_EQ(Written(*document->Children[1]), "p('b ' link</u>('c'))");

  std::weak_ptr<MKDocument> kept = document;
  // Watches the document without owning it, so the checks show who else does: the parser, until
  // Clear.
  document.reset();
  EXPECT_FALSE(kept.expired()) << "the parser holds its last parse";
  parser.Clear();
  EXPECT_TRUE(kept.expired());
  EXPECT_EQ(Written(*parser.ParseSource(QStringLiteral("x"))), "p('x')");
}

// Nothing the parser learns about a line may answer for another parse, even
// when the new line stands at the same address: here the first parse finds
// that "- foo" is no thematic break, and the second must still see that
// "---" is one (it once became a lazy paragraph line of the quote when the
// lines of a later text happened to reuse the memory).
TEST(MKBlockParserLines, NothingLearntAboutALineOutlivesItsParse) {
  auto lines = std::make_shared<std::vector<TextLine>>();
  lines->emplace_back(1, 0, U32("a"));
  lines->emplace_back(2, 2, U32("- foo"));
  MKParser parser;
  EXPECT_EQ(Written(*parser.ParseLines(lines)), "p('a') ul(li(p('foo')))");
  (*lines)[0].SetValue(U32("> Foo"));
  (*lines)[1].SetValue(U32("---"));
  (*lines)[1].Start = 6;
  EXPECT_EQ(Written(*parser.ParseLines(lines)), "quote(p('Foo')) hr");
}

// ---------------------------------------------------------------- cursor

struct CursorCase {
  const char* line;
  const char* steps;  // F: find next non-white space, c<n>: advance n columns, o<n>: n characters, s: optional space
  // `offset` counts characters passed and `column` counts with tabs widened to stops of four.
  // `remaining` is how many columns of a passed tab are still unused, the phantom spaces.
  qint64 offset, column, remaining;
};

// In ">\tfoo" the marker ends at column 1 and the tab reaches column 4, three columns wide. The
// optional space uses one, so the offset is 2, the column 4 and two columns remain.
TEST(MKBlockParserCursor, TabsExpandToStopsAndLeavePhantomSpaces) {
  const CursorCase cases[] = {
      {">\tfoo", "Fc1sF", 2, 4, 2},    // ">" then a tab: two columns of the tab remain
      {"  \tfoo", "Fc4", 3, 4, 0},     // spaces then a tab reach column 4 exactly
      {"\tfoo", "o1", 1, 4, 0},        // by characters: no phantom spaces
      {"\tfoo", "c1", 1, 4, 3},        // by one column: three phantom spaces
      {"\t\tfoo", "c2Fc4", 2, 8, 2},   // item content at column 2, then code
      {"-\t\tfoo", "o1sss", 2, 4, 0},  // optional spaces use the phantom ones first
      {"ab", "o5", 2, 2, 0},           // past the end stops at the end
      {"a\tb", "o1s", 2, 4, 2},        // tab at column 1: one column taken
      {"ab\tc", "o2s", 3, 4, 1},       // tab at column 2
      {"abc\td", "o3s", 4, 4, 0},      // tab at column 3 is one column wide
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " / " + c.steps);
    MKParser parser;
    const TextLine line(1, 0, U32(c.line));
    parser.SetLineForTest(line);
    // Each count is read as the one digit after its letter, so a step advances by at most 9.
    for (const char* step = c.steps; *step; ++step) {
      if (*step == 'F')
        parser.FindNextNonWhitespace();
      else if (*step == 's')
        parser.AdvanceOptionalSpace();
      else if (*step == 'c')
        parser.AdvanceOffset(*++step - '0', true);
      else if (*step == 'o')
        parser.AdvanceOffset(*++step - '0', false);
    }
    EXPECT_EQ(parser.CurrentOffset(), c.offset);
    EXPECT_EQ(parser.CurrentColumn(), c.column);
    EXPECT_EQ(parser.RemainingSpaces(), c.remaining);
  }
}

TEST(MKBlockParserCursor, LookAheadMeasuresIndentationWithPhantomSpaces) {
  MKParser parser;
  const TextLine blank(1, 0, U32(" \t "));
  parser.SetLineForTest(blank);
  parser.FindNextNonWhitespace();
  EXPECT_EQ(parser.CurrentChar(), kNoCharacter);
  EXPECT_EQ(parser.NextNWS(), 3);
  // The space reaches column 1, the tab column 4 and the last space column 5; with no visible
  // character the whole line is indentation.
  EXPECT_EQ(parser.CurrentIndent(), 5);

  // To the cursor a no-break space is a visible character, so it ends the indentation at once.
  const TextLine nbsp(1, 0, U32("\u00A0x"));
  parser.SetLineForTest(nbsp);
  parser.FindNextNonWhitespace();
  EXPECT_EQ(parser.CurrentIndent(), 0);
  EXPECT_EQ(parser.CurrentChar(), 0xA0u);

  const TextLine quoted(1, 0, U32(">\tfoo"));
  parser.SetLineForTest(quoted);
  parser.AdvanceOffset(1, true);
  parser.AdvanceOptionalSpace();
  parser.FindNextNonWhitespace();
  // The marker and optional space leave two columns of the tab, and these count as indentation
  // though no character is left before "foo".
  EXPECT_EQ(parser.CurrentIndent(), 2);
}

TEST(MKBlockParserCursor, PhantomSpacesAreUsedBeforeCharacters) {
  MKParser parser;
  const TextLine line(1, 0, U32("\tab"));
  parser.SetLineForTest(line);
  parser.AdvanceOffset(1, true);  // 3 phantom spaces
  parser.AdvanceOffset(1, true);
  EXPECT_EQ(parser.RemainingSpaces(), 2);
  EXPECT_EQ(parser.CurrentOffset(), 1);
  // Of three columns two come from the phantom spaces, so the offset moves by one character alone.
  parser.AdvanceOffset(3, true);  // both phantom spaces, then "a"
  EXPECT_EQ(parser.RemainingSpaces(), 0);
  EXPECT_EQ(parser.CurrentOffset(), 2);
  parser.AdvanceOffset(0, true);
  EXPECT_EQ(parser.CurrentOffset(), 2);
}

// The count starts at the given index and takes in no earlier character; an index at the end of
// the line gives 0.
TEST(MKBlockParserCursor, MatchWhitespaceCharactersCountsFromAnIndex) {
  const TextLine line(1, 0, U32("-   "));
  EXPECT_EQ(MKParser::MatchWhitespaceCharacters(line, 1), 3);
  EXPECT_EQ(MKParser::MatchWhitespaceCharacters(line, 2), 2);
  EXPECT_EQ(MKParser::MatchWhitespaceCharacters(line, 4), 0);
  EXPECT_EQ(MKParser::MatchWhitespaceCharacters(TextLine(1, 0, U32("-foo")), 1), 0);
}

// ---------------------------------------------------------------- recognizers

// Runs a recognizer on a line with the cursor at its first non-blank character.
template <typename Test>
void OnLine(const char* text, Test test) {
  MKParser parser;
  // The line starts at 100, so a test that mixes up positions in the line and positions in the
  // text fails.
  const TextLine line(1, 100, U32(text));
  parser.SetLineForTest(line);
  parser.FindNextNonWhitespace();
  test(parser, line);
}

TEST(MKBlockParserRecognizers, ATXHeadings) {
  struct Case {
    const char* line;
    bool heading;
    // `length` is the opening marks plus the white space after them, so "#   " has 4;
    // `closingStart` is -1 when there is no closing sequence.
    qint64 level, length, closingCount, closingStart;
  };
  // More than six marks, or no white space after them, make no heading. A closing sequence needs a
  // plain space before it, so neither "# foo#" nor a tab before the mark counts. In "# foo # bar
  // #" the mark at 12 closes, not the one at 6.
  const Case cases[] = {
      {"# foo", true, 1, 2, 0, -1},         {"###### foo", true, 6, 7, 0, -1},
      {"####### foo", false, 0, 0, 0, 0},   {"#", true, 1, 1, 0, -1},
      {"#   ", true, 1, 4, 0, -1},          {"#\tfoo", true, 1, 2, 0, -1},
      {"#5 bolt", false, 0, 0, 0, 0},       {"#hashtag", false, 0, 0, 0, 0},
      {"## foo ##", true, 2, 3, 2, 7},      {"# foo #   ", true, 1, 2, 1, 6},
      {"### ###", true, 3, 4, 3, 4},        {"# foo#", true, 1, 2, 0, -1},
      {"# foo \\#", true, 1, 2, 0, -1},     {"# foo\t#", true, 1, 2, 0, -1},
      {"# foo # bar #", true, 1, 2, 1, 12},  // the last candidate closes it
      {"# foo # #", true, 1, 2, 1, 8},      {"  ## foo ##", true, 2, 3, 2, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OnLine(c.line, [&](MKParser& parser, const TextLine&) {
      std::optional<MKParser::ATXHeader> result;
      ASSERT_EQ(parser.IsATXHeader(result), c.heading);
      ASSERT_EQ(result.has_value(), c.heading);
      // Leaves the lambda for this row; there is no result to read when the line is no heading.
      if (!c.heading) return;
      EXPECT_EQ(result->Level, c.level);
      EXPECT_EQ(result->Length, c.length);
      EXPECT_EQ(result->ClosingSequenceCount, c.closingCount);
      EXPECT_EQ(result->ClosingSequenceStart, c.closingStart);
    });
  }
}

// The tree keeps the space before the closing sequence, as in 'foo '. Earlier marks that did not
// close are ordinary text.
TEST(MKBlockParserRecognizers, HeadingClosingSequencesRender) {
  EXPECT_EQ(Tree("# foo # bar #"), "h1('foo # bar ')");
  EXPECT_EQ(Tree("# foo \\#"), "h1('foo \\#')");
  EXPECT_EQ(Tree("### ###"), "h3()");
  EXPECT_EQ(Tree("> ## foo ##"), "quote(h2('foo '))");
}

// Needs three or more of one mark, with spaces or tabs between them and nothing else on the line.
TEST(MKBlockParserRecognizers, ThematicBreaks) {
  for (const char* yes : {"***", "---", "___", "- - -", "-\t-\t-", "_____   ", "  * * *"}) {
    EXPECT_TRUE(MKParser::IsThematicBreak(U32(yes), 0)) << yes;
  }
  for (const char* no : {"**", "*-*", "+++", "===", "- - - a", ""}) {
    EXPECT_FALSE(MKParser::IsThematicBreak(U32(no), 0)) << no;
  }
  // Starting at the end of the line leaves no marks to count, so the answer is false.
  EXPECT_FALSE(MKParser::IsThematicBreak(U32("***"), 3));
}

TEST(MKBlockParserRecognizers, CodeFences) {
  struct Case {
    const char* line;
    bool opening;
    qint64 length;
  };
  // Text after a backtick fence must hold no backtick, or inline code such as "```x```" would open
  // a block; a tilde fence has no such limit. The length counts the opening run alone.
  const Case openings[] = {
      {"```", true, 3},      {"~~~~", true, 4},     {"``", false, 0},     {"~~", false, 0},
      {"``~", false, 0},     {"```js", true, 3},    {"``` js", true, 3},  {"``` a`b", false, 0},
      {"~~~ a~b~", true, 3}, {"```x```", false, 0}, {"~~~x~~~", true, 3}, {"  ~~~", true, 3},
  };
  for (const Case& c : openings) {
    SCOPED_TRACE(c.line);
    OnLine(c.line, [&](MKParser& parser, const TextLine&) {
      std::optional<MKParser::CodeFence> result;
      EXPECT_EQ(parser.IsCodeFenceOpening(parser.CurrentChar(), result), c.opening);
      if (!c.opening) return;
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(result->FenceLength, c.length);
    });
  }
  struct Closing {
    const char* line;
    qint64 openingLength;
    bool closes;
  };
  // The closing run must be at least as long as the opening one, with just white space after it.
  // The check is given the length and not the fence character, so either character passes here.
  const Closing closings[] = {
      {"```", 3, true},   {"````", 3, true},  {"~~~", 3, true},    {"``", 3, false},   {"```", 4, false},
      {"~~~x", 3, false}, {"  ~~~", 3, true}, {"```   ", 3, true}, {"```\t", 3, true}, {"``` x", 3, false},
  };
  for (const Closing& c : closings) {
    SCOPED_TRACE(c.line);
    OnLine(c.line,
           [&](MKParser& parser, const TextLine&) { EXPECT_EQ(parser.IsClosingCodeFence(c.openingLength), c.closes); });
  }
}

TEST(MKBlockParserRecognizers, ClosingFenceFollowedBySpacesEndsTheBlock) {
  EXPECT_EQ(Tree("```\ncode\n```  \nafter"), "fence[]({code}) p('after')");
  EXPECT_EQ(Tree("- ```\n  a\n  ``` \n- b"), "ul(li(fence[]({a})) li(p('b')))");
  // A backtick line does not end a tilde fence: the characters have to match, and the line becomes
  // content.
  EXPECT_EQ(Tree("~~~\na\n```\n~~~"), "fence[]({a} {```})");
}

TEST(MKBlockParserRecognizers, SetextUnderlines) {
  struct Case {
    const char* line;
    qint64 level;
  };
  const Case cases[] = {{"===", 1},    {"=", 1},   {"---", 2}, {"-", 2},   {"===   ", 1}, {"---\t", 2},
                        {"   ===", 1}, {"= =", 0}, {"- -", 0}, {"==a", 0}, {"=-", 0},     {"+++", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OnLine(c.line, [&](MKParser& parser, const TextLine&) {
      // Starts at -1 to show that the level is written on failure too, where it must be 0.
      qint64 level = -1;
      EXPECT_EQ(parser.IsSetextHeadingLine(level), c.level > 0);
      EXPECT_EQ(level, c.level);
    });
  }
}

TEST(MKBlockParserRecognizers, ListMarkers) {
  struct Case {
    const char* line;
    // Whether the marker would interrupt an open paragraph, in which case the rules are stricter.
    bool interrupts;
    bool marker;
    MKListTypes type = MKListTypes::Bullet;
    // `length` includes the delimiter: "10)" has 3, and "007." has 4 with the start number 7.
    qint64 start = 0, length = 0;
    MKListDelimiters delimiter = MKListDelimiters::Period;
  };
  using T = MKListTypes;
  using D = MKListDelimiters;
  // Interrupting a paragraph takes content after the marker and, for ordered lists, the number 1.
  // Numbers have at most nine digits, and white space or the line's end must follow the marker. "*
  // * *" is refused because it is a thematic break.
  const Case cases[] = {
      {"- foo", false, true, T::Bullet, 1, 1, D::Period},
      {"• foo", false, true, T::Bullet, 1, 1, D::Period},
      {"-foo", false, false},
      {"-", false, true, T::Bullet, 1, 1, D::Period},
      {"-", true, false},
      {"-  \t", true, false},
      {"- foo", true, true, T::Bullet, 1, 1, D::Period},
      {"* * *", false, false},
      {"+ + +", false, true, T::Bullet, 1, 1, D::Period},
      {"1. foo", false, true, T::Ordered, 1, 2, D::Period},
      {"10) foo", false, true, T::Ordered, 10, 3, D::Parenthesis},
      {"007. foo", false, true, T::Ordered, 7, 4, D::Period},
      {"123456789. foo", false, true, T::Ordered, 123456789, 10, D::Period},
      {"1234567890. foo", false, false},
      {"1.foo", false, false},
      {"1", false, false},
      {"1: foo", false, false},
      {"1.", false, true, T::Ordered, 1, 2, D::Period},
      {"2. foo", true, false},
      {"1. foo", true, true, T::Ordered, 1, 2, D::Period},
      {"1.  ", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OnLine(c.line, [&](MKParser& parser, const TextLine& line) {
      std::shared_ptr<MKListData> data;
      ASSERT_EQ(parser.ParseListMarker(false, line, parser.NextNWS(), c.interrupts, data), c.marker);
      if (!c.marker) {
        // On refusal the pointer must stay null, so callers cannot pick up half-filled data.
        EXPECT_FALSE(data);
        return;
      }
      EXPECT_EQ(data->ListType, c.type);
      EXPECT_EQ(data->StartNumber, c.start);
      EXPECT_EQ(data->Length, c.length);
      EXPECT_EQ(data->ListDelimiter, c.delimiter);
      EXPECT_EQ(data->ListMarkerLocalPosition, 0);
      EXPECT_EQ(data->ListMarkerAbsolutionPosition, 100);
    });
  }
  OnLine("  - foo", [](MKParser& parser, const TextLine& line) {
    std::shared_ptr<MKListData> data;
    // The first argument alone turns the same marker down; with false it is found at 2, which is
    // 102 in the text.
    EXPECT_FALSE(parser.ParseListMarker(true, line, 2, false, data));
    ASSERT_TRUE(parser.ParseListMarker(false, line, 2, false, data));
    EXPECT_EQ(data->ListMarkerLocalPosition, 2);
    EXPECT_EQ(data->ListMarkerAbsolutionPosition, 102);
  });
}

TEST(MKBlockParserRecognizers, ListDataCompareByKindDelimiterAndBullet) {
  // Returns null when the text is no marker, and the comparisons below dereference the result, so
  // each text here must be a valid marker.
  auto marker = [](const char* text) {
    std::shared_ptr<MKListData> data;
    OnLine(text, [&](MKParser& parser, const TextLine& line) { parser.ParseListMarker(false, line, 0, false, data); });
    return data;
  };
  EXPECT_EQ(marker("- a")->Operator_Compare(*marker("- b")), 0);
  EXPECT_EQ(marker("- a")->Operator_Compare(*marker("+ b")), -1);
  EXPECT_EQ(marker("1. a")->Operator_Compare(*marker("5. b")), 0);
  EXPECT_EQ(marker("1. a")->Operator_Compare(*marker("1) b")), -1);
  EXPECT_EQ(marker("- a")->Operator_Compare(*marker("1. b")), -1);
}

TEST(MKBlockParserRecognizers, HTMLBlockStarts) {
  struct Case {
    const char* line;
    qint64 kind;  // 0: no kind 1 to 6
    bool kind7;   // a kind-7 start when no paragraph is open
  };
  // A tag name counts when a proper end follows it, so "<div" starts a block while "<div/" and
  // "<div!" do not. "<!" before a lower-case letter has no kind. Kind 7 needs a complete tag with
  // nothing but white space after it.
  const Case cases[] = {
      {"<!-- note -->", 2, false},
      {"<!DOCTYPE html>", 4, false},
      {"<!doctype html>", 0, false},
      {"<!1", 4, false},
      {"<! x", 4, false},
      {"<!-x", 4, false},
      {"<!", 0, false},
      {"<![CDATA[", 5, false},
      {"<![cdata[", 4, false},
      {"<?", 3, false},
      {"<?php", 3, false},
      {"<div>", 6, true},
      {"<Div class='a'>", 6, true},
      {"</div>", 6, true},
      {"<div/>", 6, true},
      {"<div />", 6, true},
      {"<div", 6, false},
      {"<div/", 0, false},
      {"<div!", 0, false},
      {"<h1>", 6, true},
      {"<h6>", 6, true},
      {"<h7>", 0, true},
      {"<blockquote>", 6, true},
      {"<blockquotes>", 0, true},
      {"<pre>", 1, false},
      {"<PRE", 1, false},
      {"<script src='a.js'>", 1, false},
      {"<style>", 1, false},
      {"<pre!", 0, false},
      {"<textarea>", 0, true},
      {"<a href='x'>", 0, true},
      {"<a href='x'>text", 0, false},
      {"<a>", 0, true},
      {"<a", 0, false},
      {"<", 0, false},
      {"</pre>", 0, true},
      {"</script>", 0, true},
      {"<a>  \t", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OnLine(c.line, [&](MKParser& parser, const TextLine&) {
      qint64 kind = -1;
      EXPECT_EQ(parser.IsHtmlBlockStart(0, kind), c.kind != 0);
      EXPECT_EQ(kind, c.kind);
      // Kind 7 is asked for when kinds 1 to 6 have said no, so `kind7` is compared for those rows
      // alone.
      if (c.kind == 0) {
        EXPECT_EQ(parser.IsHtmlBlockType7Start(0, kind), c.kind7);
        EXPECT_EQ(kind, c.kind7 ? 7 : 0);
      }
    });
  }
}

TEST(MKBlockParserRecognizers, HTMLBlockEndMarkers) {
  struct Case {
    MKHTMLBlockTypes kind;
    const char* line;
    qint64 start;
    bool end;
  };
  using K = MKHTMLBlockTypes;
  // The marker is sought from `start` onwards, so "</pre>" searched from 1 has no match. An index
  // past the end or below zero gives false. Kind 6 has no end marker on its line.
  const Case cases[] = {
      {K::Type1, "x </STYLE> y", 0, true}, {K::Type1, "</pre>", 1, false}, {K::Type2, "<!-->", 0, true},
      {K::Type3, "<?>", 0, true},          {K::Type4, "a", 0, false},      {K::Type5, "]]>", 0, true},
      {K::Type6, "</div>", 0, false},      {K::Type2, "-->", 99, false},   {K::Type2, "-->", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(MKParser::IsCorrectHtmlBlockEnd(c.kind, TextLine(1, 0, U32(c.line)), c.start), c.end);
  }
}

// A "<div>" block ends at a blank line, while "<pre>" runs across one until an end tag, and
// "</STYLE>" is enough. A kind-7 tag cannot interrupt a paragraph, so it becomes inline HTML
// there.
TEST(MKBlockParserRecognizers, HTMLBlocksInTheTree) {
  EXPECT_EQ(Tree("<!--\na > b\n-->\nafter"), "html({<!--} {a > b} {-->}) p('after')");
  EXPECT_EQ(Tree("<div>\n*x*\n\ny"), "html({<div>} {*x*}) p('y')");
  EXPECT_EQ(Tree("para\n<div>"), "p('para') html({<div>})");
  EXPECT_EQ(Tree("para\n<a href='x'>"), "p('para' / raw({<a href='x'>}))");
  EXPECT_EQ(Tree("<pre>\n\n</STYLE>\nz"), "html({<pre>} {} {</STYLE>}) p('z')");
}

// ---------------------------------------------------------------- block structure

TEST(MKBlockParserStructure, ContainersAndLeaves) {
  // For ">\t\tfoo" the marker takes column 0 and the tabs reach column 8, seven columns. One is
  // the optional space and four are the code indentation, so two spaces remain before "foo".
  ExpectTrees({
      {"> > a", "quote(quote(p('a')))"},
      {">a\n> b", "quote(p('a' / 'b'))"},
      {"> a\nlazy", "quote(p('a' / 'lazy'))"},
      {"    > a", "code({> a})"},
      {"a\n    > b", "p('a' / '> b')"},
      {"- > # h", "ul(li(quote(h1('h'))))"},
      {"- a\n- b", "ul(li(p('a')) li(p('b')))"},
      {"- a\n+ b", "ul(li(p('a'))) ul(li(p('b')))"},
      {"-\n  foo", "ul(li(p('foo')))"},
      {"-\n\n  foo", "ul(li()) p('foo')"},
      {"1.  a\n    b", "ol1(li(p('a' / 'b')))"},
      {"-     code", "ul(li(code({code})))"},
      {"3. a\n\n   b", "ol3(li(p('a') p('b')))"},
      {"a\n***", "p('a') hr"},
      {"a\n---", "h2('a')"},
      {"a\n- - -", "p('a') hr"},
      {"a\n===\nb", "h1('a') p('b')"},
      {"a\nb\n===", "h1('a' / 'b')"},
      {"  ~~~~\n  a\n   b\n\tc\n~~~~", "fence[]({a} { b} {\tc})"},
      {"``` js x\nq", "fence[ js x]({q})"},
      {"```\na\n\n\n", "fence[]({a})"},
      {"```\na\n\nb", "fence[]({a} {} {b})"},
      {"    a\n\n    b\n\nc", "code({a} {} {b}) p('c')"},
      {"    a\n    ", "code({a})"},
      {"\t\tfoo", "code({\tfoo})"},
      {">\t\tfoo", "quote(code({  foo}))"},
      {"-\t\tfoo", "ul(li(code({  foo})))"},
      {"  a  \n  b  ", "p('a  ' / 'b')"},
      {"# a\nb", "h1('a') p('b')"},
      {"a\n\n\n\nb", "p('a') p('b')"},
  });
}

// The lines start at 0, 3 and 11. On the second, the quote marker at local 2 is at 5 in the text
// and the heading's mark at local 4 is at 7.
TEST(MKBlockParserStructure, PositionsOfNodes) {
  auto document = Parse("ab\n  > # T\n- x");
  ASSERT_EQ(document->Children.size(), 3);
  const MKBlock& paragraph = *document->Children[0];
  EXPECT_EQ(paragraph.Start, 0);
  EXPECT_EQ(paragraph.LineNumber, 1);
  const auto& quote = static_cast<const MKBlockQuote&>(*document->Children[1]);
  EXPECT_EQ(quote.Start, 5);  // the ">" of line 2, which starts at 3
  EXPECT_EQ(quote.LocalOpenerStart, 2);
  EXPECT_EQ(quote.AbsoluteOpenerStart, 5);
  ASSERT_EQ(quote.OpeningDelimiters.size(), 1u);
  EXPECT_EQ(quote.OpeningDelimiters[0].LocalPosition(), 2);
  const auto& heading = static_cast<const MKATXHeadingBlock&>(*quote.Children[0]);
  EXPECT_EQ(heading.Start, 7);
  EXPECT_EQ(heading.OpeningSequenceLocalStart, 4);
  EXPECT_EQ(heading.OpeningSequenceLength, 2);
  const auto& list = static_cast<const MKListBlock&>(*document->Children[2]);
  const auto& item = static_cast<const MKListItemBlock&>(*list.Children[0]);
  EXPECT_EQ(item.Start, 11);
  // Compares addresses: the first item and its list share one data object, so a change through one
  // is seen through the other.
  EXPECT_EQ(item.ListData.get(), list.ListData.get());
  EXPECT_EQ(item.ListData->MarkerOffset, 0);
  EXPECT_EQ(item.ListData->MarkerWidth, 2);
}

// Each line that carries a marker adds an entry; a lazy line continues the paragraph without one.
TEST(MKBlockParserStructure, QuoteRecordsEveryMarkerButNotLazyLines) {
  auto quoted = Parse("> a\n> b\n> c");
  EXPECT_EQ(static_cast<const MKBlockQuote&>(*quoted->Children[0]).OpeningDelimiters.size(), 3u);
  auto lazy = Parse("> a\nb\nc");
  EXPECT_EQ(static_cast<const MKBlockQuote&>(*lazy->Children[0]).OpeningDelimiters.size(), 1u);
}

TEST(MKBlockParserStructure, FenceAndBreakFields) {
  auto document = Parse("  ~~~~ x\ncode\n  ~~~~\n * * *  ");
  const auto& fence = static_cast<const MKFencedCodeBlock&>(*document->Children[0]);
  EXPECT_EQ(fence.FenceChar, U'~');
  EXPECT_EQ(fence.FenceLength, 4);
  EXPECT_EQ(fence.FenceOffset, 2);
  EXPECT_EQ(fence.OpeningFenceLocalStart, 2);
  EXPECT_TRUE(fence.ShouldClose);
  EXPECT_EQ(fence.ClosingFenceLineNumber, 3);
  EXPECT_EQ(fence.ClosingFenceLocalStart, 2);
  // The lines before it take 9 and 5 positions, so the closing line starts at 14 and its fence,
  // two spaces in, at 16.
  EXPECT_EQ(fence.ClosingFenceStart, 16);
  const auto& rule = static_cast<const MKThematicBreak&>(*document->Children[1]);
  EXPECT_EQ(rule.LocalStart, 1);
  // Counts from the first mark to the end of the line, trailing spaces included.
  EXPECT_EQ(rule.Length, 7);
}

// Once the definition is taken out no heading text is left, so the underline turns into paragraph
// text, starting at 8 after the 7 characters and the line ending.
TEST(MKBlockParserStructure, SetextHeadingOfDefinitionsOnlyStaysAParagraph) {
  auto document = Parse("[a]: /b\n===");
  EXPECT_EQ(Written(*document), "p('===')");
  EXPECT_EQ(document->Children[0]->Start, 8);
  ASSERT_EQ(document->References.count(U"a"), 1u);
  EXPECT_EQ(Tree("[a]: /b\nFoo\n==="), "h1('Foo')");
}

TEST(MKBlockParserStructure, SetextHeadingFields) {
  auto document = Parse("Foo\n  ===  ");
  const auto& heading = static_cast<const MKSetextHeadingBlock&>(*document->Children[0]);
  EXPECT_EQ(heading.Level, 1);
  EXPECT_EQ(heading.Start, 0);
  // Start 4 and length 7 describe the whole underline line, spaces included; the local start 2
  // points at the first "=".
  EXPECT_EQ(heading.UnderlineStart, 4);
  EXPECT_EQ(heading.UnderlineLength, 7);
  EXPECT_EQ(heading.UnderlineLocalStart, 2);
  EXPECT_EQ(heading.UnderlineLineNumber, 2);
}

TEST(MKBlockParserStructure, ListTightness) {
  EXPECT_TRUE(Parse("- a\n- b")->FirstChild()->FirstChild()->IsChildOfTightList);
  EXPECT_FALSE(Parse("- a\n\n- b")->FirstChild()->FirstChild()->IsChildOfTightList);
  // Blank lines after the last item do not loosen the list, as no item follows them.
  EXPECT_TRUE(Parse("- a\n- b\n\n")->FirstChild()->FirstChild()->IsChildOfTightList);
}

// ---------------------------------------------------------------- tables

TEST(MKBlockParserTables, DelimiterRows) {
  using A = MKTableColumnAlignments;
  struct Case {
    const char* text;
    std::vector<A> alignments;  // empty: no delimiter row
  };
  // The outer pipes are optional, but each cell needs a dash. An empty cell, or a space between
  // the colons and dashes, refuses the whole row.
  const Case cases[] = {
      {":--|--:|:-:|-", {A::Left, A::Right, A::Center, A::None}},
      {"|:--|--:|:-:|-|", {A::Left, A::Right, A::Center, A::None}},
      {"|  :---  |", {A::Left}},
      {"|-", {A::None}},
      {"-|", {A::None}},
      {":-", {A::Left}},
      {"|: --- :|", {}},
      {"|- -|", {}},
      {"|:|---|", {}},
      {"|---||---|", {}},
      {"||---|", {}},
      {"|:|", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with a value of its own, so a refused row that wrote to the list would show.
    std::vector<A> alignments{A::Right};
    EXPECT_EQ(MKParser::IsTableDelimiterRow(U32(c.text), alignments), !c.alignments.empty());
    // A row that is no delimiter row leaves the alignments untouched.
    const std::vector<A> expected = c.alignments.empty() ? std::vector<A>{A::Right} : c.alignments;
    EXPECT_EQ(alignments, expected);
  }
}

TEST(MKBlockParserTables, RowCells) {
  struct Case {
    const char* text;
    std::vector<const char*> cells;
  };
  // A backslash before a pipe keeps it in the cell and is itself removed, without pairing
  // backslashes: two before a pipe leave one. Backticks do not protect a pipe. Cells are trimmed,
  // no-break spaces included, and an empty cell between pipes is kept.
  const Case cases[] = {
      {"| a | b |", {"a", "b"}},
      {"a | b", {"a", "b"}},
      {"| a \\| b | c |", {"a | b", "c"}},
      {"| a || c |", {"a", "", "c"}},
      {"|| a |", {"", "a"}},
      {"| a |   ", {"a"}},
      {"|", {}},
      {"a \\\\| b", {"a \\| b"}},
      {"| x | `a|b` |", {"x", "`a", "b`"}},
      {"| \\| |", {"|"}},
      {"\\|a|", {"|a"}},
      {"| a \\|", {"a |"}},
      {"| \t\u00A0 | b |", {"", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::u32string> expected;
    for (const char* cell : c.cells) expected.push_back(U32(cell));
    EXPECT_EQ(MKParser::ParseTableRowCells(U32(c.text)), expected);
  }
}

TEST(MKBlockParserTables, TablesInTheTree) {
  // Body rows are padded or cut to the delimiter row's columns: with two, "1|2|3|4" keeps 1 and 2.
  // The header may have more cells than the delimiter row but not fewer. A blank line, or one
  // without a pipe, ends the table.
  ExpectTrees({
      {"| a | b |\n|---|---|", "table(thead(tr(th('a') th('b'))) tbody())"},
      {"a|b|c\n-|:-:\n1|\n1|2|3|4\n|---|---|\nplain",
       "table(thead(tr(th('a') th:c('b'))) tbody(tr(td('1') td:c()) tr(td('1') td:c('2')) tr(td('---') td:c('---'))))"
       " p('plain')"},
      {"a\nb\n|-|", "p('a' / 'b' / '|-|')"},
      {"| a |\n|-|-|", "p('| a |' / '|-|-|')"},
      {"x\n:-", "table(thead(tr(th:l('x'))) tbody())"},
      {"| *a* |\n|-|\n| `b|c` |", "table(thead(tr(th(em('a')))) tbody(tr(td('`b'))))"},
      {"|a|\n|-|\n\n|b|", "table(thead(tr(th('a'))) tbody()) p('|b|')"},
      // Inside containers the markers stay out of the cells.
      {"> | a | b |\n> |---|---|\n> | 1 | 2 |", "quote(table(thead(tr(th('a') th('b'))) tbody(tr(td('1') td('2')))))"},
      {"- | a | b |\n  |---|---|\n  | 1 | 2 |", "ul(li(table(thead(tr(th('a') th('b'))) tbody(tr(td('1') td('2'))))))"},
      {"> | a |\n> |---|\n> b", "quote(table(thead(tr(th('a'))) tbody()) p('b'))"},
  });
}

TEST(MKBlockParserTables, TableFields) {
  auto document = Parse("x\n| a | b |\n|:-|-:|\n| 1 |");
  // A paragraph of two lines makes no table: the delimiter row joins it.
  EXPECT_EQ(Written(*document), "p('x' / '| a | b |' / '|:-|-:|' / '| 1 |')");

  document = Parse("| a | b |\n|:-|-:|\n| 1 |");
  const auto& table = static_cast<const MKTableBlock&>(*document->Children[0]);
  EXPECT_EQ(table.ColumnCount, 2);
  EXPECT_EQ(table.DelimiterLineNumber, 2);
  EXPECT_EQ(table.LineNumber, 1);
  const MKBlock& body = *table.Children[1];
  // The body takes the line number of the delimiter row, so it has a place even when it holds no
  // rows.
  EXPECT_EQ(body.LineNumber, 2);
  const MKBlock& row = *body.Children[0];
  EXPECT_EQ(row.LineNumber, 3);
  EXPECT_EQ(row.Start, 18);
  const auto& cell = static_cast<const MKTableCellBlock&>(*row.Children[0]);
  EXPECT_EQ(cell.ColumnIndex, 0);
  EXPECT_EQ(cell.Alignment, MKTableColumnAlignments::Left);
  EXPECT_FALSE(cell.IsHeader);
  // The cell holds its one character and no line ending.
  ASSERT_EQ(cell.Characters.size(), 1u);
  EXPECT_EQ(cell.Characters[0].LocalPosition(), 0);
  EXPECT_EQ(cell.Characters[0].LineNumber(), 3);
}

}  // namespace

namespace {

TEST(MKBlockParserStructure, BlankLineMarksAfterAnEarlierAnswerAreSeen) {
  using namespace DuvavozeZiz;
  auto document = std::make_shared<MKDocument>();
  // Builds the list tree without the parser, so the test decides when a node is closed and when it
  // is marked. The child is added to its parent by hand.
  auto add = [](MKBlock* parent, MKBlockTypes kind) {
    std::shared_ptr<MKBlock> node = kind == MKBlockTypes::List
                                        ? std::shared_ptr<MKBlock>(std::make_shared<MKListBlock>(parent, 0))
                                        : std::make_shared<MKListItemBlock>(parent, 0);
    parent->Children.push_back(node);
    return node;
  };
  auto list = add(document.get(), MKBlockTypes::List);
  auto item = add(list.get(), MKBlockTypes::ListItem);
  auto nested = add(item.get(), MKBlockTypes::List);
  auto nestedItem = add(nested.get(), MKBlockTypes::ListItem);
  nestedItem->Finalise(nullptr);
  // Asking once before the mark is set matters: if this negative answer were remembered for an
  // open list, the next check would fail.
  EXPECT_FALSE(nested->EndsWithBlankLine());
  nestedItem->IsLastLineBlank = true;  // its parent is still open: it may still be marked
  EXPECT_TRUE(nested->EndsWithBlankLine());
  // The answer has to travel up through the item and the nested list to the outer one.
  EXPECT_TRUE(list->EndsWithBlankLine());
}

// Each of the 2000 levels asks about blank endings when it closes, so this also exercises closing
// at great depth.
TEST(MKBlockParserStructure, DeeplyNestedListsCloseWithTheRightTightness) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "- ";
  // Each marker is two columns wide, so a line indented by two belongs to the outermost item and
  // closes the lists nested in it.
  text += "a\n\n  b";
  auto document = DuvavozeZiz::ParserTesting::Parse(text.c_str());
  const DuvavozeZiz::MKBlock* node = document->FirstChild();
  int depth = 0;
  while (node && node->Type == DuvavozeZiz::MKBlockTypes::List) {
    ++depth;
    // Steps from a list to its first item and on to that item's first child; the loop ends when
    // that child is the paragraph.
    node = node->FirstChild()->FirstChild();
  }
  EXPECT_EQ(depth, 2000);
  // Only the outermost item holds the second paragraph, so only it is loose.
  EXPECT_FALSE(document->FirstChild()->FirstChild()->IsChildOfTightList);
  // The second level ends before the blank line gains a follower inside it, so it stays tight.
  EXPECT_TRUE(document->FirstChild()->FirstChild()->FirstChild()->FirstChild()->IsChildOfTightList);
}

}  // namespace
