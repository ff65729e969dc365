/*
 * Checks link reference definitions at two levels. The first tests call the scanner directly for a
 * label, a destination or a title; each call reads from a position, moves it and fills in a
 * result. The later tests parse whole documents, where definitions are taken off the front of a
 * paragraph and stored in References under a normalised label, and the text that is left stays in
 * the tree. The position does not mean the same after each scanner call, so code that chains them
 * must allow for that.
 */
#include "markdown/model/MKLinkLabels.h"
#include "markdown/parser/MKLinkScanner.h"
#include "tests/markdown/ParserTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::ParserTesting;

// On success the position rests on the closing bracket, not past it, and on failure it stays where
// it was. Label has its whitespace trimmed and collapsed but keeps its backslashes.
TEST(MKLinkScanner, Labels) {
  struct Case {
    const char* text;
    bool label;
    const char* value = nullptr;
    qint64 length = 0, position = 0;
  };
  const Case cases[] = {
      {"[foo]:", true, "foo", 5, 4},
      {"[ foo  bar ]:", true, "foo bar", 10, 11},
      {"[Foo\nbar]:", true, "Foo bar", 9, 8},
      {"[]:", false},
      {"[   ]:", false},
      {"[\n]:", false},
      {"[foo[bar]:", false},
      {"[foo\\[bar]:", true, "foo\\[bar", 10, 9},
      {"[foo\\]bar]:", true, "foo\\]bar", 10, 9},
      {"[a]", false},
      {"x[a]:", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Characters chars(c.text);
    qint64 position = 0;
    MKLinkScanner::LinkLabel result;
    ASSERT_EQ(MKLinkScanner::ParseLinkLabel(chars.Array(), position, result), c.label);
    if (!c.label) {
      EXPECT_EQ(position, 0);
      continue;
    }
    EXPECT_EQ(U8(result.Label), c.value);
    // Length is not always the raw span: the label with extra spaces ends at index 11, which makes
    // 12 characters, but its Length is 10.
    EXPECT_EQ(result.Length, c.length);
    EXPECT_EQ(result.Start, 0);
    // StartChar is whatever follows the bracket, even a space that Label leaves out.
    EXPECT_EQ(result.StartChar, chars.Array()[1]);
    EXPECT_EQ(position, c.position);
  }
}

// With 999 letters the closing bracket is at index 1000 and is accepted; one letter more moves it
// to 1001.
TEST(MKLinkScanner, LabelMustCloseByIndexOneThousand) {
  const std::string fits = "[" + std::string(999, 'a') + "]:";
  const std::string tooLong = "[" + std::string(1000, 'a') + "]:";
  qint64 position = 0;
  MKLinkScanner::LinkLabel result;
  EXPECT_TRUE(MKLinkScanner::ParseLinkLabel(Characters(fits.c_str()).Array(), position, result));
  position = 0;
  EXPECT_FALSE(MKLinkScanner::ParseLinkLabel(Characters(tooLong.c_str()).Array(), position, result));
}

// Here the position ends one past the destination, so foo gives 3, whereas a label stops on its
// last character. Parentheses are compared by number and not by order: a)b( has one of each and
// passes, while foo(bar has one left open and fails. A space ends a bare destination, a tab
// refuses it, and a no-break space is part of it.
TEST(MKLinkScanner, Destinations) {
  struct Case {
    const char* text;
    bool destination;
    const char* value = nullptr;
    qint64 position = 0;
  };
  const Case cases[] = {
      {"<>", true, "", 2},
      {"<foo bar>", true, "foo bar", 9},
      {"<foo\nbar>", false},
      {"<a<b>", false},
      {"<a\\<b>", true, "a\\<b", 6},
      {"foo(bar)baz qux", true, "foo(bar)baz", 11},
      {"foo(bar\n", false},
      {"a)b(\n", true, "a)b(", 4},
      {"a\tb", false},
      {"foo", true, "foo", 3},
      {"a\xC2\xA0"
       "b c",
       true,
       "a\xC2\xA0"
       "b",
       3},
      {"\n", false},  // nothing before the line end: no destination
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Characters chars(c.text);
    qint64 position = 0;
    MKLinkScanner::LinkDestination result;
    ASSERT_EQ(MKLinkScanner::ParseLinkDestination(chars.Array(), position, result), c.destination);
    if (!c.destination) {
      EXPECT_EQ(position, 0);
      continue;
    }
    EXPECT_EQ(U8(result.Destination), c.value);
    // Length leaves out the angle brackets: it is 7 for the nine characters of <foo bar>.
    EXPECT_EQ(result.Length, qint64(U32(c.value).size()));
    EXPECT_EQ(position, c.position);
  }
}

// The return value says that a title was begun, and Valid says whether it can be used, so a caller
// needs both. A good title leaves the position on its closing delimiter. When other text follows
// the title the position stays at 0, but an unclosed title moves it to the last character, 4 in
// the five characters of 'open.
TEST(MKLinkScanner, Titles) {
  struct Case {
    const char* text;
    bool found, valid;
    const char* value;
    qint64 position;
  };
  const Case cases[] = {
      {"'title'\n", true, true, "title", 6},
      {"(a(b)", true, true, "a(b", 4},
      {"'two\nlines'", true, true, "two\nlines", 10},
      {"'title' x", true, false, "", 0},
      {"'title'  \n", true, true, "title", 6},
      {"'open", true, false, "", 4},
      {"x'", false, false, "", 0},
      {"\n'", false, false, "", 0},
      {"'", false, false, "", 0},
      {"'a\\'b'", true, true, "a\\'b", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Characters chars(c.text);
    qint64 position = 0;
    MKLinkScanner::LinkTitle result;
    ASSERT_EQ(MKLinkScanner::ParseLinkTitle(chars.Array(), position, result), c.found);
    EXPECT_EQ(position, c.position);
    if (!c.found) continue;
    EXPECT_EQ(result.Valid, c.valid);
    if (c.valid) {
      EXPECT_EQ(U8(result.Title), c.value);
      // The two delimiters count towards Length, unlike the angle brackets of a destination.
      EXPECT_EQ(result.Length, qint64(U32(c.value).size()) + 2);
    }
  }
}

// ---------------------------------------------------------------- definitions

const MKLinkReferenceDefinition* Definition(const MKDocument& document, const char* label) {
  // References is keyed by normalised label, so the lookup has to normalise as well. The document
  // owns the definition returned, so it must be kept for as long as the pointer is used.
  auto found = document.References.find(NormaliseLinkLabel(U32(label)));
  return found == document.References.end() ? nullptr : found->second.get();
}

TEST(MKLinkReferenceDefinitions, WhatIsAndIsNotADefinition) {
  struct Case {
    const char* text;
    const char* tree;                   // what stays in the document
    const char* label;                  // a label that must be defined, or nullptr
    const char* destination = nullptr;  // its destination
    const char* title = nullptr;        // its title
  };
  // A bad title on the destination's own line spoils the whole definition, but on the next line it
  // only ends it: foo is defined without a title and that line stays as text. A paragraph used up
  // by definitions disappears, which gives an empty tree. A definition cannot interrupt a
  // paragraph that has begun with text.
  const Case cases[] = {
      {"[foo]: /url", "", "foo", "/url", ""},
      {"[foo]:\n/url", "", "foo", "/url", ""},
      {"[foo]:", "p('[' 'foo' ']:')", nullptr},
      {"[foo]:\n\nbar", "p('[' 'foo' ']:') p('bar')", nullptr},
      {"[foo]: /url 'title' ok", "p('[' 'foo' ']: /url 'title' ok')", nullptr},
      {"[foo]: /url\n'title' ok", "p(''title' ok')", "foo", "/url", ""},
      {"[foo]: /url\n'open\nmore", "p(''open' / 'more')", "foo", "/url", ""},
      {"[foo]: /url bar", "p('[' 'foo' ']: /url bar')", nullptr},
      {"[foo]: <bar>baz", "p('[' 'foo' ']: ' raw({<bar>}) 'baz')", nullptr},
      {"[foo]: /url 'the title'", "", "foo", "/url", "the title"},
      {"[foo]: /url\n  \"two\nlines\"  \n[bar]: /b", "", "bar", "/b", ""},
      {"[foo]: <>", "", "foo", "", ""},
      {"[foo]: /f&ouml;\\* \"t&amp;\\\"\"", "", "foo", "/f\u00F6*", "t&\""},
      {"[foo]: \\&amp;", "", "foo", "&amp;", ""},
      {"text\n[foo]: /url", "p('text' / '[' 'foo' ']: /url')", nullptr},
      {"   [foo]: /url", "", "foo", "/url", ""},
      {"[]: /url", "p('[' ']: /url')", nullptr},
      {"[\u00C4B]: /u", "", "\u00E4b", "/u", ""},
      {"[foo]: /url \"\"\nx", "p('x')", "foo", "/url", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto document = Parse(c.text);
    EXPECT_EQ(Written(*document), c.tree);
    if (!c.label) {
      // The whole table must be empty, so a definition stored under some unexpected label fails as
      // well.
      EXPECT_TRUE(document->References.empty());
      continue;
    }
    const MKLinkReferenceDefinition* definition = Definition(*document, c.label);
    ASSERT_NE(definition, nullptr);
    // Both texts are compared for every case with a label, so such a case must give a destination
    // and a title, with an empty string where there is none.
    EXPECT_EQ(U8(definition->LinkDestination->Value), c.destination);
    EXPECT_EQ(U8(definition->LinkTitle->Value), c.title);
  }
}

// Three definitions leave two entries, since Foo Bar and foo, line ending, bar normalise to one
// key and the first is kept. The capital sharp s folds to two letters, so both SS and ss find it.
TEST(MKLinkReferenceDefinitions, FirstDefinitionWinsUnderOneNormalisedLabel) {
  auto document = Parse("[Foo  Bar]: /a\n[foo\nbar]: /b\n[\u1E9E]: /sharp\n\n[FOO BAR] [ss]");
  ASSERT_EQ(document->References.size(), 2u);
  EXPECT_EQ(U8(Definition(*document, "foo bar")->LinkDestination->Value), "/a");
  EXPECT_EQ(U8(Definition(*document, "SS")->LinkDestination->Value), "/sharp");
  EXPECT_EQ(Written(*document), "p(link</a>('FOO BAR') ' ' link</sharp>('ss'))");
}

TEST(MKLinkReferenceDefinitions, RecordFields) {
  auto document = Parse("x\n\n  [foo]: /url 'a\nbc'\nrest");
  const MKLinkReferenceDefinition* definition = Definition(*document, "foo");
  ASSERT_NE(definition, nullptr);
  // Start is 3, where the third line begins, before its two spaces. LinkLabelStart instead counts
  // in the paragraph's characters, which lack those spaces, while the single characters keep their
  // places in the source line, hence 7 for the colon.
  EXPECT_EQ(definition->Start, 3);
  EXPECT_EQ(definition->LinkLabel, U"foo");
  EXPECT_EQ(definition->LinkLabelStart, 0);  // the paragraph drops its leading spaces
  EXPECT_EQ(definition->LinkLabelLength, 5);
  EXPECT_EQ(definition->LinkLabelOpener.Value(), U'[');
  EXPECT_EQ(definition->LinkLabelCloser.Value(), U']');
  EXPECT_EQ(definition->LinkLabelStartChar.Value(), U'f');
  EXPECT_EQ(definition->Colon.LocalPosition(), 7);
  EXPECT_EQ(definition->LinkDestination->StartCharacter.Value(), U'/');
  EXPECT_EQ(definition->LinkDestination->Length, 4);
  EXPECT_TRUE(definition->HasDestination());
  EXPECT_TRUE(definition->HasTitle());
  const MKLinkTitle& title = *definition->LinkTitle;
  EXPECT_EQ(title.Value, U"a\nbc");
  EXPECT_EQ(title.Length, 6);
  EXPECT_EQ(title.OpeningDelimiter.LocalPosition(), 14);
  EXPECT_EQ(title.ClosingDelimiter.LineNumber(), 4);
  // A title has one block for each line it covers. The line feed belongs to none of them, so the
  // lengths 1 and 2 add up to one less than the four characters of the value.
  ASSERT_EQ(title.ValueBlocks.size(), 2u);
  EXPECT_EQ(title.ValueBlocks[0].Length, 1);
  EXPECT_EQ(title.ValueBlocks[0].LineNumber, 3);
  EXPECT_EQ(title.ValueBlocks[0].LocalStart, 15);
  // The third line starts at 3 and the letter a is at 15 within it, which gives 18.
  EXPECT_EQ(title.ValueBlocks[0].AbsoluteStart, 18);
  EXPECT_EQ(title.ValueBlocks[1].Length, 2);
  EXPECT_EQ(title.ValueBlocks[1].LineNumber, 4);
  EXPECT_EQ(title.ValueBlocks[1].LocalStart, 0);
  EXPECT_EQ(Written(*document), "p('x') p('rest')");

  auto empty = Parse("[e]: /u ''\n[n]: /u\n['\n]: /v");
  EXPECT_FALSE(Definition(*empty, "e")->HasTitle());
  // HasTitle is false both for an empty title and for none at all. Length tells them apart: 2 for
  // the pair of quotes, 0 where nothing was written.
  EXPECT_EQ(Definition(*empty, "e")->LinkTitle->Length, 2);
  EXPECT_TRUE(Definition(*empty, "e")->LinkTitle->ValueBlocks.empty());
  EXPECT_FALSE(Definition(*empty, "n")->HasTitle());
  EXPECT_EQ(Definition(*empty, "n")->LinkTitle->Length, 0);
}

// No blank line separates the definitions, so all 2000 have to come off the front of a single
// paragraph, one after another, leaving its last line as text. The link in that line resolves to
// the last definition, which shows that the run was read to its end.
TEST(MKLinkReferenceDefinitions, ManyDefinitionsInOneParagraph) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "[l" + std::to_string(i) + "]: /u" + std::to_string(i) + "\n";
  text += "[l1999] after";
  auto document = Parse(text.c_str());
  EXPECT_EQ(document->References.size(), 2000u);
  EXPECT_EQ(Written(*document), "p(link</u1999>('l1999') ' after')");
}

}  // namespace
