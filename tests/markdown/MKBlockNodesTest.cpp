/*
 * Tests the block nodes apart from the parser: each test builds a small tree by hand, sets the
 * fields the parser would set, calls Finalise and inspects the result. Finalise is where a list
 * settles its tightness, a paragraph trims its end, a heading takes its content and code blocks
 * tidy their lines. In the expected strings "|" stands for a line ending among the characters.
 */
#include "markdown/model/MKException.h"
#include "tests/markdown/MKTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::Testing;

class MKBlockNodes : public DocumentTest {};

// Items described as: does the item's last line end blank, and for each of
// its children whether that child ends with a blank line.
struct ItemShape {
  bool lastLineBlank;
  std::vector<bool> children;
};

// `tight` is the answer expected of the list and of each of its items.
struct TightCase {
  const char* name;
  std::vector<ItemShape> items;
  bool tight;
};

// A blank ending loosens a list when something in the list follows it, be it another item or
// another child of the same item. The same blank at the very end of the list changes nothing.
TEST_F(MKBlockNodes, ListDecidesTightOrLoose) {
  const TightCase cases[] = {
      {"no blank lines", {{false, {false}}, {false, {false}}}, true},
      {"blank item before another", {{true, {false}}, {false, {false}}}, false},
      {"only the last item blank", {{false, {false}}, {true, {false}}}, true},
      {"last child of last item blank", {{false, {false}}, {false, {true}}}, true},
      {"blank child followed by a child", {{false, {true, false}}}, false},
      {"blank last child of an earlier item", {{false, {true}}, {false, {false}}}, false},
      {"item without children", {{false, {}}}, true},
      {"no items", {}, true},
  };
  for (const TightCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = AddChild<MKListBlock>(document.get(), 0);
    list->ListData = std::make_shared<MKListData>();
    std::vector<std::shared_ptr<MKListItemBlock>> items;
    for (const ItemShape& shape : c.items) {
      auto item = AddChild<MKListItemBlock>(list.get(), 0);
      // The first item shares its data object with the list, as in a parsed tree; later items have
      // their own, which the last check below expects Finalise to leave alone.
      item->ListData = items.empty() ? list->ListData : std::make_shared<MKListData>();
      item->IsLastLineBlank = shape.lastLineBlank;
      for (bool blank : shape.children) AddChild<MKParagraphBlock>(item.get(), 0)->IsLastLineBlank = blank;
      items.push_back(item);
    }
    list->Finalise(nullptr);
    EXPECT_EQ(list->ListData->IsTight, c.tight);
    for (const auto& item : items) {
      EXPECT_EQ(item->IsChildOfTightList, c.tight);
      // The mark goes on the items; their paragraphs stay unmarked.
      for (const auto& child : item->Children) EXPECT_FALSE(child->IsChildOfTightList);
    }
    if (items.size() > 1) {
      EXPECT_FALSE(items[1]->ListData->IsTight);
    }
  }
}

// The blank line is recorded deep down, on the nested list's item, so the outer list has to look
// through its last children to find it. It counts when an outer item or a sibling of the nested
// list follows.
TEST_F(MKBlockNodes, NestedListEndingBlankLoosensTheOuterListOnlyWhenFollowed) {
  auto build = [&](bool outerHasNextItem, bool nestedHasNextChild) {
    auto list = AddChild<MKListBlock>(document.get(), 0);
    list->ListData = std::make_shared<MKListData>();
    auto item = AddChild<MKListItemBlock>(list.get(), 0);
    auto nested = AddChild<MKListBlock>(item.get(), 0);
    AddChild<MKListItemBlock>(nested.get(), 0)->IsLastLineBlank = true;
    if (nestedHasNextChild) AddChild<MKParagraphBlock>(item.get(), 0);
    if (outerHasNextItem) AddChild<MKListItemBlock>(list.get(), 0);
    list->Finalise(nullptr);
    return list->ListData->IsTight;
  };
  EXPECT_TRUE(build(false, false));
  EXPECT_FALSE(build(true, false));
  EXPECT_FALSE(build(false, true));
}

// ListData is left null here, and Finalise must raise instead of writing the tightness through it.
TEST_F(MKBlockNodes, ListWithoutMarkerDataRaises) {
  auto list = AddChild<MKListBlock>(document.get(), 0);
  EXPECT_THROW(list->Finalise(nullptr), MKException);
}

TEST_F(MKBlockNodes, ListMarkerComparison) {
  MKListData dash, plus, one, five, paren;
  dash.BulletCharacter = U'-';
  plus.BulletCharacter = U'+';
  for (MKListData* ordered : {&one, &five, &paren}) ordered->ListType = MKListTypes::Ordered;
  five.StartNumber = 5;
  paren.ListDelimiter = MKListDelimiters::Parenthesis;
  // A copy that differs in position alone must still compare equal, since the items of one list
  // stand on different lines.
  MKListData otherDash = dash;
  otherDash.ListMarkerLocalPosition = 7;
  EXPECT_EQ(dash.Operator_Compare(otherDash), 0);
  EXPECT_EQ(dash.Operator_Compare(plus), -1);
  // 0 means the markers can belong to one list: "1." and "5." do, while another bullet, another
  // delimiter or another list type gives -1.
  EXPECT_EQ(one.Operator_Compare(five), 0);
  EXPECT_EQ(one.Operator_Compare(paren), -1);
  EXPECT_EQ(dash.Operator_Compare(one), -1);
}

// Of the table parts, the cell is the one that holds inline content; the others hold further
// blocks.
TEST_F(MKBlockNodes, NewTablePartsHaveTheirDefaults) {
  const MKTableBlock table(nullptr, 0);
  EXPECT_TRUE(table.ColumnAlignments.empty());
  EXPECT_EQ(table.ColumnCount, 0);
  EXPECT_EQ(table.DelimiterLineNumber, -1);
  EXPECT_FALSE(table.IsInlineContainer());
  const MKTableCellBlock cell(nullptr, 0);
  EXPECT_EQ(cell.Alignment, MKTableColumnAlignments::None);
  EXPECT_EQ(cell.ColumnIndex, 0);
  EXPECT_FALSE(cell.IsHeader);
  EXPECT_TRUE(cell.IsInlineContainer());
  EXPECT_FALSE(MKTableHeadBlock(nullptr, 0).IsInlineContainer());
  EXPECT_FALSE(MKTableBodyBlock(nullptr, 0).IsInlineContainer());
  EXPECT_FALSE(MKTableRowBlock(nullptr, 0).IsInlineContainer());
}

TEST_F(MKBlockNodes, TableCellTakesLinesAsCharacters) {
  auto cell = std::make_shared<MKTableCellBlock>(document.get(), 0);
  cell->AddLine(source.Add(" a b "), 0, 0);
  // The leading space is dropped when the line is added, while the trailing space and the line
  // ending stay.
  EXPECT_EQ(Shown(cell->Characters), "a b |");
}

// Plain spaces go, but a tab or no-break space at the end stays. In "foo  " followed by "bar" the
// two spaces remain, as they are not on the last line.
TEST_F(MKBlockNodes, ParagraphTrimsOnlyTheEndOfItsLastLine) {
  struct Case {
    std::vector<const char*> lines;
    const char* expected;
  } cases[] = {
      {{"foo   "}, "foo"},     {{"foo\t"}, "foo\t"}, {{"foo\xC2\xA0"}, "foo\xC2\xA0"}, {{"foo  ", "bar"}, "foo  |bar"},
      {{"foo", "  "}, "foo|"},
  };
  for (const Case& c : cases) {
    auto paragraph = AddChild<MKParagraphBlock>(document.get(), 0);
    for (const char* line : c.lines) paragraph->AddLine(source.Add(line), 0, 0);
    paragraph->Finalise(nullptr);
    EXPECT_EQ(Shown(paragraph->Characters), c.expected) << c.lines[0];
  }
}

// No-break spaces count as white space for emptiness, so nothing is left and the paragraph takes
// itself out of its parent's children.
TEST_F(MKBlockNodes, EmptyParagraphLeavesItsParent) {
  auto paragraph = AddChild<MKParagraphBlock>(document.get(), 0);
  paragraph->AddLine(source.Add("\xC2\xA0\xC2\xA0"), 0, 0);
  paragraph->AddLine(source.Add(" "), 0, 0);
  paragraph->Finalise(nullptr);
  EXPECT_TRUE(paragraph->Characters.empty());
  EXPECT_TRUE(document->Children.empty());

  // With no parent there is nothing to be removed from, and Finalise must cope with the null
  // pointer.
  auto detached = std::make_shared<MKParagraphBlock>(nullptr, 0);
  detached->Finalise(nullptr);
  EXPECT_TRUE(detached->Characters.empty());
}

// A heading line, as the block parser would describe it.
struct ATXCase {
  const char* line;
  qint64 prefix;  // characters before the first "#" (indentation, quote marker)
  // `openingLength` includes the white space after the marks. The closing start counts from the
  // start of the line and is -1 without a closing sequence.
  qint64 level, openingLength, closingCount, closingLocalStart;
  const char* content;
  // -1 when the content is nothing but the line ending, which has no place among the line's
  // characters.
  qint64 firstLocalPosition;
};

// In "  ## foo ##" the prefix 2 and the opening length 3 put the content at 5, and the closing
// sequence at 9 ends it, leaving "foo " and a line ending.
TEST_F(MKBlockNodes, ATXHeadingTakesItsContentFromItsLine) {
  const ATXCase cases[] = {
      {"# foo", 0, 1, 2, 0, -1, "foo|", 2},
      {"## foo ##", 0, 2, 3, 2, 7, "foo |", 3},
      {"  ## foo ##", 2, 2, 3, 2, 9, "foo |", 5},
      {"> ## foo ##", 2, 2, 3, 2, 9, "foo |", 5},
      {"#", 0, 1, 1, 0, -1, "|", -1},
      {"### ###", 0, 3, 4, 3, 4, "|", -1},
      {"# foo#", 0, 1, 2, 0, -1, "foo#|", 2},
      {"# foo\t#", 0, 1, 2, 0, -1, "foo\t#|", 2},
      {"# foo   ", 0, 1, 2, 0, -1, "foo   |", 2},
  };
  for (const ATXCase& c : cases) {
    SCOPED_TRACE(c.line);
    const TextLine& line = source.Add(c.line);
    auto heading = AddChild<MKATXHeadingBlock>(document.get(), line.Start + c.prefix);
    heading->Level = c.level;
    heading->OpeningSequenceLength = c.openingLength;
    heading->ClosingSequenceCount = c.closingCount;
    heading->ClosingSequenceLocalStart = c.closingLocalStart;
    heading->Finalise(&line);
    EXPECT_EQ(Shown(heading->Characters), c.content);
    EXPECT_EQ(heading->Characters.front().LocalPosition(), c.firstLocalPosition);
    EXPECT_EQ(heading->HasClosingSequence(), c.closingCount > 0);
    // Closing again must not append the content a second time.
    heading->Finalise(&line);
    EXPECT_EQ(Shown(heading->Characters), c.content) << "a second close changes nothing";
  }
  auto heading = AddChild<MKATXHeadingBlock>(document.get(), 0);
  EXPECT_THROW(heading->Finalise(nullptr), MKException);
}

TEST_F(MKBlockNodes, SetextHeadingKeepsItsParagraphCharacters) {
  auto heading = AddChild<MKSetextHeadingBlock>(document.get(), 0);
  heading->AddLine(source.Add("Foo"), 0, 0);
  // The underline's line is passed in but its characters do not join the heading.
  heading->Finalise(&source.Add("==="));
  EXPECT_EQ(Shown(heading->Characters), "Foo|");

  auto emptied = AddChild<MKSetextHeadingBlock>(document.get(), 0);
  // Characters holding just a line ending are cleared on closing.
  emptied->Characters.push_back(MKCharacter::CreateLineEnding(&source[0]));
  emptied->Finalise(nullptr);
  EXPECT_TRUE(emptied->Characters.empty());
}

TEST_F(MKBlockNodes, IndentedCodeDropsOneBlankLineAtEachEnd) {
  auto codeOf = [&](std::vector<const char*> lines) {
    auto code = AddChild<MKIndentedCodeBlock>(document.get(), 0);
    for (const char* text : lines) code->AddLine(source.Add(text), 0, 0);
    code->Finalise(nullptr);
    std::string shown;
    // Brackets around each line make an empty one visible in the expected string.
    for (const auto& child : code->Children) shown.append("[").append(U8(AsTextBlock(*child).Contents)).append("]");
    return shown;
  };
  EXPECT_EQ(codeOf({"foo", "", "bar"}), "[foo][][bar]");
  EXPECT_EQ(codeOf({"foo", ""}), "[foo]");
  EXPECT_EQ(codeOf({"foo", "", ""}), "[foo][]");
  EXPECT_EQ(codeOf({"", "foo", ""}), "[foo]");
  // A lone blank line is kept, though a blank line at either end of a longer block is dropped.
  EXPECT_EQ(codeOf({"  "}), "[  ]");
}

TEST_F(MKBlockNodes, FencedCodeMovesItsFirstLineIntoTheInfoString) {
  struct Case {
    const char* opening;
    const char* info;
    bool hasInfo;
  } cases[] = {{" json", " json", true}, {"", "", false}, {"   ", "   ", true}, {" a&amp;\\*", " a&amp;\\*", true}};
  for (const Case& c : cases) {
    const TextLine& line = source.Add((std::string("```") + c.opening).c_str());
    auto code = AddChild<MKFencedCodeBlock>(document.get(), line.Start);
    // Added from index 3, past the fence, this first line becomes the info string as written, with
    // no references or escapes decoded; the next line is the first content.
    code->AddLine(line, 3, 0);
    code->AddLine(source.Add("content"), 0, 0);
    code->Finalise(nullptr);
    EXPECT_EQ(U8(code->InfoString), c.info);
    EXPECT_EQ(code->InfoStringLength, qint64(U32(c.info).size()));
    EXPECT_EQ(code->HasInfoString(), c.hasInfo);
    EXPECT_EQ(code->InfoStringLocalStart, 3);
    EXPECT_EQ(code->InfoStringStart, line.Start + 3);
    ASSERT_EQ(code->Children.size(), 1);
    EXPECT_EQ(U8(AsTextBlock(*code->Children[0]).Contents), "content");
    code->Finalise(nullptr);
    EXPECT_EQ(code->Children.size(), 1) << "a second close changes nothing";
  }
  auto empty = AddChild<MKFencedCodeBlock>(document.get(), 0);
  empty->Finalise(nullptr);
  EXPECT_EQ(empty->InfoStringLength, 0);
  EXPECT_EQ(empty->ClosingFenceLineNumber, -1);
  EXPECT_FALSE(empty->ShouldClose);

  auto wrong = AddChild<MKFencedCodeBlock>(document.get(), 0);
  AddChild<MKParagraphBlock>(wrong.get(), 0);
  // The children must be text lines; a paragraph among them makes closing raise.
  EXPECT_THROW(wrong->Finalise(nullptr), MKException);
}

TEST_F(MKBlockNodes, HTMLBlockKinds) {
  // A new block has no kind set yet and must not pass for kind 6 or 7.
  MKHTMLBlock block(nullptr, 0);
  EXPECT_FALSE(block.IsType6Or7());
  for (qint64 kind = 1; kind <= 7; ++kind) {
    block.HTMLBlockType = MKHTMLBlockTypes(kind);
    EXPECT_EQ(block.IsType6Or7(), kind >= 6) << kind;
  }
}

TEST_F(MKBlockNodes, TextBlockNeedsItsLine) {
  EXPECT_THROW(MKTextBlock(nullptr, 0, 0, U"x", 0, nullptr), MKException);
  const TextLine line(3, 40, U"x");
  const MKTextBlock spaces(nullptr, 40, 0, U" ", 0, &line);
  // A line holding one space does not count as blank at this level; its line number comes from the
  // TextLine.
  EXPECT_FALSE(spaces.IsBlank());
  EXPECT_EQ(spaces.LineNumber, 3);
}

}  // namespace
