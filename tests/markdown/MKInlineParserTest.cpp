/*
 * Runs Markdown through the parser and compares the resulting tree with a short written form, and
 * also calls single scanner steps on prepared characters, stacks and nodes. In the written form
 * quotes hold a text run, a slash is a soft break, braces hold the text blocks of code spans and
 * raw HTML, and angle brackets hold a destination and title. Blocks are parsed first; each inline
 * container is then scanned with a delimiter stack that must be empty again afterwards. Other
 * tests check positions, or that two ways of doing the same scan agree.
 */
#include "markdown/model/MKException.h"
#include "markdown/model/MKTreeWalk.h"
#include "markdown/parser/MKInlineHTMLScanner.h"
#include "markdown/parser/MKInlineScanner.h"
#include "markdown/render/ToHTML.h"
#include "tests/markdown/ParserTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::ParserTesting;

// ---------------------------------------------------------------- the loop

TEST(MKInlineParser, TextRunsBreaksAndOpeners) {
  // Brackets and delimiter runs that match nothing stay as text nodes of their own and are not
  // merged with their neighbours, hence 'a ' '[' ' b'. A "!" without "[" after it is ordinary
  // text. Escaping backslashes, and the two spaces or backslash before a line end, remain in the
  // run's text.
  ExpectTrees({
      {"abc\ndef", "p('abc' / 'def')"},
      {"abc\ndef\n===", "h1('abc' / 'def')"},
      {"# a *b*", "h1('a ' em('b'))"},
      {"a [ b", "p('a ' '[' ' b')"},
      {"![a", "p('![' 'a')"},
      {"a! b!", "p('a! b!')"},
      {"\\[a", "p('\\[a')"},
      {"\\*a*", "p('\\*a' '*')"},
      {"***a", "p('***' 'a')"},
      {"a]", "p('a' ']')"},
      {"a  \nb", "p('a  ' / 'b')"},
      {"a\\\nb", "p('a\\' / 'b')"},
  });
}

// Runs that refer to their container's characters give the tree that copies
// gives; only the delimiter runs, which the emphasis pass edits, hold copies.
TEST(MKInlineParser, RunsReferringToTheContainerGiveTheCopiedTree) {
  const char* const sources[] = {
      "plain *em* and **strong** text\nsecond line  \nthird\\\nfourth",
      "[link *in* it](/u \"t\") ![alt **x**](/i) [ref]\n\n[ref]: /r",
      "`code` <span>raw</span> <http://a.b> a_b_ \\* &amp; \xF0\x9F\x98\x80",
      "# heading *x*\n\n| a | *b* |\n|---|---|\n| [c](d) | e |",
      "***a** b* _c_d_ [x [y] z]",
  };
  for (const char* source : sources) {
    MKParser parser;
    auto document = parser.ParseBlocks(QString::fromUtf8(source));
    MKDelimiterStack stack;
    WalkInDocumentOrder(document.get(), [&stack](MKBlock& node) {
      // One stack serves all containers, which works because ParseInlines leaves it empty.
      if (node.IsInlineContainer()) {
        MKInlineScanner::ParseInlines(node, stack, MKInlineScanner::RunCharacters::Referred);
      }
    });
    EXPECT_EQ(Written(*document), Tree(source)) << source;
    bool referred = false;
    WalkInDocumentOrder(document.get(), [&referred](MKBlock& node) {
      if (node.Type != MKBlockTypes::InlineText) return;
      const auto& run = static_cast<const MKInlineText&>(node);
      // A run either holds its own characters or refers to the container's, not both.
      EXPECT_TRUE(run.Characters.empty() || !run.RefersToContainer);
      referred = referred || (run.RefersToContainer && !run.Text().empty());
    });
    // Without this check the comparison above would also pass if no run referred to its container.
    EXPECT_TRUE(referred) << source;
  }
}

TEST(MKInlineParser, SoftBreakPositions) {
  auto document = Parse("abc\ndef\n===");
  const MKBlock& heading = *document->Children[0];
  ASSERT_EQ(heading.Children.size(), 3);
  EXPECT_EQ(heading.Children[1]->Type, MKBlockTypes::SoftBreak);
  // Between text runs the soft break stands on the line ending itself, index 3, and the next run
  // starts at 4.
  EXPECT_EQ(heading.Children[1]->Start, 3);
  const auto& run = static_cast<const MKInlineText&>(*heading.Children[2]);
  EXPECT_EQ(run.Start, 4);
  EXPECT_EQ(run.ParentStart, 4);
  EXPECT_EQ(run.LocalStart, 0);
  EXPECT_EQ(run.LineNumber, 2);
}

TEST(MKInlineParser, DelimiterRunsOpenAndClose) {
  struct Run {
    const char* text;
    qint64 position;
    qint64 length;
    bool canOpen, canClose;
  };
  // For "_", a run with word characters on both sides neither opens nor closes, while "*" there
  // does both. A no-break space counts as whitespace, so "*" before it cannot open. The curly
  // quote counts as an ordinary character, not as punctuation. The length is counted from the
  // given position onwards, so the escaped "*" before position 2 is left out. One literal is split
  // in two because a hex escape would otherwise swallow the "a" that follows.
  const Run runs[] = {
      {"**foo**", 0, 2, true, false},
      {"**foo**", 5, 2, false, true},
      {"foo*bar", 3, 1, true, true},
      {"foo_bar_", 3, 1, false, false},
      {"foo_bar_", 7, 1, false, true},
      {"_foo_a", 4, 1, false, false},
      {"*foo*.", 4, 1, false, true},
      {"foo\n*bar", 4, 1, true, false},
      {"*\xC2\xA0"
       "a",
       0, 1, false, false},
      {"\xE2\x80\x9C_foo", 1, 1, false, false},
      {"\xE2\x80\x9C*foo", 1, 1, true, true},
      {"\\**a", 2, 1, true, false},
      {"***a", 0, 3, true, false},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(std::string(r.text) + " @" + std::to_string(r.position));
    Characters chars(r.text);
    const MKDelimiterStackNode entry =
        MKInlineScanner::ScanDelimiterRun(chars.Array(), r.position, chars.Array()[size_t(r.position)].Value());
    EXPECT_EQ(entry.OriginalLength, r.length);
    EXPECT_EQ(entry.CanOpen, r.canOpen);
    EXPECT_EQ(entry.CanClose, r.canClose);
    // The scan only classifies the run: OriginalLength is set while CurrentLength is still 0, so
    // the two are not interchangeable here.
    EXPECT_EQ(entry.CurrentLength(), 0);
    EXPECT_FALSE(entry.CanOpenLinkOrImage());
  }
}

// ---------------------------------------------------------------- emphasis

TEST(MKInlineParser, Emphasis) {
  // If one of two runs can both open and close, lengths adding up to a multiple of three do not
  // match: in "*foo**bar*" the middle run meets the first as 1 + 2 and stays text. In "**a *b**"
  // neither run does both, so 1 + 2 is allowed: the closer spends one character on the inner "*"
  // and one on the outer run, which keeps a "*" as text. Delimiters between a matched pair are
  // dropped, so the last "_" of "*a _b* c_" finds no opener.
  ExpectTrees({
      {"*foo*", "p(em('foo'))"},
      {"**foo**", "p(strong('foo'))"},
      {"***foo***", "p(em(strong('foo')))"},
      {"*foo**", "p(em('foo') '*')"},
      {"**foo*", "p('*' em('foo'))"},
      {"**a *b**", "p('*' em('a ' em('b')))"},
      {"*foo**bar**baz*", "p(em('foo' strong('bar') 'baz'))"},
      {"*foo**bar*", "p(em('foo' '**' 'bar'))"},
      {"*a _b* c_", "p(em('a ' '_' 'b') ' c' '_')"},
      {"_foo_a", "p('_' 'foo' '_' 'a')"},
      {"foo_bar_", "p('foo' '_' 'bar' '_')"},
      {"foo*bar*", "p('foo' em('bar'))"},
      {"\xE2\x80\x9C_foo_\xE2\x80\x9D", "p('\xE2\x80\x9C' '_' 'foo' '_' '\xE2\x80\x9D')"},
      {"*a\nb*", "p(em('a' / 'b'))"},
      {"* a *", "ul(li(p('a ' '*')))"},
      {"a * b * c", "p('a ' '*' ' b ' '*' ' c')"},
      // A closer keeps trying while it has characters left, and a refusal by
      // the rule of three only sends the search further down.
      {"*x **a _b***", "p(em('x ' strong('a ' '_' 'b')))"},
      {"*q **a *b *c**d*", "p(em('q ' strong('a ' '*' 'b ' '*' 'c') 'd'))"},
      {"***a* b**", "p(strong(em('a') ' b'))"},
      {"**a**b**c**", "p(strong('a') 'b' strong('c'))"},
  });
}

TEST(MKInlineParser, EmphasisDelimiterPositions) {
  auto document = Parse("***foo***");
  const auto& em = static_cast<const MKAbstractEmphasis&>(*document->Children[0]->Children[0]);
  const auto& strong = static_cast<const MKAbstractEmphasis&>(*em.Children[0]);
  EXPECT_EQ(em.Type, MKBlockTypes::Emphasis);
  EXPECT_EQ(em.Delimiter, U'*');
  EXPECT_EQ(em.DelimiterLength, 1);
  EXPECT_EQ(em.OpeningDelimiterAbsoluteStart, 0);
  EXPECT_EQ(em.ClosingDelimiterAbsoluteStart, 8);
  EXPECT_EQ(em.Start, 0);
  EXPECT_EQ(strong.Type, MKBlockTypes::StrongEmphasis);
  // The strong pair is made first, from 1 and 2 and from 6 and 7, leaving 0 and 8 for the outer
  // node. Its DelimiterLength is 3, the run before those two characters were taken, so it is not
  // the width of the strong delimiter.
  EXPECT_EQ(strong.DelimiterLength, 3);
  EXPECT_EQ(strong.OpeningDelimiterAbsoluteStart, 1);
  EXPECT_EQ(strong.OpeningDelimiterLocalStart, 1);
  EXPECT_EQ(strong.ClosingDelimiterAbsoluteStart, 6);
  EXPECT_EQ(strong.ClosingDelimiterLocalStart, 6);
  EXPECT_EQ(strong.ClosingDelimiterLineNumber, 1);
}

TEST(MKInlineParser, DelimiterStackIsEmptyAfterEachContainer) {
  MKDelimiterStack stack;
  auto document = Parse("[a *b");
  EXPECT_EQ(Written(*document), "p('[' 'a ' '*' 'b')");
  MKBlock& paragraph = *document->Children[0];
  // Parse has already filled the children, so they are cleared before the same paragraph is
  // scanned again. Both "[" and "*" stay unmatched here; entries left on the stack would point to
  // text nodes of the wrong container.
  paragraph.Children.clear();
  MKInlineScanner::ParseInlines(paragraph, stack);
  EXPECT_TRUE(stack.empty());
  EXPECT_EQ(Written(paragraph), "p('[' 'a ' '*' 'b')");
}

// A delimiter entry whose text node is not where it should be is an internal
// error; each raises its own sentence, and a link's leaves the container and
// the stack as they were.
TEST(MKInlineParser, MisplacedDelimiterNodesRaiseTheirOwnMessages) {
  auto expectMessage = [](const std::function<void()>& call, const char* message) {
    EXPECT_EQ(RaisedMessage(call), message);
  };
  MKParser parser;
  auto document = parser.ParseBlocks(QStringLiteral("[a](b) *c*"));
  MKBlock& paragraph = *document->Children[0];
  const MKCharacterArray& chars = paragraph.Characters;

  // Makes a text node with its own copies of the characters from index at. With inTree false it is
  // missing from the container's children, which is the state that must raise.
  auto run = [&](qint64 at, qint64 length, bool inTree) {
    auto node = std::make_shared<MKInlineText>(&paragraph);
    node->ParentStart = at;
    node->Start = chars[size_t(at)].AbsolutePosition();
    node->Characters.assign(chars.begin() + at, chars.begin() + at + length);
    if (inTree) paragraph.Children.push_back(node);
    return node;
  };

  // The "[" of a link.
  auto strayBracket = run(0, 1, false);
  MKDelimiterStack stack;
  stack.Push(MKDelimiterStackNode(strayBracket, U"["));
  // Index 2 is the "]" from which the opener is looked up.
  qint64 position = 2;
  expectMessage([&] { MKInlineScanner::LookForLinkOrImage(paragraph, stack, position); },
                "Couldn't find the opener text node in the container's children.");
  EXPECT_TRUE(paragraph.Children.empty());
  // Index 0 is the last one, so the single entry is still there and the next call can use the same
  // stack.
  EXPECT_EQ(stack.LastIndex(), 0);
  EXPECT_EQ(position, 2);
  strayBracket.reset();  // an entry whose node is gone altogether
  expectMessage([&] { MKInlineScanner::LookForLinkOrImage(paragraph, stack, position); },
                "Couldn't find the opener text node in the container's children.");

  // The two "*" of an emphasis.
  auto emphasisStack = [&](const std::shared_ptr<MKInlineText>& opener, const std::shared_ptr<MKInlineText>& closer) {
    // The flags are set by hand because no scan has classified these runs. The callers hold opener
    // and closer in variables, which keeps both nodes alive while the stack is processed.
    MKDelimiterStack pair;
    MKDelimiterStackNode open(opener, U"*"), close(closer, U"*");
    open.CanOpen = true;
    close.CanClose = true;
    pair.Push(open);
    pair.Push(close);
    return pair;
  };
  {
    auto opener = run(7, 1, false);
    auto closer = run(9, 1, true);
    MKDelimiterStack pair = emphasisStack(opener, closer);
    expectMessage([&] { MKInlineScanner::ProcessEmphasis(paragraph, pair, -1); },
                  "Cannot locate opening emphasis delimiter run text node.");
  }
  // The first case left its closer in the container; the second must find only its own opener
  // there.
  paragraph.Children.clear();
  {
    auto opener = run(7, 1, true);
    auto closer = run(9, 1, false);
    MKDelimiterStack pair = emphasisStack(opener, closer);
    expectMessage([&] { MKInlineScanner::ProcessEmphasis(paragraph, pair, -1); },
                  "Cannot locate closing emphasis delimiter run text node.");
  }
}

// ---------------------------------------------------------------- code spans

TEST(MKInlineParser, CodeSpans) {
  // A run of backticks is closed only by a run of equal length. If there is none, the whole
  // opening run becomes text and no shorter opener is tried, as in "```foo``". Inside a span a
  // backslash escapes nothing, so the next backtick closes it. Code takes precedence over
  // emphasis.
  ExpectTrees({
      {"`foo`", "p(`{foo}`)"},
      {"``foo`bar``", "p(`{foo`bar}`)"},
      {"`foo``bar`", "p(`{foo``bar}`)"},
      {"```foo``", "p('```foo``')"},
      {"`foo", "p('`foo')"},
      {"` `` `", "p(`{ `` }`)"},
      {"`foo\\`bar`", "p(`{foo\\}` 'bar`')"},
      {"`foo\nbar`", "p(`{foo} / {bar}`)"},
      {"\\``foo`", "p('\\``foo`')"},
      {"a`b`c", "p('a' `{b}` 'c')"},
      {"`*a*` *b*", "p(`{*a*}` ' ' em('b'))"},
      {"`a` `` ``` `", "p(`{a}` ' `` ``` `')"},
  });
  auto document = Parse("x ``a`` y");
  const auto& span = static_cast<const MKCodeSpan&>(*document->Children[0]->Children[1]);
  EXPECT_EQ(span.Start, 2);
  EXPECT_EQ(span.LocalStart, 2);
  EXPECT_EQ(span.BacktickStringLength, 2);
  EXPECT_EQ(span.ParentClosingBacktickStringStart, 5);
  // The closing run begins at 5 and has two backticks, so the span ends at 6.
  EXPECT_EQ(span.EndPosition, 6);
}

// ---------------------------------------------------------------- links

TEST(MKInlineParser, InlineLinks) {
  // Parentheses in a bare destination must balance, except that a line end stops it even with one
  // open. A line end straight after "(" is accepted before a title but not before a destination,
  // and a tab between destination and title fails. A link cannot hold another link: the inner one
  // wins and the outer brackets become text. Images may hold links and links may hold images.
  // Links bind tighter than emphasis, so the "*" pair in "*[a*](b)" stays text.
  ExpectTrees({
      {"[a](b)", "p(link<b>('a'))"},
      {"[a]()", "p(link<>('a'))"},
      {"[a](<>)", "p(link<>('a'))"},
      {"[a](  b)", "p(link<b>('a'))"},
      {"[a](\xC2\xA0"
       "b)",
       "p(link<b>('a'))"},
      {"[a](\nb)", "p('[' 'a' '](' / 'b)')"},
      {"[a](b(c)d)", "p(link<b(c)d>('a'))"},
      {"[a](b\\(c)", "p(link<b(c>('a'))"},
      {"[a](b(c d))", "p('[' 'a' '](b(c d))')"},
      {"[a](b(c\n)", "p(link<b(c>('a'))"},
      {"[a](b\t't')", "p('[' 'a' '](b\t't')')"},
      {"[a](<b c>)", "p(link<b c>('a'))"},
      {"[a](<b>c)", "p('[' 'a' '](' raw({<b>}) 'c)')"},
      {"[a](b&amp;c)", "p(link<b&c>('a'))"},
      {"[a](<b&amp;c>)", "p(link<b&amp;c>('a'))"},
      {"[a](b 't')", "p(link<b \"t\">('a'))"},
      {"[a](b (t))", "p(link<b \"t\">('a'))"},
      {"[a](b \"t\")", "p(link<b \"t\">('a'))"},
      {"[a](b '')", "p(link<b>('a'))"},
      {"[a](b (t(u))", "p(link<b \"t(u\">('a'))"},
      {"[a](b 'a\\'b')", "p(link<b \"a'b\">('a'))"},
      {"[a](b 't'x)", "p('[' 'a' '](b 't'x)')"},
      {"[a](\n't')", "p(link< \"t\">('a'))"},
      {"[](/u)", "p(link</u>())"},
      {"![i](s 't')", "p(img<s \"t\">('i'))"},
      {"[*a*](b)", "p(link<b>(em('a')))"},
      {"*[a*](b)", "p('*' link<b>('a' '*'))"},
      {"[a [b](c) d](e)", "p('[' 'a ' link<c>('b') ' d' '](e)')"},
      {"[![i](s)](l)", "p(link<l>(img<s>('i')))"},
      {"![[a](b)](c)", "p(img<c>(link<b>('a')))"},
      {"[a\nb](c)", "p(link<c>('a' / 'b'))"},
  });
}

// References and escapes in a destination or title are decoded in one pass:
// a backslash written by a reference is text and escapes nothing, and a
// backslash of the source keeps the "&" after it from starting a reference.
// A destination in angle brackets, or one that a line end stops, keeps its
// references and loses only its escaping backslashes.
TEST(MKInlineParser, LinkDestinationsAndTitlesDecodeInOnePass) {
  // In the first case the reference gives a backslash, and the value keeps both it and the "*". A
  // second pass would take that backslash as an escape and leave only "*".
  ExpectTrees({
      {"[a](&#92;*)", "p(link<\\*>('a'))"},
      {"[a](&#92;&#41;)", "p(link<\\)>('a'))"},
      {"[a](x&#92;*\u00A0y)", "p(link<x\\*\u00A0y>('a'))"},
      {"[a](&#92;* 't')", "p(link<\\* \"t\">('a'))"},
      {"[a](\\*)", "p(link<*>('a'))"},
      {"[a](\\&amp;)", "p(link<&amp;>('a'))"},
      {"[a](<\\*&#92;>)", "p(link<*&#92;>('a'))"},
      {"[a](\\*&#92;\n)", "p(link<*&#92;>('a'))"},
      {"[a](b \"c&#92;&quot;d\")", "p(link<b \"c\\\"d\">('a'))"},
      {"[a](b '\\&amp;&#92;\\'')", "p(link<b \"&amp;\\'\">('a'))"},
      {"[a]\n\n[a]: &#92;* \"&#92;&quot;\"", "p(link<\\* \"\\\"\">('a'))"},
  });
  // The decoded backslash reaches the href percent-encoded, so rendering does not unescape the
  // value again.
  EXPECT_EQ(ToHTML(QStringLiteral("[a](&#92;*)")).toStdString(), "<p><a href=\"%5C*\">a</a></p>\n");
}

TEST(MKInlineParser, InlineLinkRecords) {
  auto document = Parse("x [a](b 't\nu')");
  const auto& link = static_cast<const MKInlineLink&>(*document->Children[0]->Children[1]);
  EXPECT_EQ(link.Start, 2);
  EXPECT_EQ(link.LineNumber, 1);
  EXPECT_EQ(link.LinkType, MKLinkTypes::Inline);
  EXPECT_EQ(link.OpenerCharacter.LocalPosition(), 2);
  EXPECT_EQ(link.CloserCharacter.LocalPosition(), 4);
  EXPECT_EQ(link.Label->Value, U"a");
  // Length counts only the "b", although the start and end characters of the record are the
  // parentheses around the whole part.
  EXPECT_EQ(link.Destination->Length, 1);
  EXPECT_EQ(link.Destination->StartCharacter.Value(), U'(');
  EXPECT_EQ(link.Destination->EndCharacter.Value(), U')');
  EXPECT_EQ(link.Title->Value, U"t\nu");
  // Counts "t", the line ending and "u" without the quotes. The value blocks hold one entry per
  // line.
  EXPECT_EQ(link.Title->Length, 3);
  ASSERT_EQ(link.Title->ValueBlocks.size(), 2u);
  EXPECT_EQ(link.Title->ValueBlocks[0].LineNumber, 1);
  EXPECT_EQ(link.Title->ValueBlocks[1].LineNumber, 2);
  EXPECT_EQ(link.Title->ValueBlocks[1].Length, 1);

  auto image = Parse("![i](s)");
  const auto& node = static_cast<const MKInlineImage&>(*image->Children[0]->Children[0]);
  EXPECT_EQ(node.OpenerCharacter.Value(), U'!');
  EXPECT_FALSE(node.HasTitle());
}

// Labels match after case folding and with runs of whitespace, line ends included, taken as one
// space; the capital sharp s folds to "ss". A complete second label that is undefined does not
// fall back to the first, so "[x][nope]" stays text even though x is defined. An unfinished "(" or
// "[" part does fall back to the shortcut form. Backslashes in a label are kept.
TEST(MKInlineParser, ReferenceLinks) {
  ExpectTrees({
      {"[foo]\n\n[foo]: /u", "p(link</u>('foo'))"},
      {"[foo] bar\n\n[foo]: /u", "p(link</u>('foo') ' bar')"},
      {"[Foo][]\n\n[foo]: /u 't'", "p(link</u \"t\">('Foo'))"},
      {"[FOO]\n\n[foo]: /u", "p(link</u>('FOO'))"},
      {"[x][foo]\n\n[foo]: /u", "p(link</u>('x'))"},
      {"[x][Foo  Bar]\n\n[foo bar]: /u", "p(link</u>('x'))"},
      {"[x][foo\nbar]\n\n[foo bar]: /u", "p(link</u>('x'))"},
      {"[x][nope]\n\n[x]: /u", "p('[' 'x' ']' '[' 'nope' ']')"},
      {"[x][]", "p('[' 'x' ']' '[' ']')"},
      {"[foo](\n\n[foo]: /u", "p(link</u>('foo') '(')"},
      {"[foo](not a link\n\n[foo]: /u", "p(link</u>('foo') '(not a link')"},
      {"[foo]x]\n\n[foo]: /u", "p(link</u>('foo') 'x' ']')"},
      {"[foo][\n\n[foo]: /u", "p(link</u>('foo') '[')"},
      {"![foo]\n\n[foo]: /u", "p(img</u>('foo'))"},
      {"[a\\]b]\n\n[a\\]b]: /u", "p(link</u>('a\\]b'))"},
      {"[\xE1\xBA\x9E]\n\n[SS]: /u", "p(link</u>('\xE1\xBA\x9E'))"},
  });
  auto document = Parse("[foo][bar]\n\n[bar]: /u");
  const auto& link = static_cast<const MKInlineLink&>(*document->Children[0]->Children[0]);
  EXPECT_EQ(link.LinkType, MKLinkTypes::FullReference);
  EXPECT_EQ(link.FullReferenceDestinationOpener.LocalPosition(), 5);
  EXPECT_EQ(link.FullReferenceDestinationCloser.LocalPosition(), 9);
  // This is 9 - 5, closer minus opener, one more than the three characters of "bar".
  EXPECT_EQ(link.FullReferenceLabelLength, 4);
  EXPECT_EQ(link.Label->Value, U"foo");
  // The link shares the definition's records.
  EXPECT_EQ(link.Destination.get(), document->References.at(U"bar")->LinkDestination.get());
}

// ---------------------------------------------------------------- raw HTML and autolinks

TEST(MKInlineParser, RawHTML) {
  // A tag over two lines gives one block per line and no soft break. When no tag is found the "<"
  // becomes text and scanning goes on behind it, so "__" or "*" still get nodes of their own.
  // Attributes need whitespace before them, closing tags take none, and a dot is refused in an
  // unquoted value. A comment may not contain "--" in its body. Tags and comments may cross a line
  // end, but a "<?" instruction may not.
  ExpectTrees({
      {"x <a> <a/> <a /> <a >", "p('x ' raw({<a>}) ' ' raw({<a/>}) ' ' raw({<a />}) ' ' raw({<a >}))"},
      {"x <a/ >", "p('x <a/ >')"},
      {"x <a\nb='c'>", "p('x ' raw({<a} {b='c'>}))"},
      {"x <33> <__> <a_b>", "p('x <33> <' '__' '> <a' '_' 'b>')"},
      {"x <a h*#ref='hi'>", "p('x <a h' '*' '#ref='hi'>')"},
      {"x <a href='bar'title=title>", "p('x <a href='bar'title=title>')"},
      {"x <a foo=\"bar\" bam = 'baz' _b zoop:33=zoop:33 />",
       "p('x ' raw({<a foo=\"bar\" bam = 'baz' _b zoop:33=zoop:33 />}))"},
      {"x <a b=>", "p('x <a b=>')"},
      {"x <a b='c\nd'>", "p('x ' raw({<a b='c} {d'>}))"},
      {"x <a href=foo.bar> <a b=c-d:e>", "p('x <a href=foo.bar> ' raw({<a b=c-d:e>}))"},
      {"x <a href='hi>", "p('x <a href='hi>')"},
      {"x </a> </a > </a href='x'> </>", "p('x ' raw({</a>}) ' ' raw({</a >}) ' </a href='x'> </>')"},
      {"x <!-- y -->", "p('x ' raw({<!-- y -->}))"},
      {"x <!---->", "p('x ' raw({<!---->}))"},
      {"x <!--> <!---> <!-- a -- b -->", "p('x <!--> <!---> <!-- a -- b -->')"},
      {"x <!-- a\nb -->", "p('x ' raw({<!-- a} {b -->}))"},
      {"x <![CDATA[x]]y]]>", "p('x ' raw({<![CDATA[x]]y]]>}))"},
      {"x <!DOCTYPE html> <!doctype html>", "p('x ' raw({<!DOCTYPE html>}) ' <!doctype html>')"},
      {"x <!1 y>", "p('x ' raw({<!1 y>}))"},
      {"x <?php ?> <?x?", "p('x ' raw({<?php ?>}) ' <?x?')"},
      {"x <?a\nb?>", "p('x <?a' / 'b?>')"},
  });
}

// A scheme of one letter is refused, and a line end inside an address is dropped. A mail address
// needs a dot in its domain, and a domain label may end with a hyphen but not begin with one.
TEST(MKInlineParser, Autolinks) {
  ExpectTrees({
      {"<ab:cd>", "p(auto<ab:cd>)"},
      {"<a+b+c:d> <x-y.z://p,q>", "p(auto<a+b+c:d> ' ' auto<x-y.z://p,q>)"},
      {"<ab:>", "p(auto<ab:>)"},
      {"<m:abc>", "p('<m:abc>')"},
      {"<ab:c d> <ab:c<d>", "p('<ab:c d> <ab:c' raw({<d>}))"},
      {"<ab:c\nd>", "p(auto<ab:cd>)"},
      {"<a.b+c@d-e.fg>", "p(auto<mailto:a.b+c@d-e.fg>)"},
      {"<A@B.C>", "p(auto<mailto:A@B.C>)"},
      {"<a@b>", "p('<a@b>')"},
      {"<a@-b.c>", "p('<a@-b.c>')"},
      {"<a@b-.c>", "p(auto<mailto:a@b-.c>)"},
      {"<>", "p('<>')"},
      {"a <", "p('a <')"},
      {"x <a href='x'>", "p('x ' raw({<a href='x'>}))"},
  });
  const std::string scheme32 = "<" + std::string(32, 'a') + ":x>";
  const std::string scheme33 = "<" + std::string(33, 'a') + ":x>";
  // 34 is the 32 letters plus ":x", without the angle brackets. One more letter in the scheme
  // turns the whole into text.
  EXPECT_EQ(Tree(scheme32.c_str()), "p(auto<" + scheme32.substr(1, 34) + ">)");
  EXPECT_EQ(Tree(scheme33.c_str()), "p('" + scheme33 + "')");
  const std::string label63 = "<a@" + std::string(63, 'b') + ".c>";
  const std::string label64 = "<a@" + std::string(64, 'b') + ".c>";
  EXPECT_EQ(Tree(label63.c_str()), "p(auto<mailto:" + label63.substr(1, label63.size() - 2) + ">)");
  EXPECT_EQ(Tree(label64.c_str()), "p('" + label64 + "')");

  auto document = Parse("x <a@b.c>");
  const auto& link = static_cast<const MKInlineHTML&>(*document->Children[0]->Children[1]);
  EXPECT_TRUE(link.IsAutoLink);
  EXPECT_EQ(link.Label, U"a@b.c");
  EXPECT_TRUE(link.Title.empty());
  EXPECT_EQ(link.ParentLocalStart, 2);
  EXPECT_EQ(link.LocalRightAnglePos, 8);
  EXPECT_EQ(link.EndPosition, 8);
}

TEST(MKInlineParser, TagScannerCursorStopsOnTheLastCharacter) {
  Characters chars("a  ");
  qint64 position = 1;
  char32_t current = U' ';
  // The cursor does not run past the end: it stops at index 2 of 3 although that character is a
  // space too. Callers cannot take it that they now stand on something other than whitespace.
  EXPECT_TRUE(MKInlineHTMLScanner::SkipWhitespace(chars.Array(), position, current));
  EXPECT_EQ(position, 2);
  std::u32string name;
  // The text begins after the "<". The result 5 is one past the ">" at index 4, and 0 means no tag
  // was found. The name keeps its case.
  EXPECT_EQ(MKInlineHTMLScanner::FindOpenTag(Characters("Ab c>").Array(), 0, name), 5);
  EXPECT_EQ(name, U"Ab");
  EXPECT_EQ(MKInlineHTMLScanner::FindOpenTag(Characters("a").Array(), 0, name), 0);
}

}  // namespace

namespace {

// The destination scan answers from an index of the container when it has a
// memo; on every text and from every start it must answer as the plain scan.
TEST(MKInlineParser, IndexedDestinationScanAgreesWithThePlainScan) {
  using namespace DuvavozeZiz;
  // Made of characters that steer the scan, with each parenthesis listed twice so that nesting
  // comes up more often. The modulus below leaves out the terminating zero.
  const char alphabet[] = "(()) \\a\t\n&;";
  quint32 seed = 12345;
  // A linear congruential generator that wraps at 32 bits. With a fixed seed a failing text comes
  // back on every run; the upper half is used because the low bits of such a generator repeat
  // quickly.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 16;
  };
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int length = 1 + int(next() % 24);
    for (int i = 0; i < length; ++i) text += alphabet[next() % (sizeof(alphabet) - 1)];
    ParserTesting::Characters chars(text.c_str());
    // One memo per text, as its index describes a single character array. It is kept over all
    // starts, so later scans also test an index that is already filled.
    MKInlineScanner::ScanMemo memo;
    for (qint64 start = 0; start < qint64(chars.Array().size()); ++start) {
      if (chars.Array()[size_t(start)].Value() == U'<') continue;
      // Both scans move their position by reference, so each needs its own copy, and the final
      // positions must agree as well as the values.
      qint64 plainPosition = start, indexedPosition = start;
      const std::u32string plain = MKInlineScanner::ScanInlineLinkDestination(chars.Array(), plainPosition);
      const std::u32string indexed = MKInlineScanner::ScanInlineLinkDestination(chars.Array(), indexedPosition, &memo);
      ASSERT_EQ(plain, indexed) << text << " from " << start;
      ASSERT_EQ(plainPosition, indexedPosition) << text << " from " << start;
    }
  }
}

}  // namespace
