#include "tools/preview/ParseCut.h"

#include "markdown/render/ToHTML.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* html;  // "|" marks the point expected, if any
  QStringList open;
};

void Expect(const Case& c) {
  QString html = QString::fromUtf8(c.html);
  const qsizetype mark = html.indexOf(u'|');
  html.remove(mark, mark < 0 ? 0 : 1);
  const std::optional<ParseCut::Cut> cut = ParseCut::Last(html, html.size());
  if (mark < 0) {
    EXPECT_FALSE(cut) << c.html << " cut at " << cut->Position;
    return;
  }
  ASSERT_TRUE(cut) << c.html;
  EXPECT_EQ(cut->Position, mark) << c.html;
  EXPECT_EQ(cut->Open, c.open) << c.html;
}

// The walk follows the parser through what it closes, implies and ignores,
// and the last start tag that inserts an element in a clean state is the
// point, with the elements open there.
TEST(ParseCutTest, FollowsTheParserToTheLastCleanStartTag) {
  const Case cases[] = {
      {"<div><p>a</p>|<p>b</p>", {"div"}},
      {"<div>x<div>y|<span>z", {"div", "div"}},
      {"<p>a<div>b|<p>c", {"div"}},       // div closed the paragraph
      {"<ul><li>a|<li>b", {"ul", "li"}},  // the replayed li closes itself
      {"<h1>a|<h2>b", {"h1"}},
      {"<div></p>|<p>x", {"div"}},                 // a stray </p> makes an empty one
      {"<div><span></div>|<i>x", {}},              // any other end tag
      {"<div><span></em>|<i>x", {"div", "span"}},  // an end tag without its element
      {"<p>a<b>x</b>|<i>y</i>", {"p"}},            // balanced formatting
      {"<pre>\n<code>a</code></pre>|<p>x", {}},
      {"<td>x</td><tr>|<p>y", {}},                              // table tags out of a table are dropped
      {"<table><tr><td>x<p>y</td></tr></table>|<p>after", {}},  // a table that closes again
      {"<table>\n<thead>\n<tr>\n<th>a</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td>1</td>\n</tr>\n</tbody>\n</"
       "table>\n|<p>x",
       {}},
      {"<div><table><tr><td><table><tr><td>x</table></table>|<b>y", {"div"}},
      {"<style><p></style>|<p>x", {}},  // raw text
      {"<textarea><div></textarea>|<p>x", {}},
      {"<title></title >|<p>x", {}},
      {"<script>if (a<b) x='</scriptx>';</script>|<p>y", {}},
      {"<script><!--<script></script>--></script>|<p>y", {}},  // escaped: the inner end tag does not end it
      {"<script><!-- x --></script>|<p>y", {}},
      {"<p>a<!-- <div> -->|<div>b", {"p"}},
      {"<div a=\"x>y\" b='>' c=d>x|<p>", {"div"}},  // ">" inside quoted values
      {"<p><a>x</p><p>y</a>|<div>z", {"p"}},        // a reopened link closed again
      {"<p>a<br/>|<img src=x>", {"p"}},             // void elements
      {"<p>a</br>|<em>b", {"p"}},
      {"<b>x<p>y</b>z</p>|<p>q", {}},  // misnested formatting repaired
      {"<p><a>x</p>|<p>y", {}},        // a link left open, reopened later
      {"<div><em>a<p><i>b</p>|<p>", {"div", "em"}},
  };
  for (const Case& c : cases) Expect(c);
}

// Where the state is beyond the walk, no later point is taken: the answer
// is the last point before it.
TEST(ParseCutTest, RefusesWhatItCannotFollow) {
  const Case cases[] = {
      {"|<table><tr><td>x<p>after", {}},  // a table left open
      {"<p>a</p><p>b|<table>x", {"p"}},   // text moved out of a table
      {"|<p>a</p><form><p>b", {}},
      {"|<p>a<select><p>b", {}},
      {"<template><p>a</template><p>b", {}},
      {"<svg><p>a</p></svg><p>b", {}},
      {"<math><p>a", {}},
      {"|<p>a<!-- <div>", {}},          // a comment left open
      {"|<p>a<textarea>b</p><p>", {}},  // raw text to the end
      {"|<p><plaintext><p>x", {}},
      {"|<p><noscript><p>x</noscript><p>y", {}},  // depends on scripting
      {"|<p><script><!--<script></script><p>x", {}},
      {"|<p><a href=\"x><p>y", {}},  // a tag that runs to the end
  };
  for (const Case& c : cases) Expect(c);
}

// The replay opens the stack again, formatting elements with their own
// attributes, and leaves those waiting to be reopened in a throwaway element.
TEST(ParseCutTest, TheReplayRestoresOpenAndWaitingFormattingElements) {
  struct {
    const char* html;
    const char* replay;
    bool leftover;
  } cases[] = {
      {"<div>a<P>b<p>c", "<div mossglint-cut><p mossglint-cut>", false},
      {"<div><em class=x>a<p><i\n id='1'>b</p><p>",
       "<div mossglint-cut><em class=x><mossglint-cut><i\n id='1'></mossglint-cut>", true},
      {"<p><b>x</p><p>y</p><p>", "<mossglint-cut><b></mossglint-cut>", true},
      {"<p><b>x</b></p><p>", "", false},
      // The fourth equal one pushes the first out of the list, not off the stack.
      {"<b><b><b><b>x<p>", "<b><b><b><b>", false},
  };
  for (const auto& c : cases) {
    const QString html = c.html;
    const std::optional<ParseCut::Cut> cut = ParseCut::Last(html, html.size());
    ASSERT_TRUE(cut) << c.html;
    EXPECT_EQ(cut->Position, html.lastIndexOf(u'<')) << c.html;
    EXPECT_EQ(cut->Replay, c.replay) << c.html;
    EXPECT_EQ(cut->Leftover, c.leftover) << c.html;
  }
}

// Only a start tag that ends at or before the limit can be the point; a tag
// cut across the change is not.
TEST(ParseCutTest, ThePointsTagEndsBeforeTheLimit) {
  const QString html = "<div>a<p class=x>b</p><p>c";
  const qsizetype second = html.indexOf("<p>");
  struct {
    qsizetype limit;
    qsizetype position;
  } cases[] = {
      {0, -1},
      {4, -1},
      {5, 0},
      {html.indexOf("class"), 0},
      {second - 1, 6},
      {second + 3, second},
      {html.size() + 5, second},
  };
  for (const auto& c : cases) {
    const std::optional<ParseCut::Cut> cut = ParseCut::Last(html, c.limit);
    EXPECT_EQ(cut ? cut->Position : -1, c.position) << c.limit;
  }
  // A point before `earliest` is not taken, even when it is the last.
  EXPECT_EQ(ParseCut::Last(html, html.size(), second)->Position, second);
  EXPECT_FALSE(ParseCut::Last(html, html.size(), second + 1));
  EXPECT_FALSE(ParseCut::Last(html, second - 1, 7));
}

// The conformance examples hold most of the raw HTML people write; repeated,
// each copy leaves a deeper nest, and a change at the end still finds a
// point near it.
TEST(ParseCutTest, TheExamplesLeaveAPointNearTheEnd) {
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/markdown/commonmark-0.30-examples.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QString markdown;
  for (const QJsonValue& example : QJsonDocument::fromJson(file.readAll()).array())
    markdown += example.toObject().value("markdown").toString() + "\n\n";
  const QString html = DuvavozeZiz::ToHTML(markdown + markdown + markdown + "last words\n");
  const std::optional<ParseCut::Cut> cut = ParseCut::Last(html, html.size());
  ASSERT_TRUE(cut);
  EXPECT_GT(cut->Position, html.size() - 200) << html.mid(cut->Position).toStdString();
  EXPECT_FALSE(cut->Open.isEmpty());
}

}  // namespace
