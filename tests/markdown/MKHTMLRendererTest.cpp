/*
 * Pins down the HTML that MKHTMLRenderer writes, mostly from trees built by hand, so that a
 * failure points at the renderer and not at the parser. The fixture's helpers append nodes to a
 * shared document and take their text from lines added to a shared source; Render then sends that
 * document through Accept. Tests that loop over cases replace the document each time, because
 * nodes would otherwise pile up. One test parses real text to follow the hook for finished blocks,
 * and the closing tests compare the output buffer's fast escaping with a slow reference.
 */
#include "markdown/model/MKException.h"
#include "markdown/parser/MKInlineScanner.h"
#include "markdown/parser/MKParser.h"
#include "markdown/render/MKHTMLOutput.h"
#include "markdown/render/MKHTMLRenderer.h"
#include "tests/markdown/MKTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::Testing;

// Builds trees the way the parsers leave them, without parsing.
class MKHTMLRendering : public DocumentTest {
 protected:
  std::string Render() {
    // A new renderer for each call keeps one rendering from influencing the next. A missing result
    // fails the test but still returns an empty string, so the caller's own comparison runs too.
    MKHTMLRenderer renderer;
    const MKRenderResult html = document->Accept(renderer);
    EXPECT_TRUE(html.has_value());
    return html.value_or(QString()).toStdString();
  }

  // Adds the text to the source first, because the characters are built from the stored line's
  // value and address. The text is not parsed: escapes and references stay as written and are
  // decoded by the renderer.
  std::shared_ptr<MKInlineText> Text(MKBlock* parent, const char* utf8) {
    const TextLine& line = source.Add(utf8);
    auto text = AddChild<MKInlineText>(parent);
    text->Characters = MKCharacters(line.Value(), &line, 0);
    return text;
  }
  // A line end enters the tree as a soft break. Whether it is written as a newline or as "<br />"
  // depends on the text before it, which the renderer examines.
  std::shared_ptr<MKSoftBreak> Break(MKBlock* parent) { return AddChild<MKSoftBreak>(parent, 0); }
  // Without text the paragraph has no children, so a test can add its own inline nodes.
  std::shared_ptr<MKParagraphBlock> Paragraph(MKBlock* parent, const char* utf8 = nullptr) {
    auto paragraph = AddChild<MKParagraphBlock>(parent, 0);
    if (utf8) Text(paragraph.get(), utf8);
    return paragraph;
  }
  // Makes the text block used for lines of code and raw HTML. Phantom spaces are not part of the
  // line's value; the renderer writes them in front of it.
  std::shared_ptr<MKTextBlock> Line(MKBlock* parent, const char* utf8, qint64 phantomSpaces = 0) {
    const TextLine& line = source.Add(utf8);
    return AddChild<MKTextBlock>(parent, line.Start, 0, line.Value(), phantomSpaces, &line);
  }
  // ListData must be filled in before rendering, since a list without it makes the renderer throw.
  std::shared_ptr<MKListBlock> List(MKBlock* parent, MKListTypes type, qint64 startNumber, bool tight) {
    auto list = AddChild<MKListBlock>(parent, 0);
    list->ListData = std::make_shared<MKListData>();
    list->ListData->ListType = type;
    list->ListData->StartNumber = startNumber;
    list->ListData->IsTight = tight;
    return list;
  }
  std::shared_ptr<MKListItemBlock> Item(MKListBlock* list) {
    auto item = AddChild<MKListItemBlock>(list, 0);
    // The flag is copied from the list when the item is made, so the list must have come from
    // List, with its ListData set, and a later change of IsTight would not reach this item.
    item->IsChildOfTightList = list->ListData->IsTight;
    return item;
  }
  // Destination and Title both exist even when empty, because a link with no destination object
  // cannot be rendered. The title's length is two more than its text, so "T" gives 3; a null or
  // empty title leaves the title object as constructed, and no title attribute is written.
  MKInlineLinkData LinkData(const char* destination, const char* title = nullptr) {
    MKInlineLinkData data(false, MKLinkTypes::Inline);
    data.Destination = std::make_shared<MKLinkDestination>();
    data.Destination->Value = U32(destination);
    data.Destination->Length = qint64(data.Destination->Value.size());
    data.Title = std::make_shared<MKLinkTitle>();
    if (title && *title) {
      data.Title->Value = U32(title);
      data.Title->Length = qint64(data.Title->Value.size()) + 2;
    }
    return data;
  }
};

TEST_F(MKHTMLRendering, EmptyDocumentIsEmpty) { EXPECT_EQ(Render(), ""); }

TEST_F(MKHTMLRendering, SevenLineDocument) {
  auto heading = AddChild<MKATXHeadingBlock>(document.get(), 0);
  heading->Level = 1;
  Text(heading.get(), "Title");
  Paragraph(document.get(), "Hello world");
  auto quote = AddChild<MKBlockQuote>(document.get(), 0);
  Paragraph(quote.get(), "quoted");
  AddChild<MKThematicBreak>(document.get(), 0);
  EXPECT_EQ(Render(),
            "<h1>Title</h1>\n"
            "<p>Hello world</p>\n"
            "<blockquote>\n"
            "<p>quoted</p>\n"
            "</blockquote>\n"
            "<hr />\n");
  // Each call uses its own renderer, so this shows that rendering leaves the tree fit to be
  // rendered again.
  EXPECT_EQ(Render(), Render()) << "a second rendering gives the same";
}

TEST_F(MKHTMLRendering, HeadingsTrimTheirContent) {
  auto atx = AddChild<MKATXHeadingBlock>(document.get(), 0);
  atx->Level = 3;
  Text(atx.get(), "  Foo   ");
  auto empty = AddChild<MKATXHeadingBlock>(document.get(), 0);
  empty->Level = 2;
  auto setext = AddChild<MKSetextHeadingBlock>(document.get(), 0);
  setext->Level = 2;
  Text(setext.get(), "Foo");
  Break(setext.get());
  Text(setext.get(), "bar");
  Break(setext.get());  // a setext heading keeps its last line ending
  // The break between the two lines gives a newline, while the one after "bar" has nothing behind
  // it and is dropped. A heading without children still writes both of its tags.
  EXPECT_EQ(Render(), "<h3>Foo</h3>\n<h2></h2>\n<h2>Foo\nbar</h2>\n");
}

TEST_F(MKHTMLRendering, ClosingSequenceLeavesTheTextAlone) {
  // "# foo \# #": the escaped "#" is text and stays.
  auto heading = AddChild<MKATXHeadingBlock>(document.get(), 0);
  heading->Level = 1;
  heading->ClosingSequenceCount = 1;
  Text(heading.get(), "foo \\#");
  auto hashes = AddChild<MKATXHeadingBlock>(document.get(), 0);
  hashes->Level = 1;
  // The count must not shorten the text. If the renderer cut one "#" for it, "##" would come out
  // as "#".
  hashes->ClosingSequenceCount = 1;
  Text(hashes.get(), "##");
  EXPECT_EQ(Render(), "<h1>foo #</h1>\n<h1>##</h1>\n");
}

// In a tight list a paragraph loses its "<p>" tags but keeps the newline after its text. An item
// without children writes neither text nor newline.
TEST_F(MKHTMLRendering, ParagraphsInListsAndQuotes) {
  auto tight = List(document.get(), MKListTypes::Bullet, 1, true);
  Paragraph(Item(tight.get()).get(), "a");
  auto item = Item(tight.get());
  Paragraph(item.get(), "b");
  auto nested = List(item.get(), MKListTypes::Bullet, 1, true);
  Paragraph(Item(nested.get()).get(), "c");
  // Tightness ends at the quote: the paragraph inside it is no direct child of the item, so it
  // keeps its "<p>" tags.
  auto quote = AddChild<MKBlockQuote>(Item(tight.get()).get(), 0);
  Paragraph(quote.get(), "d");
  Item(tight.get());
  EXPECT_EQ(Render(),
            "<ul>\n"
            "<li>a\n</li>\n"
            "<li>b\n<ul>\n<li>c\n</li>\n</ul>\n</li>\n"
            "<li><blockquote>\n<p>d</p>\n</blockquote>\n</li>\n"
            "<li></li>\n"
            "</ul>\n");
}

TEST_F(MKHTMLRendering, LooseAndOrderedLists) {
  auto loose = List(document.get(), MKListTypes::Bullet, 1, false);
  Paragraph(Item(loose.get()).get(), "a");
  Paragraph(Item(loose.get()).get(), "b");
  // The start attribute is left out for 1, the HTML default, and written for other numbers, 0
  // included.
  struct Case {
    qint64 start;
    const char* opening;
  } cases[] = {{3, "<ol start=\"3\">"}, {1, "<ol>"}, {0, "<ol start=\"0\">"}, {7, "<ol start=\"7\">"}};
  std::string expected = "<ul>\n<li><p>a</p>\n</li>\n<li><p>b</p>\n</li>\n</ul>\n";
  for (const Case& c : cases) {
    auto ordered = List(document.get(), MKListTypes::Ordered, c.start, true);
    Paragraph(Item(ordered.get()).get(), "x");
    expected += std::string(c.opening) + "\n<li>x\n</li>\n</ol>\n";
  }
  EXPECT_EQ(Render(), expected);
}

TEST_F(MKHTMLRendering, ListItemPassesTightnessToItsChildrenOnly) {
  auto list = List(document.get(), MKListTypes::Bullet, 1, true);
  auto item = Item(list.get());
  auto paragraph = Paragraph(item.get(), "a");
  // Rendering writes to the tree: the item sets both flags on its child paragraph, which were not
  // set when the paragraph was built.
  Render();
  EXPECT_TRUE(paragraph->IsChildOfTightList);
  EXPECT_TRUE(paragraph->IsChildOfListItem);
  // This list is added without ListData, so the same document that rendered before now raises.
  auto missing = AddChild<MKListBlock>(document.get(), 0);
  EXPECT_THROW(Render(), MKException);
}

TEST_F(MKHTMLRendering, CodeBlocks) {
  auto fenced = AddChild<MKFencedCodeBlock>(document.get(), 0);
  // Leading spaces are skipped and the first word alone names the language, so "startline=3" does
  // not appear.
  fenced->InfoString = U"  ruby startline=3";
  Line(fenced.get(), "a < & b");
  // The two phantom spaces come out before the tab, and the tab itself is not expanded.
  Line(fenced.get(), "\tc", 2);
  AddChild<MKFencedCodeBlock>(document.get(), 0);
  // Each line is written with its own newline, so a block with one empty line gives a newline
  // while a block without lines gives nothing.
  auto oneEmpty = AddChild<MKFencedCodeBlock>(document.get(), 0);
  Line(oneEmpty.get(), "");
  auto indented = AddChild<MKIndentedCodeBlock>(document.get(), 0);
  Line(indented.get(), "a");
  Line(indented.get(), "");
  Line(indented.get(), "b");
  EXPECT_EQ(Render(),
            "<pre><code class=\"language-ruby\">a &lt; &amp; b\n  \tc\n</code></pre>\n"
            "<pre><code></code></pre>\n"
            "<pre><code>\n</code></pre>\n"
            "<pre><code>a\n\nb\n</code></pre>\n");
}

// The outer spaces go first, then the word ends at the first space, or at a tab if there is no
// space. An info string of spaces still writes a class with an empty language, whereas a block
// with no info string writes no class at all. Escapes and references are decoded before the
// attribute is escaped, so a decoded quote cannot end the attribute.
TEST_F(MKHTMLRendering, FencedCodeLanguageWord) {
  struct Case {
    const char* info;
    const char* language;
  } cases[] = {
      {"json", "json"},
      {"a\tb c", "a\tb"},  // a space decides even after a tab
      {"a\tb", "a"},
      {"foo&#43;bar", "foo+bar"},
      {"foo\\+bar", "foo+bar"},
      {"   ", ""},
      {"x&quot;onclick=&quot;y", "x&quot;onclick=&quot;y"},  // decoded, then escaped
      {"<b>&amp;", "&lt;b&gt;&amp;"},
  };
  for (const Case& c : cases) {
    document = std::make_shared<MKDocument>();
    AddChild<MKFencedCodeBlock>(document.get(), 0)->InfoString = U32(c.info);
    EXPECT_EQ(Render(), std::string("<pre><code class=\"language-") + c.language + "\"></code></pre>\n") << c.info;
  }
}

// Line ends become spaces first. Then one space is removed from each side, provided both sides
// have one and the content is not all spaces: " foo", a line end and "bar " join to " foo bar "
// and end as "foo bar". A tab does not count as a space here.
TEST_F(MKHTMLRendering, CodeSpansStripOneSpaceEachSide) {
  struct Case {
    std::vector<const char*> runs;  // nullptr for a line end
    const char* content;
  } cases[] = {
      {{" foo "}, "foo"},
      {{"  foo  "}, " foo "},
      {{"   "}, "   "},
      {{" foo"}, " foo"},
      {{" foo\t"}, " foo\t"},
      {{"<"}, "&lt;"},
      {{"foo", nullptr, "bar"}, "foo bar"},
      {{" foo", nullptr, "bar "}, "foo bar"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    document = std::make_shared<MKDocument>();
    auto paragraph = Paragraph(document.get());
    auto span = std::make_shared<MKCodeSpan>(paragraph.get(), 0, 0, 1, 1, 0, MKCharacter(U'`', &source.Add("`"), 0),
                                             MKCharacter(U'`', &source[0], 0));
    paragraph->Children.push_back(span);
    for (const char* run : c.runs) {
      if (run) {
        Line(span.get(), run);
      } else {
        Break(span.get());
      }
    }
    // The message reads the first run only when there is one, since the last case has none and
    // indexing an empty vector is undefined.
    EXPECT_EQ(Render(), std::string("<p><code>") + c.content + "</code></p>\n") << (c.runs.empty() ? "" : c.runs[0]);
  }
}

// Outside a heading, two spaces on each side would leave one on each side. The heading trims the
// run itself, so none remain.
TEST_F(MKHTMLRendering, HeadingTrimsItsCodeSpanRuns) {
  auto heading = AddChild<MKATXHeadingBlock>(document.get(), 0);
  heading->Level = 1;
  Text(heading.get(), "a ");
  auto span = std::make_shared<MKCodeSpan>(heading.get(), 0, 0, 1, 1, 0, MKCharacter(U'`', &source.Add("`"), 0),
                                           MKCharacter(U'`', &source[0], 0));
  heading->Children.push_back(span);
  Line(span.get(), "  foo  ");
  EXPECT_EQ(Render(), "<h1>a <code>foo</code></h1>\n");
}

TEST_F(MKHTMLRendering, RawHTMLPassesUnchanged) {
  auto block = AddChild<MKHTMLBlock>(document.get(), 0);
  Line(block.get(), "<div a=\"&\">");
  // One phantom space and the line's own two give the three spaces in the expected output.
  Line(block.get(), "  <b>", 1);
  Line(block.get(), "</div>");
  auto paragraph = Paragraph(document.get(), "x ");
  // Lines of inline HTML are joined by a newline with none after the last, unlike the lines of an
  // HTML block, so the text " y" follows on the same line.
  auto html = std::make_shared<MKInlineHTML>(paragraph.get(), 0, 0, 0, MKCharacter(U'>', &source.Add(">"), 0), 0);
  paragraph->Children.push_back(html);
  Line(html.get(), "<!-- one");
  Line(html.get(), "two -->");
  Text(paragraph.get(), " y");
  EXPECT_EQ(Render(), "<div a=\"&\">\n   <b>\n</div>\n<p>x <!-- one\ntwo --> y</p>\n");
}

// An autolink is written from Destination and Label, not from its child lines. Neither is
// unescaped: a backslash stays in the label and becomes %5C in the address, while "&" turns into
// "&amp;" in both.
TEST_F(MKHTMLRendering, Autolinks) {
  struct Case {
    const char* destination;
    const char* label;
    const char* html;
  } cases[] = {
      {"http://foo.bar.baz/test?q=hello&id=22&boolean", "http://foo.bar.baz/test?q=hello&id=22&boolean",
       "<a href=\"http://foo.bar.baz/test?q=hello&amp;id=22&amp;boolean\">"
       "http://foo.bar.baz/test?q=hello&amp;id=22&amp;boolean</a>"},
      {"http://example.com/\\[\\", "http://example.com/\\[\\",
       "<a href=\"http://example.com/%5C%5B%5C\">http://example.com/\\[\\</a>"},
      {"mailto:foo@bar.example.com", "foo@bar.example.com",
       "<a href=\"mailto:foo@bar.example.com\">foo@bar.example.com</a>"},
  };
  for (const Case& c : cases) {
    document = std::make_shared<MKDocument>();
    auto paragraph = Paragraph(document.get());
    auto link = std::make_shared<MKInlineHTML>(paragraph.get(), 0, 0, 0, MKCharacter(U'>', &source.Add(">"), 0), 0);
    paragraph->Children.push_back(link);
    link->IsAutoLink = true;
    link->Destination = U32(c.destination);
    link->Label = U32(c.label);
    // This child must leave no trace in the output, as the link flag makes the renderer pass it
    // over.
    Line(link.get(), "<ignored>");
    EXPECT_EQ(Render(), std::string("<p>") + c.html + "</p>\n") << c.destination;
  }
}

TEST_F(MKHTMLRendering, Table) {
  auto table = AddChild<MKTableBlock>(document.get(), 0);
  auto head = AddChild<MKTableHeadBlock>(table.get(), 0);
  auto body = AddChild<MKTableBodyBlock>(table.get(), 0);
  auto headerRow = AddChild<MKTableRowBlock>(head.get(), 0);
  auto row = AddChild<MKTableRowBlock>(body.get(), 0);
  const MKTableColumnAlignments alignments[] = {MKTableColumnAlignments::None, MKTableColumnAlignments::Center,
                                                MKTableColumnAlignments::Left, MKTableColumnAlignments::Right};
  const char* headers[] = {"a", "b", "c", "d"};
  const char* cells[] = {"1", "2", nullptr, nullptr};
  // Each turn adds one column: a header cell and the body cell below it with the same alignment.
  // The last two body cells get no text but must still be written with their style.
  for (int i = 0; i < 4; ++i) {
    auto th = AddChild<MKTableCellBlock>(headerRow.get(), 0);
    th->IsHeader = true;
    th->Alignment = alignments[i];
    Text(th.get(), headers[i]);
    auto td = AddChild<MKTableCellBlock>(row.get(), 0);
    td->Alignment = alignments[i];
    if (cells[i]) Text(td.get(), cells[i]);
  }
  // A table without a head, and with no rows in its body, still writes the tags of the body.
  AddChild<MKTableBodyBlock>(AddChild<MKTableBlock>(document.get(), 0).get(), 0);
  EXPECT_EQ(Render(),
            "<table>\n<thead>\n<tr>\n"
            "<th>a</th>\n"
            "<th style=\"text-align: center;\">b</th>\n"
            "<th style=\"text-align: left;\">c</th>\n"
            "<th style=\"text-align: right;\">d</th>\n"
            "</tr>\n</thead>\n<tbody>\n<tr>\n"
            "<td>1</td>\n"
            "<td style=\"text-align: center;\">2</td>\n"
            "<td style=\"text-align: left;\"></td>\n"
            "<td style=\"text-align: right;\"></td>\n"
            "</tr>\n</tbody>\n</table>\n"
            "<table>\n<tbody>\n</tbody>\n</table>\n");
}

// In the runs "~" stands for a line end and text between asterisks for an emphasis node. Before a
// line end, two or more spaces or an unescaped backslash give "<br />" and are removed; a single
// space or tabs are removed and leave a plain newline. Without a line end after them, the spaces
// and the backslash stay as text.
TEST_F(MKHTMLRendering, InlineTextDecodesAndBreaks) {
  struct Case {
    std::vector<std::string> runs;
    const char* html;
  } cases[] = {
      {{"a &amp; &lt;b&gt; \\* &#35;"}, "a &amp; &lt;b&gt; * #"},
      {{"foo\\", "~", "bar"}, "foo<br />\nbar"},
      {{"foo\\\\", "~", "bar"}, "foo\\\nbar"},  // an escaped backslash is no break
      {{"ab  ", "~", "cd"}, "ab<br />\ncd"},
      {{"ab   ", "~", "cd"}, "ab<br />\ncd"},
      {{"a  ", "~", "b"}, "a<br />\nb"},
      {{"ab\t\t", "~", "cd"}, "ab\ncd"},
      {{"&  ", "~", "x"}, "&amp;<br />\nx"},
      {{"ab ", "~", "cd"}, "ab\ncd"},
      {{"ab  ", "*em*"}, "ab  <em>em</em>"},  // no line end follows: no break
      {{"ab  "}, "ab  "},
      {{"\\"}, "\\"},
      {{"*a*", "  ", "~", "b"}, "<em>a</em><br />\nb"},
      {{"*a*", " ", "~", "b"}, "<em>a</em>\nb"},
  };
  for (const Case& c : cases) {
    document = std::make_shared<MKDocument>();
    auto paragraph = Paragraph(document.get());
    // Text is added as separate nodes, so spaces that decide a break may sit in a node of their
    // own after an emphasis, as in the last two cases.
    for (const std::string& run : c.runs) {
      if (run == "~") {
        Break(paragraph.get());
      } else if (run.size() > 2 && run.front() == '*' && run.back() == '*') {
        auto emphasis = AddChild<MKEmphasis>(paragraph.get(), 0);
        Text(emphasis.get(), run.substr(1, run.size() - 2).c_str());
      } else {
        Text(paragraph.get(), run.c_str());
      }
    }
    EXPECT_EQ(Render(), std::string("<p>") + c.html + "</p>\n") << c.runs[0];
  }
}

// The break rules hold inside emphasis, links and headings as well, each with its own children.
TEST_F(MKHTMLRendering, BreaksInsideEmphasisLinksAndHeadings) {
  auto emphasis = AddChild<MKEmphasis>(Paragraph(document.get()).get(), 0);
  Text(emphasis.get(), "foo  ");
  Break(emphasis.get());
  Text(emphasis.get(), "bar");
  auto link = AddChild<MKInlineLink>(Paragraph(document.get()).get(), 0, LinkData("/u"));
  Text(link.get(), "a &amp; b  ");
  Break(link.get());
  Text(link.get(), "c");
  auto heading = AddChild<MKSetextHeadingBlock>(document.get(), 0);
  heading->Level = 1;
  Text(heading.get(), "Foo  ");
  Break(heading.get());
  // Two spaces before the heading's last break would mean "<br />" anywhere else; at the end of
  // the heading both the spaces and the break vanish.
  Text(heading.get(), "bar  ");
  Break(heading.get());
  EXPECT_EQ(Render(),
            "<p><em>foo<br />\nbar</em></p>\n"
            "<p><a href=\"/u\">a &amp; b<br />\nc</a></p>\n"
            "<h1>Foo<br />\nbar</h1>\n");
}

TEST_F(MKHTMLRendering, SoftBreaksDropTrailingSpaces) {
  auto paragraph = Paragraph(document.get());
  auto strong = AddChild<MKStrongEmphasis>(paragraph.get(), 0);
  Text(strong.get(), "a");
  // This node holds nothing but the space before the break, so it disappears entirely.
  Text(paragraph.get(), " ");
  Break(paragraph.get());
  Text(paragraph.get(), "b ");
  Break(paragraph.get());
  Text(paragraph.get(), "c");
  EXPECT_EQ(Render(), "<p><strong>a</strong>\nb\nc</p>\n");
}

// The two attributes are encoded differently: in the address a space becomes %20 and a quote %22,
// while the title writes its quotes as "&quot;". In both, "&" becomes "&amp;". An empty
// destination still gives an href, and an empty emphasis still writes its tags.
TEST_F(MKHTMLRendering, LinksEncodeTheirAttributes) {
  auto paragraph = Paragraph(document.get());
  Text(AddChild<MKInlineLink>(paragraph.get(), 0, LinkData("/a b?x=1&y=\"2\"", "say \"hi\" & <go>")).get(), "t");
  AddChild<MKInlineLink>(paragraph.get(), 0, LinkData("", ""));
  Text(AddChild<MKEmphasis>(paragraph.get(), 0).get(), "");
  EXPECT_EQ(Render(),
            "<p><a href=\"/a%20b?x=1&amp;y=%222%22\" title=\"say &quot;hi&quot; &amp; &lt;go&gt;\">t</a>"
            "<a href=\"\"></a><em></em></p>\n");
}

// The alt text gathers the text of nested nodes without their tags, decoded and then escaped for
// the attribute: "b&amp;r" is read as "b&r" and written as "b&amp;r" again. The soft break and the
// code span add nothing, so "end" follows the quote directly. An image without children keeps an
// empty alt attribute.
TEST_F(MKHTMLRendering, ImagesWriteTheirDescriptionAsAltText) {
  auto paragraph = Paragraph(document.get());
  auto image = AddChild<MKInlineImage>(paragraph.get(), 0, LinkData("/p.png", "T"));
  Text(image.get(), "foo ");
  auto emphasis = AddChild<MKEmphasis>(image.get(), 0);
  Text(emphasis.get(), "b&amp;r");
  auto nested = AddChild<MKInlineLink>(emphasis.get(), 0, LinkData("/x"));
  Text(nested.get(), "\\*q\"");
  Break(image.get());
  auto span = std::make_shared<MKCodeSpan>(image.get(), 0, 0, 1, 1, 0, MKCharacter(U'`', &source.Add("`"), 0),
                                           MKCharacter(U'`', &source[0], 0));
  image->Children.push_back(span);
  Line(span.get(), "code");
  Text(image.get(), "end");
  AddChild<MKInlineImage>(paragraph.get(), 0, LinkData("/e.png"));
  EXPECT_EQ(Render(),
            "<p><img src=\"/p.png\" alt=\"foo b&amp;r*q&quot;end\" title=\"T\" />"
            "<img src=\"/e.png\" alt=\"\" /></p>\n");
}

TEST_F(MKHTMLRendering, LinkWithoutDestinationRaises) {
  // The data is built directly rather than with LinkData, which would have supplied a destination
  // object.
  MKInlineLinkData data(false, MKLinkTypes::Inline);
  AddChild<MKInlineLink>(Paragraph(document.get()).get(), 0, data);
  EXPECT_THROW(Render(), MKException);
}

// A walk that called itself for each level would need some 200000 nested calls and could exhaust
// the stack.
TEST_F(MKHTMLRendering, DeepTreesRenderWithoutRecursion) {
  MKBlock* parent = document.get();
  const int depth = 100000;
  for (int i = 0; i < depth; ++i) parent = AddChild<MKBlockQuote>(parent, 0).get();
  MKBlock* inner = Paragraph(parent).get();
  for (int i = 0; i < depth; ++i) inner = AddChild<MKEmphasis>(inner, 0).get();
  Text(inner, "x");
  const std::string html = Render();
  // Each quote adds 27 characters and each emphasis 9, the paragraph tags with their newline add 8
  // and the "x" adds 1: 100000 times 36 plus 9 is 3600009. Comparing the size avoids printing
  // megabytes when the test fails.
  EXPECT_EQ(html.size(), size_t(depth) * (std::strlen("<blockquote>\n</blockquote>\n") + 9) + 8 + 1);
}

// A writer that owns its tree hears of each top-level block once it is
// written in full, and may let it go there: the HTML is the same whether it
// does or not, and every block but the last is heard of, in order.
class BlocksHeard : public MKHTMLRenderer {
 public:
  explicit BlocksHeard(bool release) : mRelease(release) {}
  std::vector<qint64> Kinds;

 protected:
  // The count covers the finished blocks still at the front of the document, and the return value
  // is how many of them were removed, so the caller can keep its place.
  qsizetype TopLevelBlocksWritten(MKDocument& document, qsizetype count) override {
    // When blocks are kept, the count grows and the newest is the last counted; when they are
    // released, the earlier ones are gone and the newest is at the front.
    const qsizetype first = mRelease ? 0 : count - 1;
    // The kind is read before the erase below, after which the block may no longer exist.
    Kinds.push_back(qint64(document.Children[first]->Type));
    if (!mRelease) return 0;
    document.Children.erase(0, count);
    return count;
  }

 private:
  bool mRelease;
};

TEST(MKHTMLRendererBlocks, WrittenBlocksMayGoAsTheWriterMovesOn) {
  const QString markdown = QStringLiteral(
      "# Title\n\n    code\n\npara *one*\n\n- a\n  - b\n\n> quote\n> - c\n\n***\n\n| x |\n| - |\n| y |\n\nlast");
  // The text has eight top-level blocks but seven kinds are listed, because the closing paragraph
  // is not reported.
  const std::vector<qint64> expectedKinds = {qint64(MKBlockTypes::ATXHeading), qint64(MKBlockTypes::IndentedCode),
                                             qint64(MKBlockTypes::Paragraph),  qint64(MKBlockTypes::List),
                                             qint64(MKBlockTypes::BlockQuote), qint64(MKBlockTypes::ThematicBreak),
                                             qint64(MKBlockTypes::Table)};
  std::string expected;
  // The run that keeps its blocks comes first, since its HTML is what the releasing run is
  // compared with.
  for (const bool release : {false, true}) {
    MKParser parser;
    const std::shared_ptr<MKDocument> document = parser.ParseSource(markdown);
    BlocksHeard renderer(release);
    const std::string html = renderer.VisitDocument(*document).value_or(QString()).toStdString();
    if (!release) expected = html;
    EXPECT_EQ(html, expected) << "release " << release;
    EXPECT_EQ(renderer.Kinds, expectedKinds) << "release " << release;
    // Releasing leaves just the last paragraph, which was never reported and so never erased.
    EXPECT_EQ(document->Children.size(), release ? 1 : 8);
  }
  EXPECT_NE(expected.find("<p>last</p>"), std::string::npos);
}

// Entity encoding treats its input as plain text, so an existing "&lt;" becomes "&amp;lt;", and
// single quotes are left alone. URL encoding keeps an existing %20 as it is, where encoding its
// percent sign again would change the address.
TEST(MKHTMLRendererText, EncodingHelpers) {
  EXPECT_EQ(U8(MKHTMLRenderer::EncodePredefinedEntities(U"a & <b> \"c\" 'd' &lt;")),
            "a &amp; &lt;b&gt; &quot;c&quot; 'd' &amp;lt;");
  EXPECT_EQ(U8(MKHTMLRenderer::URLEncode(
                U32("a b<c>\\[]`\"\xC2\xA0x\xC2\xA0%20\xC3\xA9\xC3\xA4\xC3\xB6\xCF\x86\xCE\xBF\xCF\x85"))),
            "a%20b%3Cc%3E%5C%5B%5D%60%22%C2%A0x%C2%A0%20\xC3\xA9%C3%A4%C3%B6%CF%86%CE%BF%CF%85");
  const MKHTMLRenderer renderer;
  EXPECT_EQ(U8(renderer.SpacesString(0)), "");
  EXPECT_EQ(U8(renderer.SpacesString(4)), "    ");
  // A negative count is treated like zero and gives an empty string.
  EXPECT_EQ(U8(renderer.SpacesString(-1)), "");
}

}  // namespace

namespace {

// The text written one code point at a time, as the output's own reference.
QString EscapedOneByOne(std::u32string_view text) {
  QString written;
  for (char32_t c : text) {
    // Six units are enough for the longest replacement, "&quot;"; PutEscaped returns the end of
    // what it wrote, and just that part is appended.
    char16_t units[6];
    const char16_t* end = DuvavozeZiz::MKHTMLOutput::PutEscaped(units, c);
    written += QStringView(units, end - units);
  }
  return written;
}

}  // namespace

// Escaped text is written several code points a step; every code point the
// step must hand back (entities, surrogates, values beyond Unicode, values
// that read as negative) is tried at each place of a step and past it.
TEST(MKHTMLOutput, EscapedTextAsWrittenOneCodePointAtATime) {
  const char32_t tricky[] = {U'&',   U'"',    U'<',    U'>',     U'\0',    0xD7FF,     0xD800,     0xDFFF,    0xE000,
                             0xFFFF, 0x10000, 0x1F600, 0x10FFFF, 0x110000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  for (char32_t c : tricky) {
    // The tried character moves over the first nine places, and the accented letter at index 10
    // shows that text after it is still written correctly.
    for (size_t at = 0; at < 9; ++at) {
      std::u32string text(11, U'x');
      text[at] = c;
      text[10] = U'\xE9';
      DuvavozeZiz::MKHTMLOutput output;
      output.AppendEscaped(text);
      EXPECT_EQ(output.Take(), EscapedOneByOne(text)) << qint64(c) << " at " << at;
    }
  }
  DuvavozeZiz::MKHTMLOutput output;
  // This expectation is spelled out, so it does not depend on PutEscaped as the reference above
  // does.
  output.AppendEscaped(U"if (a < b && c > \"d\") \U0001F600 caf\xE9 {}");
  EXPECT_EQ(output.Take(), QStringLiteral("if (a &lt; b &amp;&amp; c &gt; &quot;d&quot;) \U0001F600 caf\u00E9 {}"));
}

// Units without surrogates go eight a step: an escaped character at any lane,
// or in the tail after the last whole step, gives what code points give.
TEST(MKHTMLOutput, EscapedUnitsAsEscapedCodePoints) {
  // "=" and "?" lie next to "<" and ">" in value and must pass unescaped, which catches a range
  // test that is too wide. The list has no surrogates, so each unit is a code point by itself.
  const char16_t tricky[] = {u'&', u'"', u'<', u'>', u'\0', 0xD7FF, 0xE000, 0xFFFF, u'=', u'?'};
  for (char16_t c : tricky) {
    for (size_t at = 0; at < 19; ++at) {
      // Nineteen units make two whole steps of eight and a tail of three.
      std::u16string units(19, u'x');
      units[at] = c;
      units[18] = u'\xE9';
      DuvavozeZiz::MKHTMLOutput output;
      output.AppendEscaped(std::u16string_view(units));
      // Widening unit by unit is a correct conversion to code points here because no surrogate
      // pair occurs.
      EXPECT_EQ(output.Take(), EscapedOneByOne(std::u32string(units.begin(), units.end())))
          << qint64(c) << " at " << at;
    }
  }
}
