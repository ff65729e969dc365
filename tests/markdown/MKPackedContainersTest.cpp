// Documents parsed with closed containers packed must give back, container by
// container, exactly the tree a plain block parse builds.

#include "markdown/model/MKCharacterPack.h"
#include "markdown/model/MKException.h"
#include "markdown/model/MKTreeWalk.h"
#include "markdown/parser/MKParser.h"
#include "markdown/render/MKHTMLRenderer.h"
#include "markdown/render/ToHTML.h"
#include "tests/markdown/MKTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::Testing;

// Every node of a tree in document order, one line each, with what the
// parser decided about it. Packed containers are unpacked as the walk reaches
// them, the way a writer does (table cells keep their text where it stands
// in the line until then).
std::string Described(MKBlock& root) {
  std::ostringstream out;
  WalkInDocumentOrder(&root, [&out](MKBlock& node) {
    node.UnpackCharacters();
    if (MKDeferredLines* lines = node.DeferredLines()) lines->MakeTextBlocks(node);
    out << qint64(node.Type) << " start " << node.Start << " line " << node.LineNumber << " open " << node.IsOpen
        << " blank " << node.IsLastLineBlank << " children " << node.Children.size() << " [";
    for (const MKCharacter& c : node.Characters) {
      out << (c.IsLineEnding() ? std::string("|") : U8(std::u32string(1, c.Value()))) << c.LineNumber() << ':'
          << c.LocalPosition() << '@' << c.AbsolutePosition() << ' ';
    }
    out << ']';
    if (node.Type == MKBlockTypes::TextBlock) {
      const auto& text = static_cast<const MKTextBlock&>(node);
      out << " text '" << U8(text.Contents) << "' from " << text.LocalStart << " phantom " << text.PhantomSpaces;
    }
    if (node.Type == MKBlockTypes::FencedCode) {
      const auto& code = static_cast<const MKFencedCodeBlock&>(node);
      out << " info '" << U8(code.InfoString) << "' at " << code.InfoStringStart << '/' << code.InfoStringLocalStart;
    }
    out << '\n';
  });
  return out.str();
}

// Paragraphs with and without definitions, headings, code, raw HTML, lists,
// quotes, tabs, tables and text outside the Basic Multilingual Plane.
const char* const kSources[] = {
    "one line",
    "two\nlines  \nand a third",
    "[a]: /u\n[b]: /v 'title'\nrest of it\n\n[a] [b]",
    "[a]: /u 'title' junk\nstays a paragraph",
    "[only]: /definitions\n[more]: /here",
    "> quoted\nlazy line\n> - item\n>   more",
    "> [a]: /u\n> [b]: /v",
    "Heading\n=======\n\n[d]: /u\nSecond\n---",
    "# ATX heading ##\n\n##    spaced   \n\n#\n",
    "```js  extra\ncode\n\n  more\n```\n\n~~~\n~~~\n\n````\nunclosed",
    "    \n    indented\n\n      deeper\n    \n\npara",
    "-\tfoo\n\n\tbar\n\n>\t\tcode in quote",
    "<div>\nraw *html*\n\n<!-- comment\nstill -->\nafter",
    "| a | b |\n|---|:-:|\n| c | d \\| e |\n| `f|g` | h |",
    "emoji \xF0\x9F\x98\x80 line\n\xF0\x9F\x98\x80 second\n\n    \xF0\x9F\x98\x80 code",
    "1. a\n\n   b\n2) c\n* d\n\n  ```\n  fenced in item\n  ```",
    "",
    "\n\n   \n",
    // Closed on their runs: trailing spaces over lines, a paragraph of
    // no-break spaces only, a bracket that starts no definition.
    "trailing   \nspaces   \n  indented second  ",
    "\xC2\xA0\xC2\xA0\n\nafter",
    "[not]: a definition? no\n[x] text",
    // Unpacked while open: a delimiter row under two lines, or with more
    // columns than the header, leaves a paragraph that takes more lines.
    "x\ny\n|---|\n| more | lines |",
    "a | b\n|-|-|-|\nafter a refused row",
    "> a | b\n> |-|-|-|\nlazy after it",
    // A setext underline under definitions only stays text.
    "[d]: /u\n===\nmore",
    // Table rows inside a quote and a list item, with text beyond the Basic
    // Multilingual Plane, escaped pipes, a short row and a row too long.
    "> | a | b |\n> |---|---|\n> | \xF0\x9F\x98\x80 x | y \\| z | extra |\n> |short|\n\n- | p |\n  |---|\n  |  q  |",
};

TEST(MKPackedContainers, UnpackedTreeEqualsThePlainOne) {
  for (const char* source : kSources) {
    const QString text = QString::fromUtf8(source);
    MKParser plainParser;
    MKParser packingParser;
    auto plain = plainParser.ParseBlocks(text);
    auto packed = packingParser.ParseBlocks(text, MKClosedContainers::Pack);
    EXPECT_FALSE(plain->PacksClosedContainers);
    EXPECT_TRUE(packed->PacksClosedContainers);
    EXPECT_EQ(Described(*packed), Described(*plain)) << source;
  }
}

TEST(MKPackedContainers, WrittenAsAPlainTreeIsWritten) {
  // Code and HTML blocks are written from their deferred lines, never made
  // into text blocks.
  for (const char* source : kSources) {
    const QString text = QString::fromUtf8(source);
    MKParser parser;
    MKHTMLRenderer renderer;
    EXPECT_EQ(ToHTML(text), renderer.VisitDocument(*parser.ParseSource(text)).value_or(QString())) << source;
  }
}

TEST(MKPackedContainers, ClosedContainersHoldNoCharactersOrTextBlocks) {
  MKParser parser;
  auto document = parser.ParseBlocks(QStringLiteral("# head\n\npara\ngraph\n\n```\ncode\n```\n\n<div>\nx\n"),
                                     MKClosedContainers::Pack);
  ASSERT_EQ(document->Children.size(), 4);
  for (const auto& block : document->Children) {
    EXPECT_TRUE(block->Characters.empty()) << qint64(block->Type);
    EXPECT_TRUE(block->Children.empty()) << qint64(block->Type);
    EXPECT_TRUE(block->HoldsCharacters() || block->DeferredLines()) << qint64(block->Type);
  }
  EXPECT_FALSE(document->Children[2]->DeferredLines()->IsEmpty());
  EXPECT_EQ(static_cast<MKFencedCodeBlock&>(*document->Children[2]).InfoStringLocalStart, 3);
}

// A code block's waiting lines give the same answers in either of their
// forms: two bytes a line while the lines follow one another and start near
// their beginning, 16 bytes once a line does not (out of order, a start
// past the packed range, a phantom count a tab cannot leave).
TEST(MKDeferredLinesTest, BothFormsGiveTheSameLines) {
  std::vector<TextLine> lines;
  qint64 start = 0;
  for (const std::u32string& text : {std::u32string(U"\tcode"), std::u32string(U""), std::u32string(U"  x \U0001F600"),
                                     std::u32string(9000, U' ') + U"far", std::u32string(U"last")}) {
    lines.emplace_back(qint64(lines.size()) + 1, start, text);
    start += qint64(text.size()) + 1;
  }
  struct Added {
    size_t line;
    qint64 from, phantom;
  };
  struct Case {
    const char* name;
    std::vector<Added> added;
  } cases[] = {
      {"packed", {{0, 1, 2}, {1, 0, 0}, {2, 2, 3}, {3, 9, 0}, {4, 4, 0}}},
      {"a line skipped", {{0, 1, 2}, {2, 2, 3}, {3, 9, 0}}},
      {"a far start", {{2, 2, 3}, {3, 9000, 0}, {4, 1, 0}}},
      {"many phantom spaces", {{0, 0, 0}, {1, 0, 4}, {2, 0, 0}}},
  };
  for (const Case& c : cases) {
    MKDeferredLines deferred;
    std::vector<std::string> expected;
    auto describe = [](const TextLine& line, qint64 from, qint64 phantom, bool blank) {
      return U8(line.Characters().substr(size_t(from)).ToU32()) + " from " + std::to_string(from) + " at " +
             std::to_string(line.Start + from) + " phantom " + std::to_string(phantom) + " empty " +
             std::to_string(from >= line.Length()) + " blank " + std::to_string(blank);
    };
    for (const Added& a : c.added) {
      deferred.Add(lines[a.line], a.from, a.phantom);
      expected.push_back(describe(lines[a.line], a.from, a.phantom, false));
    }
    deferred.MarkLastLineBlank();
    expected.back().back() = '1';
    deferred.RemoveFirst();
    expected.erase(expected.begin());
    deferred.Settle();
    auto owner = std::make_shared<MKIndentedCodeBlock>(nullptr, 0);
    std::vector<std::string> got;
    for (size_t i = 0; i < deferred.Size(); ++i) {
      const auto block = deferred.TextBlock(*owner, i);
      const std::string fromBlock =
          describe(*block->Line, block->LocalStart, block->PhantomSpaces, block->IsLastLineBlank);
      got.push_back(describe(*block->Line, deferred.LocalStart(i), deferred.PhantomSpaces(i), block->IsLastLineBlank));
      EXPECT_EQ(fromBlock, got.back()) << c.name;
      EXPECT_EQ(U8(deferred.Text(i).ToU32()), U8(block->Contents)) << c.name;
      EXPECT_EQ(deferred.Start(i), block->Start) << c.name;
      EXPECT_EQ(deferred.IsBlank(i), block->IsBlank()) << c.name;
    }
    EXPECT_EQ(got, expected) << c.name;
    deferred.RemoveLast();
    EXPECT_EQ(deferred.Size(), expected.size() - 1) << c.name;
    EXPECT_THROW(deferred.Text(expected.size()), std::out_of_range) << c.name;
    deferred.MakeTextBlocks(*owner);
    EXPECT_TRUE(deferred.IsEmpty()) << c.name;
    EXPECT_EQ(size_t(owner->Children.size()), expected.size() - 1) << c.name;
  }
}

class MKTableCellTest : public DocumentTest {};

// A body cell kept where its text stands gives, unpacked, the characters a
// cell made from its text holds; a stretch outside its line is refused.
TEST_F(MKTableCellTest, KeptTextUnpacksAsTheCellsCharacters) {
  const TextLine& line = source.Add("| a \\| \xF0\x9F\x98\x80 | b |");
  MKTableCellBlock cell(nullptr, 0);
  EXPECT_FALSE(cell.HoldsCharacters());
  cell.KeepText(line, 2, 6, true);
  EXPECT_TRUE(cell.HoldsCharacters());
  EXPECT_TRUE(cell.Characters.empty());
  cell.UnpackCharacters();
  EXPECT_EQ(cell.Characters, MKCharacters(U"a | \U0001F600", &line, 0));
  cell.UnpackCharacters();
  EXPECT_EQ(cell.Characters.size(), 5u) << "unpacked once";

  MKTableCellBlock plain(nullptr, 0);
  plain.KeepText(line, 11, 1, false);
  plain.UnpackCharacters();
  EXPECT_EQ(plain.Characters, MKCharacters(U"b", &line, 0));
  EXPECT_THROW(plain.KeepText(line, 10, 5, false), MKException);
  EXPECT_THROW(plain.KeepText(line, -1, 1, false), MKException);
}

class MKCharacterPackTest : public DocumentTest {};

TEST_F(MKCharacterPackTest, RoundTripKeepsEveryCharacter) {
  const TextLine& first = source.Add("ab c");
  const TextLine& second = source.Add("d\xF0\x9F\x98\x80");
  // From the middle of one line, a gap inside it, a line ending, a whole line,
  // two line endings in a row, a line reached again after another.
  MKCharacterArray characters = {
      MKCharacter(U'b', &first, 1),           MKCharacter(U'c', &first, 3),
      MKCharacter::CreateLineEnding(&first),  MKCharacter(U'd', &second, 0),
      MKCharacter(U'\U0001F600', &second, 1), MKCharacter::CreateLineEnding(&second),
      MKCharacter::CreateLineEnding(&second), MKCharacter(U'a', &first, 0),
  };
  const MKCharacterArray original = characters;
  MKCharacterPack pack;
  ASSERT_TRUE(pack.Pack(characters));
  EXPECT_TRUE(characters.empty());
  EXPECT_FALSE(pack.IsEmpty());
  MKCharacterArray back = {MKCharacter(U'z', &first, 9)};
  pack.Unpack(back);
  EXPECT_TRUE(pack.IsEmpty());
  ASSERT_EQ(back.size(), original.size() + 1);
  EXPECT_EQ(MKCharacterArray(back.begin() + 1, back.end()), original);
}

TEST_F(MKCharacterPackTest, StretchesAppendAsAnOpenContainerTakesLines) {
  const TextLine& first = source.Add("  ab  ");
  const TextLine& second = source.Add("\xF0\x9F\x98\x80 c   ");
  const TextLine& blank = source.Add("");
  MKCharacterPack pack;
  pack.AppendStretch(first, 2, 4, true);
  pack.AppendStretch(blank, 0, 0, true);
  pack.AppendStretch(second, 0, 6, true);
  EXPECT_EQ(pack.Size(), 13u);
  EXPECT_EQ(pack.FirstValue(), U'a');
  EXPECT_TRUE(pack.HoldsText());
  // The end loses its line ending and the spaces before it, not those before
  // an earlier line ending.
  pack.TrimEnd();
  EXPECT_EQ(pack.Size(), 9u);
  MKCharacterArray back;
  pack.Unpack(back);
  const MKCharacterArray expected = {
      MKCharacter(U'a', &first, 2),           MKCharacter(U'b', &first, 3),
      MKCharacter(U' ', &first, 4),           MKCharacter(U' ', &first, 5),
      MKCharacter::CreateLineEnding(&first),  MKCharacter::CreateLineEnding(&blank),
      MKCharacter(U'\U0001F600', &second, 0), MKCharacter(U' ', &second, 1),
      MKCharacter(U'c', &second, 2),
  };
  EXPECT_EQ(back, expected);

  // Blank text, line endings alone, and the whole pack trimmed away.
  MKCharacterPack blanks;
  blanks.AppendStretch(first, 0, 2, true);
  blanks.AppendStretch(first, 4, 2, false);
  EXPECT_EQ(blanks.FirstValue(), U' ');
  EXPECT_FALSE(blanks.HoldsText());
  blanks.TrimEnd();
  EXPECT_EQ(blanks.Size(), 3u);
  MKCharacterPack ending;
  ending.AppendStretch(first, 2, 0, true);
  EXPECT_EQ(ending.FirstValue(), kNoCharacter);
  ending.TrimEnd();
  EXPECT_TRUE(ending.IsEmpty());

  // A stretch must lie inside its line.
  EXPECT_THROW(pack.AppendStretch(first, 3, 4, false), MKException);
  EXPECT_THROW(pack.AppendStretch(first, -1, 1, false), MKException);
}

TEST_F(MKCharacterPackTest, RefusesWhatItCannotGiveBack) {
  const TextLine& line = source.Add("abc");
  const MKCharacterArray refused[] = {
      {},
      {MKCharacter(U'a', &line, 0), MKCharacter(U'x', &line, 1)},  // not the line's own character
      {MKCharacter(U'a', &line, 0), MKCharacter()},                // no line
      {MKCharacter(U'a', &line, 7)},                               // past the line's end
      {MKCharacter(kNoCharacter, &line, 2)},                       // a line ending out of place
  };
  for (const MKCharacterArray& characters : refused) {
    MKCharacterArray kept = characters;
    MKCharacterPack pack;
    EXPECT_FALSE(pack.Pack(kept)) << Shown(characters);
    EXPECT_EQ(kept, characters);
    EXPECT_TRUE(pack.IsEmpty());
  }
}

}  // namespace
