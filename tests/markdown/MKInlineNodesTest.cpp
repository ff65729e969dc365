/*
 * Builds inline nodes by hand, without scanning for them, and checks what their constructors store
 * and what Finalise then derives from the parent paragraph. Text runs, code spans and raw HTML are
 * given a start and an end and take their content from the parent's characters in Finalise; links,
 * emphasis and reference definitions are checked straight after construction. Indices into a
 * paragraph count each line ending as one character. Absolute positions count from the start of
 * the source, local ones from the start of the line.
 */
#include "markdown/model/MKException.h"
#include "tests/markdown/MKTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::Testing;

// Children of a code span or inline HTML: "[text]" per text block, "~" per soft break.
std::string Shown(const MKBlock& node) {
  std::string shown;
  for (const auto& child : node.Children) {
    if (child->Type == MKBlockTypes::SoftBreak) {
      shown += "~";
    } else {
      shown.append("[").append(U8(AsTextBlock(*child).Contents)).append("]");
    }
  }
  return shown;
}

class MKInlineNodes : public DocumentTest {
 protected:
  // A paragraph holding `lines` as the block parser gives them; the
  // paragraph starts where its first line does.
  std::shared_ptr<MKParagraphBlock> Paragraph(std::vector<const char*> lines) {
    auto paragraph = std::make_shared<MKParagraphBlock>(document.get(), 0);
    document->Children.push_back(paragraph);
    for (const char* text : lines) {
      const TextLine& line = source.Add(text);
      if (paragraph->Characters.empty()) paragraph->Start = line.Start;
      paragraph->AddLine(line, 0, 0);
    }
    return paragraph;
  }
  // The countdown runs only on a match, so occurrence 1 skips one match and returns the second.
  // The result is an index into the paragraph, not an absolute position, and -1 when there are too
  // few matches; callers use it as an index directly, so ask for a character the text has.
  qint64 IndexOf(const MKParagraphBlock& paragraph, char32_t value, int occurrence = 0) {
    for (size_t i = 0; i < paragraph.Characters.size(); ++i) {
      if (paragraph.Characters[i].Value() == value && occurrence-- == 0) return qint64(i);
    }
    return -1;
  }
  // open and close are the indices of the first backtick of each run, and ticks is the length of
  // both runs. The span reads the paragraph's characters but is not added to its children.
  std::shared_ptr<MKCodeSpan> CodeSpan(MKParagraphBlock& paragraph, qint64 open, qint64 close, qint64 ticks) {
    const MKCharacter& opening = paragraph.Characters[size_t(open)];
    auto span = std::make_shared<MKCodeSpan>(&paragraph, paragraph.Start + open, open, opening.LineNumber(), ticks,
                                             close, opening, paragraph.Characters[size_t(close)]);
    span->Finalise(nullptr);
    return span;
  }
};

// ParentStart is an index into the parent, while EndPosition is absolute and included. Of "hello",
// line ending, "there", indices 3 to 7 are taken and the line ending at 5 is dropped.
TEST_F(MKInlineNodes, InlineTextTakesItsRangeWithoutLineEndings) {
  auto paragraph = Paragraph({"hello", "there"});
  auto text = std::make_shared<MKInlineText>(paragraph.get());
  EXPECT_EQ(text->Start, 0);
  text->ParentStart = 3;
  text->EndPosition = paragraph->Start + 7;  // "lo", the line ending, "th"
  text->Finalise(nullptr);
  EXPECT_EQ(U8(ToString(text->Characters)), "loth");
  EXPECT_TRUE(text->Children.empty());

  // An end one place before the start means an empty run, not an error.
  auto empty = std::make_shared<MKInlineText>(paragraph.get());
  empty->ParentStart = 3;
  empty->EndPosition = paragraph->Start + 2;
  empty->Finalise(nullptr);
  EXPECT_TRUE(empty->Characters.empty());
}

TEST_F(MKInlineNodes, InlineTextOutsideItsParentRaises) {
  auto paragraph = Paragraph({"ab"});
  // The paragraph holds three characters, "ab" and the line ending, so an end at 5 lies outside.
  // This run and the one without a parent can both be constructed; it is Finalise that raises.
  auto beyond = std::make_shared<MKInlineText>(paragraph.get());
  beyond->EndPosition = paragraph->Start + 5;
  EXPECT_THROW(beyond->Finalise(nullptr), MKException);
  auto orphan = std::make_shared<MKInlineText>(nullptr);
  EXPECT_THROW(orphan->Finalise(nullptr), MKException);
}

TEST_F(MKInlineNodes, CodeSpanPositions) {
  auto paragraph = Paragraph({"a `b` c"});
  auto span = CodeSpan(*paragraph, 2, 4, 1);
  EXPECT_EQ(span->LocalStart, 2);
  EXPECT_EQ(span->ParentClosingBacktickStringStart, 4);
  EXPECT_EQ(span->LineNumber, 1);
  // The end is the last backtick of the closing run, close + ticks - 1, here 4 + 1 - 1.
  EXPECT_EQ(span->EndPosition, 4);
  ASSERT_EQ(Shown(*span), "[b]");
  const auto& block = AsTextBlock(*span->Children[0]);
  EXPECT_EQ(block.Start, 3);
  EXPECT_EQ(block.LocalStart, 3);
  EXPECT_EQ(block.LineNumber, 1);
}

TEST_F(MKInlineNodes, CodeSpanOverTwoLines) {
  auto paragraph = Paragraph({"`a", "b`"});  // the second line starts at 3
  auto span = CodeSpan(*paragraph, 0, 4, 1);
  EXPECT_EQ(span->EndPosition, 4);
  ASSERT_EQ(Shown(*span), "[a]~[b]");
  EXPECT_EQ(span->Children[0]->Start, 1);
  // Inside a code span the soft break takes the start of the next line, 3, not the line ending at
  // 2, so it shares its position with the block after it.
  EXPECT_EQ(span->Children[1]->Start, 3);
  const auto& second = AsTextBlock(*span->Children[2]);
  EXPECT_EQ(second.Start, 3);
  EXPECT_EQ(second.LocalStart, 0);
  EXPECT_EQ(second.LineNumber, 2);
}

// Spaces next to the backticks are kept in the tree. A line ending there gives neither an empty
// block nor a soft break, so a span holding just a line ending has no children. Backslashes and
// references stay as written.
TEST_F(MKInlineNodes, CodeSpanContentShapes) {
  struct Case {
    std::vector<const char*> lines;
    qint64 ticks;
    const char* children;
  } cases[] = {
      {{"`foo`"}, 1, "[foo]"},     {{"`` a`b ``"}, 2, "[ a`b ]"},
      {{"` `"}, 1, "[ ]"},         {{"`foo  ", "bar`"}, 1, "[foo  ]~[bar]"},
      {{"`", "foo`"}, 1, "[foo]"}, {{"`foo", "`"}, 1, "[foo]"},
      {{"`", "`"}, 1, ""},         {{"`\\*&amp;`"}, 1, "[\\*&amp;]"},
  };
  for (const Case& c : cases) {
    auto paragraph = Paragraph(c.lines);
    qint64 close = qint64(paragraph->Characters.size()) - 1 - c.ticks;  // before the final line ending
    auto span = CodeSpan(*paragraph, 0, close, c.ticks);
    EXPECT_EQ(Shown(*span), c.children) << c.lines[0];
  }
}

TEST_F(MKInlineNodes, CodeSpanOutsideItsParentRaises) {
  auto paragraph = Paragraph({"`a`"});
  const MKCharacter& tick = paragraph->Characters[0];
  // Closing index 9 is past the paragraph's 4 characters, which the constructor accepts and
  // Finalise refuses. A default MKCharacter as the closing character is refused by the constructor
  // itself.
  auto span = std::make_shared<MKCodeSpan>(paragraph.get(), 0, 0, 1, 1, 9, tick, tick);
  EXPECT_THROW(span->Finalise(nullptr), MKException);
  EXPECT_THROW(MKCodeSpan(paragraph.get(), 0, 0, 1, 1, 2, tick, MKCharacter()), MKException);
}

TEST_F(MKInlineNodes, InlineHTMLCopiesItsSourceLines) {
  auto paragraph = Paragraph({"a <b> c"});
  auto html = std::make_shared<MKInlineHTML>(paragraph.get(), paragraph->Start + 2, 2, 2, paragraph->Characters[4], 4);
  html->Finalise(nullptr);
  EXPECT_EQ(html->EndPosition, 4);
  EXPECT_FALSE(html->IsAutoLink);
  ASSERT_EQ(Shown(*html), "[<b>]");
  EXPECT_EQ(html->Children[0]->Start, 2);
  EXPECT_EQ(AsTextBlock(*html->Children[0]).LocalStart, 2);

  auto comment = Paragraph({"x <!-- one  ", "  two -->"});
  const qint64 open = IndexOf(*comment, U'<');
  const qint64 close = IndexOf(*comment, U'>');
  auto node = std::make_shared<MKInlineHTML>(comment.get(), comment->Start + open, open, 2,
                                             comment->Characters[size_t(close)], close);
  node->Finalise(nullptr);
  // Each source line becomes its own block with no soft break between, unlike in a code span.
  // Trailing spaces of the first line stay; the indent of the second is gone.
  EXPECT_EQ(Shown(*node), "[<!-- one  ][two -->]");
  EXPECT_EQ(node->EndPosition, comment->Characters[size_t(close)].AbsolutePosition());
}

TEST_F(MKInlineNodes, LinkNodesCopyTheirRecord) {
  auto paragraph = Paragraph({"[a](/u \"t\")"});
  MKInlineLinkData data(false, MKLinkTypes::Inline);
  data.Characters = {paragraph->Characters[1]};
  data.Label = std::make_shared<MKLinkLabel>(1, U"a", data.Characters);
  data.Destination = std::make_shared<MKLinkDestination>(paragraph->Characters[4], U"/u", 2, paragraph->Characters[5]);
  data.Title = std::make_shared<MKLinkTitle>(paragraph->Characters[7]);
  data.Title->Value = U"t";
  data.Title->Length = 3;
  data.OpenerCharacter = paragraph->Characters[0];
  data.CloserCharacter = paragraph->Characters[2];
  auto link = std::make_shared<MKInlineLink>(paragraph.get(), paragraph->Start, data);
  EXPECT_EQ(link->Type, MKBlockTypes::InlineLink);
  EXPECT_EQ(link->LinkType, MKLinkTypes::Inline);
  EXPECT_EQ(U8(link->Label->Value), "a");
  EXPECT_EQ(link->Characters, data.Characters);
  EXPECT_EQ(link->Destination, data.Destination);  // shared, not copied
  EXPECT_TRUE(link->HasDestination());
  EXPECT_TRUE(link->HasTitle());
  EXPECT_EQ(link->FullReferenceLabelLength, 0);
  EXPECT_EQ(link->EndPosition, -1);

  MKInlineLinkData empty(true, MKLinkTypes::Inline);
  // Objects with an empty value count as absent, and so does a null title, so ask HasDestination
  // and HasTitle rather than testing the pointers.
  empty.Destination = std::make_shared<MKLinkDestination>();
  empty.Title = std::make_shared<MKLinkTitle>();
  auto image = std::make_shared<MKInlineImage>(paragraph.get(), 0, empty);
  EXPECT_EQ(image->Type, MKBlockTypes::InlineImage);
  EXPECT_FALSE(image->HasDestination());
  EXPECT_FALSE(image->HasTitle());
  image->Title.reset();
  EXPECT_FALSE(image->HasTitle());
}

// -1 marks a position that was not set. AbsoluteStart of a title block begins at 0 instead, so it
// cannot show whether it was set.
TEST_F(MKInlineNodes, LinkRecordDefaults) {
  const MKInlineLinkData data(true, MKLinkTypes::ShortcutReference);
  EXPECT_TRUE(data.Characters.empty());
  EXPECT_EQ(data.EndPosition, -1);
  EXPECT_EQ(data.Start, -1);
  EXPECT_EQ(data.FullReferenceLabelLength, 0);
  EXPECT_FALSE(data.Destination || data.Title || data.Label);
  EXPECT_TRUE(data.IsInlineImage);
  EXPECT_EQ(data.LinkType, MKLinkTypes::ShortcutReference);
  const MKLinkTitleBlock block;
  EXPECT_EQ(block.LineNumber, -1);
  EXPECT_EQ(block.LocalStart, -1);
  EXPECT_EQ(block.AbsoluteStart, 0);
  EXPECT_EQ(MKLinkTitle(MKCharacter()).Length, 0);
}

TEST_F(MKInlineNodes, ReferenceDefinitionDecodesItsValues) {
  auto destination = std::make_shared<MKLinkDestination>();
  destination->Value = U"/a&amp;b\\*";
  destination->Length = 10;
  auto title = std::make_shared<MKLinkTitle>();
  title->Value = U"&quot;t\\\"";
  // The constructor decodes the shared records in place, so the caller's own objects change: the
  // 10 source characters of the destination become 5.
  const MKLinkReferenceDefinition definition(0, {}, {}, U"foo", {}, 0, 5, {}, destination, title, 12);
  EXPECT_EQ(U8(destination->Value), "/a&b*");
  EXPECT_EQ(U8(title->Value), "\"t\"");
  EXPECT_EQ(definition.LinkDestination, destination);
  EXPECT_TRUE(definition.HasDestination());
  EXPECT_TRUE(definition.HasTitle());
  EXPECT_EQ(destination->Length, 10);  // lengths are not recomputed
  EXPECT_THROW(MKLinkReferenceDefinition(0, {}, {}, U"x", {}, 0, 0, {}, nullptr, title, 0), MKException);
}

TEST_F(MKInlineNodes, EmphasisNodes) {
  auto paragraph = Paragraph({"**a**"});
  const MKEmphasis emphasis(paragraph.get(), 3);
  const MKStrongEmphasis strong(paragraph.get(), 3);
  EXPECT_EQ(emphasis.Type, MKBlockTypes::Emphasis);
  EXPECT_EQ(strong.Type, MKBlockTypes::StrongEmphasis);
  EXPECT_EQ(strong.Start, 3);
  EXPECT_EQ(strong.LineNumber, 1);
  EXPECT_EQ(strong.ClosingDelimiterLineNumber, 1);
  EXPECT_TRUE(strong.Characters.empty());
  EXPECT_EQ(strong.Document(), document.get());
}

}  // namespace
