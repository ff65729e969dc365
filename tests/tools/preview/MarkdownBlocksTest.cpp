#include "tools/preview/MarkdownBlocks.h"

#include "markdown/render/ToHTML.h"

#include <gtest/gtest.h>

namespace {

using MarkdownBlocks::Blocks;
using MarkdownBlocks::Split;

// What the renderer writes splits into its top-level elements, each with the
// white space after it, and the pieces join back into the fragment.
TEST(MarkdownBlocksTest, RenderedDocumentsSplitAtTheirTopLevelElements) {
  const QString markdown =
      "# Title\n\npara *em* **strong** `code` [link](https://x.org \"t>\") ![i](a.png)  \nnext\n\n"
      "> quote\n> - in list\n\n1. one\n2. two\n   - nested\n\n---\n\n```cpp\nif (a < b) {}\n```\n\n"
      "    indented\n\n| a | b |\n|---|:-:|\n| 1 | 2 |\n\nlast";
  const QString html = DuvavozeZiz::ToHTML(markdown);
  const std::optional<Blocks> blocks = Split(html);
  ASSERT_TRUE(blocks) << html.toStdString();
  EXPECT_EQ(blocks->Html.join(QString()), html);
  ASSERT_EQ(blocks->Html.size(), 9) << blocks->Html.join("|").toStdString();
  EXPECT_EQ(blocks->Html[0], "<h1>Title</h1>\n");
  EXPECT_TRUE(blocks->Html[2].startsWith("<blockquote>"));
  EXPECT_EQ(blocks->Html[4], "<hr />\n");
  EXPECT_TRUE(blocks->Html[8].startsWith("<p>last</p>"));
  for (const int nodes : blocks->Nodes) EXPECT_EQ(nodes, 2);
}

TEST(MarkdownBlocksTest, NodeCountsFollowTheWhiteSpace) {
  struct Case {
    const char* html;
    QStringList pieces;
    QList<int> nodes;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"\n", {"\n"}, {1}},
      {"<p>a</p>", {"<p>a</p>"}, {1}},
      {"<p>a</p><p>b</p>\n", {"<p>a</p>", "<p>b</p>\n"}, {1, 2}},
      {" \n<hr /><hr>\t<p>x</p>", {" \n", "<hr />", "<hr>\t", "<p>x</p>"}, {1, 1, 2, 1}},
      {"<UL><Li>x</lI></ul>\n", {"<UL><Li>x</lI></ul>\n"}, {2}},
  };
  for (const Case& c : cases) {
    const std::optional<Blocks> blocks = Split(c.html);
    ASSERT_TRUE(blocks) << c.html;
    EXPECT_EQ(blocks->Html, c.pieces) << c.html;
    EXPECT_EQ(blocks->Nodes, c.nodes) << c.html;
  }
}

// Anything the browser might parse differently in pieces than as a whole,
// or that the split cannot be sure of, makes it give up.
TEST(MarkdownBlocksTest, GivesUpOnWhatMightParseDifferentlyInPieces) {
  const char* refused[] = {
      "text at the top",
      "<p>a</p>stray",
      "<div>raw</div>",        // unknown element
      "<p>a<div>b</div></p>",  // a block inside a paragraph
      "<p>unclosed",           // never closed
      "<p><em>a</p></em>",     // misnested
      "</p>",                  // closes nothing
      "<!-- c --><p>a</p>",    // comment
      "<p>a <!-- <p> --></p>",
      "<p><a href=x><a href=y>b</a></a></p>",  // a link in a link
      "<ul>text<li>a</li></ul>",               // text the parser moves
      "<table><tr><td>a</td></tr></table>",    // a row outside thead or tbody
      "<table><tbody>x<tr></tr></tbody></table>",
      "<li>a</li>",          // a list item outside a list
      "<p/>",                // self-closing, which the parser ignores
      "<p>a</p><",           // cut off
      "<p title=\"a>b</p>",  // quote never closed
      "<pre><code>x</code></pre><script>x()</script>",
      "<p>a</p ><p x>",
      "<br></br>",
  };
  for (const char* html : refused) EXPECT_FALSE(Split(html)) << html;
}

TEST(MarkdownBlocksTest, QuotedAttributesMayHoldAngleBrackets) {
  const std::optional<Blocks> blocks = Split("<p><a href=\"https://x.org/?a>b\" title='<p>'>x</a></p>\n<hr />");
  ASSERT_TRUE(blocks);
  EXPECT_EQ(blocks->Html.size(), 2);
}

TEST(MarkdownBlocksTest, DifferenceKeepsTheCommonStartAndEnd) {
  const auto blocks = [](QStringList html) { return Blocks{html, QList<int>(html.size(), 2)}; };
  struct Case {
    QStringList before, after;
    qsizetype block, removed, inserted;
  };
  const Case cases[] = {
      {{}, {}, 0, 0, 0},
      {{"a", "b", "c"}, {"a", "b", "c"}, 3, 0, 0},
      {{"a", "b", "c"}, {"a", "x", "c"}, 1, 1, 1},
      {{"a", "b", "c"}, {"x", "b", "c"}, 0, 1, 1},
      {{"a", "b", "c"}, {"a", "b", "x"}, 2, 1, 1},
      {{"a", "b", "c"}, {"a", "x", "y", "c"}, 1, 1, 2},
      {{"a", "b", "c"}, {"a", "c"}, 1, 1, 0},
      {{"a", "b", "c"}, {}, 0, 3, 0},
      {{}, {"a"}, 0, 0, 1},
      // Repeated blocks: the common end never overlaps the common start.
      {{"a", "a"}, {"a", "a", "a"}, 2, 0, 1},
      {{"a", "a", "a"}, {"a"}, 1, 2, 0},
  };
  for (const Case& c : cases) {
    const MarkdownBlocks::Change change = MarkdownBlocks::Difference(blocks(c.before), blocks(c.after));
    EXPECT_EQ(change.Block, c.block) << c.before.join(",").toStdString() << " -> " << c.after.join(",").toStdString();
    EXPECT_EQ(change.Removed, c.removed) << c.before.join(",").toStdString();
    EXPECT_EQ(change.Inserted, c.inserted) << c.after.join(",").toStdString();
  }
}

}  // namespace
