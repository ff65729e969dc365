/*
 * Feeds lines to block nodes by hand, with no parser involved, and checks what each node makes of
 * them. AddLine takes a line, an offset into it and a count of phantom spaces; a paragraph gathers
 * the text in its own Characters, while a fenced code block gets a text block child for each line.
 * Finalise then closes a node, after which it refuses further lines, and does the tidying that
 * depends on the children being complete. The last tests cover the queries on kinds, blank lines
 * and whitespace runs that work on the finished characters and children.
 */
#include "markdown/model/MKException.h"
#include "tests/markdown/MKTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::Testing;

// GoogleTest builds a new fixture for each test, so document and source start afresh and line
// numbers and offsets can be written out as constants.
class MKLineIntake : public DocumentTest {};

// The two leading spaces and the three phantom spaces leave no trace, while the trailing spaces
// stay. Shown writes a line ending as a bar.
TEST_F(MKLineIntake, InlineContainerDropsLeadingWhitespaceAndEndsTheLine) {
  auto paragraph = AddChild<MKParagraphBlock>(document.get(), 0);
  paragraph->AddLine(source.Add("  foo bar  "), 0, 3);
  EXPECT_EQ(Shown(paragraph->Characters), "foo bar  |");
  EXPECT_TRUE(paragraph->Children.empty());

  // A no-break space counts as whitespace on intake, although TextLine::IsBlank does not count it
  // as blank.
  paragraph->AddLine(source.Add(" \t\xC2\xA0"), 0, 0);  // whitespace only: just a line ending
  EXPECT_EQ(Shown(paragraph->Characters), "foo bar  ||");
  paragraph->AddLine(source.Add("abc"), 3, 0);  // nothing left of the line: nothing at all
  EXPECT_EQ(Shown(paragraph->Characters), "foo bar  ||");
}

// Nine characters and one line ending put the second line at 10, so offset 4 lands at 14 in the
// source and the third character kept at 16.
TEST_F(MKLineIntake, CharactersKnowTheirPlaceInTheSource) {
  source.Add("012345678");  // the next line starts at 10
  const TextLine& line = source.Add("abcdxyz");
  auto paragraph = AddChild<MKParagraphBlock>(document.get(), 0);
  paragraph->AddLine(line, 4, 0);
  ASSERT_EQ(paragraph->Characters.size(), 4u);
  EXPECT_EQ(paragraph->Characters[0].LocalPosition(), 4);
  EXPECT_EQ(paragraph->Characters[0].AbsolutePosition(), 14);
  EXPECT_EQ(paragraph->Characters[2].AbsolutePosition(), 16);
  EXPECT_EQ(paragraph->Characters[0].LineNumber(), 2);
}

// Unlike a paragraph, the code block keeps the tab at offset 4 and records the phantom spaces
// instead of dropping them. Start is 10 + 4 = 14, and Line is the address of the very line passed
// in, so that line must outlive the block.
TEST_F(MKLineIntake, OtherNodesGetOneTextBlockPerLine) {
  source.Add("012345678");
  const TextLine& line = source.Add("abcd\tcode");
  auto code = AddChild<MKFencedCodeBlock>(document.get(), 0);
  code->AddLine(line, 4, 2);
  ASSERT_EQ(code->Children.size(), 1);
  const auto& block = AsTextBlock(*code->Children[0]);
  EXPECT_EQ(U8(block.Contents), "\tcode");
  EXPECT_EQ(block.Start, 14);
  EXPECT_EQ(block.LocalStart, 4);
  EXPECT_EQ(block.PhantomSpaces, 2);
  EXPECT_EQ(block.Line, &line);
  EXPECT_EQ(block.LineNumber, 2);
  EXPECT_FALSE(block.IsOpen);
  EXPECT_TRUE(code->Characters.empty());

  // Offset 9 is the full length of the line. A paragraph adds nothing in this case, but here the
  // line still has to count as one.
  code->AddLine(line, 9, 0);  // from the end of the line: an empty text block
  ASSERT_EQ(code->Children.size(), 2);
  EXPECT_TRUE(AsTextBlock(*code->Children[1]).IsBlank());
  EXPECT_EQ(AsTextBlock(*code->Children[1]).LocalStart, 9);
}

TEST_F(MKLineIntake, ClosedNodesRefuseLines) {
  const TextLine line(12, 0, U"text");
  auto paragraph = AddChild<MKParagraphBlock>(document.get(), 0);
  paragraph->Finalise(&line);
  EXPECT_EQ(RaisedMessage([&] { paragraph->AddLine(line, 0, 0); }),
            "Attempted to add line 12 to closed container Paragraph.");
  auto item = AddChild<MKListItemBlock>(document.get(), 0);
  item->Finalise(&line);
  EXPECT_EQ(RaisedMessage([&] { item->AddLine(line, 0, 0); }),
            "Attempted to add line 12 to closed container List Item.");
  // No Finalise call is needed here: a text block refuses lines from the moment it is made.
  auto text = std::make_shared<MKTextBlock>(document.get(), 0, 0, U"x", 0, &line);
  EXPECT_EQ(RaisedMessage([&] { text->AddLine(line, 0, 0); }),
            "Attempted to add line 12 to closed container Unknown block type.");
}

// The quote loses its children only when all of them are empty paragraphs. One child of another
// sort keeps the whole list, empty paragraphs included.
TEST_F(MKLineIntake, BlockQuoteDropsOnlyEmptyParagraphs) {
  const TextLine line(1, 0, U"x");
  auto quoteOf = [&](std::vector<std::shared_ptr<MKBlock>> children) {
    auto quote = AddChild<MKBlockQuote>(document.get(), 0);
    // The children are made without a parent, so they are attached by hand before the quote is
    // closed.
    for (auto& child : children) {
      child->SetParent(quote.get());
      quote->Children.push_back(child);
    }
    quote->Finalise(&line);
    return quote->Children.size();
  };
  // A plain MKBlock with the paragraph type is enough, because the check goes by type and not by
  // class.
  auto emptyParagraph = [&] { return std::make_shared<MKBlock>(MKBlockTypes::Paragraph, nullptr, 0); };
  auto fullParagraph = [&] {
    auto p = emptyParagraph();
    p->Characters.push_back(MKCharacter(U'x', &line, 0));
    return p;
  };
  EXPECT_EQ(quoteOf({emptyParagraph(), emptyParagraph()}), 0);
  EXPECT_EQ(quoteOf({emptyParagraph(), fullParagraph()}), 2);
  // A thematic break has no characters either, so lack of text alone must not get a child dropped.
  EXPECT_EQ(quoteOf({emptyParagraph(), std::make_shared<MKBlock>(MKBlockTypes::ThematicBreak, nullptr, 0)}), 2);
  EXPECT_EQ(quoteOf({}), 0);
}

TEST_F(MKLineIntake, ListItemMarksItsChildrenOnly) {
  auto item = AddChild<MKListItemBlock>(document.get(), 0);
  auto paragraph = AddChild<MKParagraphBlock>(item.get(), 0);
  auto nested = AddChild<MKListBlock>(item.get(), 0);
  auto nestedItem = AddChild<MKListItemBlock>(nested.get(), 0);
  // Closing marks direct children and goes no deeper, which leaves nestedItem unmarked. A null
  // line is accepted.
  item->Finalise(nullptr);
  EXPECT_FALSE(item->IsOpen);
  EXPECT_TRUE(paragraph->IsChildOfListItem);
  EXPECT_TRUE(nested->IsChildOfListItem);
  EXPECT_FALSE(nestedItem->IsChildOfListItem);

  // A second close changes nothing.
  auto late = AddChild<MKParagraphBlock>(item.get(), 0);
  // Children have to be in place before the first close, since one that joins later stays
  // unmarked.
  item->Finalise(nullptr);
  EXPECT_FALSE(late->IsChildOfListItem);
}

TEST_F(MKLineIntake, InlineContainerKinds) {
  for (qint64 kind = 0; kind <= 26; ++kind) {
    const MKBlock node(MKBlockTypes(kind), nullptr, 0);
    // The kinds are raw enum values, so reordering MKBlockTypes means revising these four numbers.
    const bool inline_ = kind == 0 || kind == 15 || kind == 17 || kind == 22;
    EXPECT_EQ(node.IsInlineContainer(), inline_) << kind;
  }
  EXPECT_TRUE(MKTableCellBlock(nullptr, 0).IsInlineContainer());
}

// The answer is sought down through lists and their items, four levels here, until a node with the
// flag is found. A block quote is not looked into, so its paragraph's flag has no effect.
TEST_F(MKLineIntake, EndsWithBlankLineFollowsListsDown) {
  auto list = AddChild<MKListBlock>(document.get(), 0);
  auto item = AddChild<MKListItemBlock>(list.get(), 0);
  auto nested = AddChild<MKListBlock>(item.get(), 0);
  auto nestedItem = AddChild<MKListItemBlock>(nested.get(), 0);
  EXPECT_FALSE(list->EndsWithBlankLine());
  nestedItem->IsLastLineBlank = true;
  EXPECT_TRUE(list->EndsWithBlankLine());

  auto bare = AddChild<MKListItemBlock>(document.get(), 0);
  EXPECT_FALSE(bare->EndsWithBlankLine());
  auto quote = AddChild<MKBlockQuote>(document.get(), 0);
  AddChild<MKParagraphBlock>(quote.get(), 0)->IsLastLineBlank = true;
  EXPECT_FALSE(quote->EndsWithBlankLine());
}

// Counts whitespace from the index to the first other character: 3 from index 0, 2 from index 1.
// The end of the array and a line ending both stop the count, and an index past the end gives 0.
TEST_F(MKLineIntake, MatchWhitespaceCharactersInArray) {
  const TextLine line(1, 0, U"  \tx");
  const MKCharacterArray characters = MKCharacters(line.Value(), &line, 0);
  EXPECT_EQ(MKBlock::MatchWhitespaceCharactersInArray(characters, 0), 3);
  EXPECT_EQ(MKBlock::MatchWhitespaceCharactersInArray(characters, 1), 2);
  EXPECT_EQ(MKBlock::MatchWhitespaceCharactersInArray(characters, 3), 0);
  EXPECT_EQ(MKBlock::MatchWhitespaceCharactersInArray(characters, 9), 0);
  EXPECT_EQ(MKBlock::MatchWhitespaceCharactersInArray(MKCharacters(U"   ", &line, 0), 1), 2);
  const MKCharacterArray spaceThenEnd = {MKCharacter(U' ', &line, 0), MKCharacter::CreateLineEnding(&line)};
  EXPECT_EQ(MKBlock::MatchWhitespaceCharactersInArray(spaceThenEnd, 0), 1);
}

// The ending at index 2 moves the index to 3. With no ending ahead the index stops on the last
// character, not one past it, so a loop cannot count on progress. An index already past the end is
// left alone.
TEST_F(MKLineIntake, AdvanceToNextLineStart) {
  const TextLine line(1, 0, U"abc");
  MKBlock node(MKBlockTypes::Paragraph, nullptr, 0);
  node.Characters = {MKCharacter(U'a', &line, 0), MKCharacter(U'b', &line, 1), MKCharacter::CreateLineEnding(&line),
                     MKCharacter(U'c', &line, 2)};
  qint64 index = 0;
  node.AdvanceToNextLineStart(index);
  EXPECT_EQ(index, 3);
  node.AdvanceToNextLineStart(index);
  EXPECT_EQ(index, 3);
  node.Characters.resize(2);
  index = 0;
  node.AdvanceToNextLineStart(index);
  EXPECT_EQ(index, 1);
  index = 5;
  node.AdvanceToNextLineStart(index);
  EXPECT_EQ(index, 5);
}

}  // namespace
