#include "markdown/render/ToHTML.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using DuvavozeZiz::ToHTML;

std::string Html(const char* markdown) { return ToHTML(QString::fromUtf8(markdown)).toStdString(); }

TEST(MKToHTML, EmptyAndBlankTextGiveNothing) {
  EXPECT_EQ(Html(""), "");
  EXPECT_EQ(Html("\n  \n\t\n"), "");
}

TEST(MKToHTML, ADocumentOfSevenLines) {
  const char* markdown = "# Title\n\nHello world\n\n> quoted\n\n---";
  const std::string expected =
      "<h1>Title</h1>\n<p>Hello world</p>\n<blockquote>\n<p>quoted</p>\n</blockquote>\n<hr />\n";
  EXPECT_EQ(Html(markdown), expected);
  EXPECT_EQ(Html(markdown), expected) << "a second conversion gives the same";
}

// Choices where the engine follows CommonMark, and values it escapes where
// it writes them.
// Data rows are split where they stand in the line: escaped pipes at the
// edges and inside code, a short row, a row with a cell too many.
TEST(MKToHTML, TableRowsWithEscapedPipes) {
  EXPECT_EQ(ToHTML(QStringLiteral("| a | b |\n|---|:-:|\n| \\| | c \\| d |\n|x|\n\\|y| `p\\|q` | z | extra |\n")),
            QStringLiteral("<table>\n<thead>\n<tr>\n<th>a</th>\n<th style=\"text-align: center;\">b</th>\n</tr>\n"
                           "</thead>\n<tbody>\n<tr>\n<td>|</td>\n<td style=\"text-align: center;\">c | d</td>\n</tr>\n"
                           "<tr>\n<td>x</td>\n<td style=\"text-align: center;\"></td>\n</tr>\n<tr>\n<td>|y</td>\n"
                           "<td style=\"text-align: center;\"><code>p|q</code></td>\n</tr>\n</tbody>\n</table>\n"));
}

TEST(MKToHTML, DecodesAndEscapesWhereTextIsWritten) {
  struct Case {
    const char* markdown;
    const char* html;
  } cases[] = {
      {"# a &amp; b &copy;", "<h1>a &amp; b \xC2\xA9</h1>\n"},
      {"*&lt;x&gt;* [&quot;](u)", "<p><em>&lt;x&gt;</em> <a href=\"u\">&quot;</a></p>\n"},
      {"| &gt; |\n| - |\n| &#35; |",
       "<table>\n<thead>\n<tr>\n<th>&gt;</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td>#</td>\n</tr>\n</tbody>\n"
       "</table>\n"},
      {"# foo \\# #", "<h1>foo #</h1>\n"},
      {"![a &amp; *b*](/u \"t\")", "<p><img src=\"/u\" alt=\"a &amp; b\" title=\"t\" /></p>\n"},
      {"```a\"b&amp;<\nx\n```", "<pre><code class=\"language-a&quot;b&amp;&lt;\">x\n</code></pre>\n"},
      {"[x](/a?b=1&c=2)", "<p><a href=\"/a?b=1&amp;c=2\">x</a></p>\n"},
      {"Foo  \nbar\\\nbaz  \n===", "<h1>Foo<br />\nbar<br />\nbaz</h1>\n"},
      {"&#xD800; &#1114112;", "<p>\xEF\xBF\xBD \xEF\xBF\xBD</p>\n"},
      // Text beyond the Basic Multilingual Plane, alone, between others and
      // after a character reference of the plane.
      {"\xF0\x9F\x98\x80", "<p>\xF0\x9F\x98\x80</p>\n"},
      {"a\xF0\x9F\x98\x80"
       "b\xEE\x80\x80\xF0\x9F\x98\x81 &#xFFFD;&#x1F600;",
       "<p>a\xF0\x9F\x98\x80"
       "b\xEE\x80\x80\xF0\x9F\x98\x81 \xEF\xBF\xBD\xF0\x9F\x98\x80</p>\n"},
      {"[\xE1\xBA\x9E]\n\n[SS]: /ss", "<p><a href=\"/ss\">\xE1\xBA\x9E</a></p>\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.markdown), c.html) << c.markdown;
}

// A view converts on a worker while the user-interface thread may convert
// too: conversions running at once on several threads each give what they
// give alone.
TEST(MKToHTML, ConversionsOnSeveralThreadsAtOnceGiveWhatEachGivesAlone) {
  const QString unit = "# Title\n\n> quoted *text*\n> - item\n>   more\n\n<div>\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n";
  const std::vector<QString> documents = {unit.repeated(300), ("- " + unit).repeated(200), "```\n" + unit.repeated(100),
                                          QString("1. x\n   > y *z*\n").repeated(2000)};
  std::vector<QString> alone;
  for (const QString& document : documents) alone.push_back(ToHTML(document));
  std::vector<std::vector<QString>> results(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < results.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 10; ++round)
        for (std::size_t k = 0; k < documents.size(); ++k) {
          const std::size_t d = (k + t) % documents.size();
          QString html;
          try {
            html = ToHTML(documents[d]);
          } catch (...) {
            html = "threw";
          }
          if (html != alone[d]) results[t].push_back(QString::number(d));
        }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < results.size(); ++t) EXPECT_TRUE(results[t].empty()) << "thread " << t;
}

}  // namespace

// A file saved with a byte-order mark: the one mark at the very start is no
// part of the document; a mark anywhere else is text.
TEST(MKToHTML, AByteOrderMarkAtTheStartIsSkipped) {
  EXPECT_EQ(DuvavozeZiz::ToHTML(QStringLiteral("\uFEFF# Title\n")), QStringLiteral("<h1>Title</h1>\n"));
  EXPECT_EQ(DuvavozeZiz::ToHTML(QStringLiteral("\uFEFF\uFEFF# Title\n")), QStringLiteral("<p>\uFEFF# Title</p>\n"));
  EXPECT_EQ(DuvavozeZiz::ToHTML(QStringLiteral("a\uFEFF")), QStringLiteral("<p>a\uFEFF</p>\n"));
}
