// Inputs built to make a Markdown engine slow or crash: tens of thousands of
// unmatched openers, nested containers and constructs that end nowhere. Each
// must convert, with the right result, in time proportional to its length
// (their speed is watched by the benchmarks; here they must finish and be
// right).

#include "markdown/render/ToHTML.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using DuvavozeZiz::ToHTML;

// The piece is decoded as UTF-8 before it is repeated, and a count below one gives an empty
// string.
QString Repeated(const char* piece, int count) { return QString::fromUtf8(piece).repeated(count); }

// The tests divide this by 2, 4 and 5 and compare counts exactly, so a new value should stay a
// multiple of 20.
constexpr int kCount = 50000;

TEST(MKPathological, NestedBrackets) {
  const QString html = ToHTML(Repeated("[", kCount) + "a" + Repeated("]", kCount));
  EXPECT_EQ(html, "<p>" + Repeated("[", kCount) + "a" + Repeated("]", kCount) + "</p>\n");
  // The first "](b)" closes the innermost "[a". A link cannot hold another link, so the openers
  // before it stop counting and the other two closers stay text.
  const QString links = ToHTML(Repeated("[a", kCount) + Repeated("](b)", 3));
  EXPECT_TRUE(links.endsWith("<a href=\"b\">a</a>](b)](b)</p>\n"));
}

TEST(MKPathological, UnmatchedEmphasis) {
  // A star between two letters can open or close, so "*a*a" gives one emphasis and 50000 stars
  // pair into 25000.
  const QString stars = ToHTML(Repeated("*a", kCount));
  EXPECT_EQ(stars.count("<em>"), kCount / 2);
  // A star after a space and before a letter can only open, and in the next input it can only
  // close, so nothing pairs.
  const QString openers = ToHTML(Repeated("*a ", kCount));
  EXPECT_EQ(openers.count("<em>"), 0);
  const QString closers = ToHTML(Repeated("a* ", kCount));
  EXPECT_EQ(closers.count("<em>"), 0);
  const QString nested = ToHTML(Repeated("*", kCount) + "a" + Repeated("*", kCount));
  EXPECT_EQ(nested.count("<strong>"), kCount / 2);
  const QString mismatched = ToHTML(Repeated("*a_ ", kCount / 4));
  EXPECT_EQ(mismatched.count("<em>"), 0);
  const QString threes = ToHTML(Repeated("a**b***c", kCount / 5));
  EXPECT_TRUE(threes.startsWith("<p>a"));
}

TEST(MKPathological, UnmatchedBackticks) {
  // Backtick strings of every length up to 300, none closed.
  QString text;
  // The "a" keeps neighbouring runs from merging, and no two runs share a length, so none finds
  // its closer.
  for (int length = 1; length <= 300; ++length) text += QString(length, '`') + "a";
  const QString html = ToHTML(text);
  EXPECT_EQ(html.count("<code>"), 0);
  const QString odd = ToHTML("``x" + Repeated("`a", kCount));
  EXPECT_EQ(odd.count("<code>"), kCount / 2);
}

TEST(MKPathological, UnclosedRawHTML) {
  for (const char* opener : {"<!", "<?", "<!--", "<![CDATA[", "<!A ", "<a b='", "<a b=\""}) {
    SCOPED_TRACE(opener);
    // The leading "x " keeps the opener off the line's start, where some of these would begin an
    // HTML block. Each piece holds one "<", so the count shows that all of them became text.
    const QString html = ToHTML("x " + Repeated(opener, kCount));
    EXPECT_TRUE(html.startsWith("<p>x "));
    EXPECT_EQ(html.count("&lt;"), kCount);
  }
}

TEST(MKPathological, UnclosedLinks) {
  for (const char* piece : {"[a](b", "[a](<b", "[ (](", "[a](b 'c", "[a][b", "![a](b"}) {
    SCOPED_TRACE(piece);
    const QString html = ToHTML(Repeated(piece, kCount));
    EXPECT_TRUE(html.startsWith("<p>"));
    EXPECT_EQ(html.count("<a "), 0);
  }
}

TEST(MKPathological, DeepContainers) {
  const QString quotes = ToHTML(Repeated("> ", kCount) + "a");
  EXPECT_EQ(quotes.count("<blockquote>"), kCount);
  // The final "a" keeps the row of dashes from being a thematic break.
  const QString lists = ToHTML(Repeated("- ", kCount) + "a");
  EXPECT_EQ(lists.count("<li>"), kCount);
  const QString ordered = ToHTML(Repeated("1. ", kCount / 5) + "a");
  EXPECT_EQ(ordered.count("<ol>"), kCount / 5);
  QString indented;
  // Items 0 to 100 each nest one level deeper, and later ones are siblings at 200 spaces. Without
  // the cap the input would grow with the square of the item count.
  for (int i = 0; i < 10000; ++i) indented += QString(2 * std::min(i, 100), ' ') + "- a\n";
  EXPECT_EQ(ToHTML(indented).count("<li>"), 10000);
}

TEST(MKPathological, LongParagraphsListsAndTables) {
  // 49999 line breaks inside the paragraph and one after its closing tag make 50000.
  EXPECT_EQ(ToHTML(Repeated("a\n", kCount)).count('\n'), kCount);
  EXPECT_EQ(ToHTML(Repeated("- a\n", kCount)).count("<li>"), kCount);
  EXPECT_EQ(ToHTML(Repeated("> a\n", kCount)).count("<blockquote>"), 1);
  EXPECT_EQ(ToHTML("|a|\n|-|\n" + Repeated("|b|\n", kCount)).count("<td>"), kCount);
  EXPECT_EQ(ToHTML(Repeated("[a]: /u\n", kCount) + "[a]").count("<a href"), 1);
}

}  // namespace
