// A long line is re-tokenized only around an edit: the runs before it and
// after it are kept. Whatever the edit, the line must come out exactly as a
// fresh tokenization of the same text: runs, colours, styles, placeholders,
// the context open at its end (and so the next line's start), symbols and
// block marks.

#include "editor/model/HighlightDefinition.h"
#include "editor/model/MessageCentre.h"
#include "editor/model/TextLine.h"
#include "tests/editor/model/FakeEditor.h"
#include "tests/editor/model/LineStates.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <tuple>

using namespace DerizeVizo;
using namespace DerizeVizo::Testing;

namespace {

QString Repeat(const QString& unit, qsizetype atLeast) {
  QString s;
  for (int i = 0; s.size() < atLeast; ++i) s += QString(unit).replace(u"#N"_qs, QString::number(i));
  return s;
}

// A few short lines around one long line of the language, written as such
// text is found minified or generated.
QString Document(const QString& language) {
  const qsizetype n = 5000;
  if (language == u"json")
    return u"[\n"_qs +
           Repeat(
               u"{\"id\":#N,\"name\":\"Customer #N \\\"q\\\" \\\\ \\u00e9\",\"tags\":[\"a\",\"b\"],\"geo\":{\"lat\":-1.5e+3,\"ok\":true,\"n\":null},\"note\":\"{not: a [key]}\"},"_qs,
               n) +
           u"{}\n]\n"_qs;
  if (language == u"markdown")
    return u"# Title\n\n"_qs +
           Repeat(
               u"Some **strong #N** and *em* text with `code #N` and a [link](https://example.com/#N \"t\"), <b>html</b> &amp; __more__ ~~x~~ \\* not. "_qs,
               n) +
           u"\n\n```js\nvar a = 1;\n```\n"_qs;
  if (language == u"html")
    return u"<!DOCTYPE html>\n<html>\n"_qs +
           Repeat(
               u"<div class=\"c#N\" id='i#N'><!-- note #N --><p>t &amp; u</p><script>var s = \"</div>\"; /* c */ if (a < b) {}</script><style>p{color:red}</style><a href=\"x?a=1&b=2\">l</a></div>"_qs,
               n) +
           u"\n</html>\n"_qs;
  if (language == u"javascript")
    return u"'use strict';\n"_qs +
           Repeat(
               u"function f#N(a,b){var s=\"str\\\"#N\",t='c',u=`tpl ${a+b} x`;/* block */if(a<b&&/re[g]\\/x/gi.test(s)){return {k:#N,v:[1,2.5e3]}}}// end\n"_qs
                   .chopped(1),
               n) +
           u"\nexport default f1;\n"_qs;
  if (language == u"xml")
    return u"<?xml version=\"1.0\"?>\n"_qs +
           Repeat(u"<a:item n=\"#N\" x='y'><![CDATA[ raw <b> #N ]]><!-- c #N --><e/>text &amp; more</a:item>"_qs, n) +
           u"\n"_qs;
  if (language == u"php")
    return u"<html>\n"_qs +
           Repeat(u"<p>#N</p><?php $x#N = \"a $b {$c} \\\"q\\\"\"; echo 'single #N'; /* c */ // l\n ?>"_qs.replace(
                      u"\n"_qs, u""_qs),
                  n) +
           u"\n</html>\n"_qs;
  if (language == u"java")
    return u"package a.b;\n"_qs +
           Repeat(
               u"public class A#N extends B { @Override void m() { char c = '\\n'; String s = \"s #N \\\"q\\\"\"; /* c */ int x = 0x1F + #N; } } "_qs,
               n) +
           u"\n// end\n"_qs;
  if (language == u"c")
    return u"#include <stdio.h>\n"_qs +
           Repeat(u"int f#N(void) { /* comment */ char c = '\\''; const char* s = \"s\\\"#N\"; return 0x1F + #N; } "_qs,
                  n) +
           u"\n#define X 1\n"_qs;
  return u"-- queries\n"_qs +
         Repeat(u"SELECT a, \"b#N\" FROM t WHERE c = 'd''e' AND f LIKE '%g' /* c */ OR n = #N; "_qs, n) +
         u"\n-- end\n"_qs;
}

// What is typed or pasted: text that opens and closes strings, comments and
// contexts, and line ends.
const QStringList& Snippets() {
  static const QStringList snippets{
      u"\""_qs,     u"'"_qs,      u"`"_qs,         u"\\"_qs,  u"/*"_qs,    u"*/"_qs,       u"<!--"_qs,
      u"-->"_qs,    u"<"_qs,      u">"_qs,         u"{"_qs,   u"}"_qs,     u"["_qs,        u"]"_qs,
      u"("_qs,      u")"_qs,      u"**"_qs,        u"*"_qs,   u"_"_qs,     u"```"_qs,      u"#"_qs,
      u"--"_qs,     u"//"_qs,     u"${"_qs,        u":"_qs,   u","_qs,     u"x"_qs,        u"7"_qs,
      u" "_qs,      u"\t"_qs,     u"\r\n"_qs,      u"\n"_qs,  u"\r"_qs,    u"<script>"_qs, u"</script>"_qs,
      u"<?php "_qs, u"?>"_qs,     u"<![CDATA["_qs, u"]]>"_qs, u"&amp;"_qs, u"\"key\":"_qs, u"true"_qs,
      u"/re/g"_qs,  u"SELECT"_qs, u"\u00e9"_qs,
  };
  return snippets;
}

const char* const kLanguages[] = {"json", "markdown", "html", "javascript", "xml", "php", "java", "c", "sql"};

}  // namespace

// Typing, deleting, pasting and replacing anywhere, mostly in the long line
// (its start, its end, anywhere), with line ends put in and taken out.
TEST(LongLineTokens, RandomEditsGiveWhatAFreshTokenizationGives) {
  for (const char* language : kLanguages) {
    Bench bench{QLatin1String(language)};
    ASSERT_TRUE(bench.Loaded()) << language;
    const QString document = Document(QLatin1String(language));
    bench.SetText(document);
    std::mt19937 rng(7);
    auto pick = [&](qint64 from, qint64 to) { return std::uniform_int_distribution<qint64>(from, to)(rng); };
    FakeEditor& editor = bench.Editor();
    for (int step = 0; step < 150; ++step) {
      const qint64 length = editor.buffer->Length();
      TextLinePtr longest;
      for (qint64 i = 0; i < editor.lines->Count(); ++i)
        if (!longest || editor.lines->GetLine(i)->Length() > longest->Length()) longest = editor.lines->GetLine(i);
      qint64 at;
      switch (pick(0, 5)) {
        case 0:
          at = longest->Offset() + pick(0, std::min<qint64>(8, longest->Length()));
          break;
        case 1:
          at = longest->EndOffset() - pick(0, std::min<qint64>(8, longest->Length()));
          break;
        case 2:
          at = pick(0, length);
          break;
        default:
          at = longest->Offset() + pick(0, longest->Length());
          break;
      }
      at = std::clamp<qint64>(at, 0, length);
      QString what;
      qint64 removed = 0;
      switch (pick(0, 9)) {
        case 0:
        case 1:
        case 2:  // Backspace or Delete
          removed = std::min<qint64>(1, length - at);
          break;
        case 3:  // a selection replaced
          removed = std::min<qint64>(pick(1, 40), length - at);
          what = Snippets()[pick(0, Snippets().size() - 1)];
          break;
        case 4:  // a paste of several snippets
          for (int k = static_cast<int>(pick(2, 6)); k > 0; --k) what += Snippets()[pick(0, Snippets().size() - 1)];
          break;
        default:  // typing
          what = Snippets()[pick(0, Snippets().size() - 1)];
          if (what.size() > 1 && pick(0, 1) == 0) what = what.left(1);
          break;
      }
      const std::string difference = bench.Edit(at, removed, what, step % 3 == 0);
      ASSERT_EQ(difference, "") << "step " << step;
      // Now and then the text starts again, so that the edits do not pile up.
      if (std::abs(editor.buffer->Length() - document.size()) > 600) bench.SetText(document);
    }
  }
}

// At every place of a stretch of the long line: each snippet typed, then taken
// back, and one character deleted, then put back. Tokens begin and end at
// each of these places, so every way a re-tokenization can fall back in step
// with the old runs too early or too late shows somewhere here.
TEST(LongLineTokens, EveryPlaceOfAStretchGivesWhatAFreshTokenizationGives) {
  const QStringList typed{u"x"_qs, u"\""_qs, u"/"_qs, u"*"_qs, u"<"_qs, u"1"_qs, u"\n"_qs};
  for (const char* language : kLanguages) {
    Bench bench{QLatin1String(language)};
    ASSERT_TRUE(bench.Loaded()) << language;
    const QString document = Document(QLatin1String(language));
    bench.SetText(document);
    TextLinePtr longest;
    for (qint64 i = 0; i < bench.Editor().lines->Count(); ++i)
      if (!longest || bench.Editor().lines->GetLine(i)->Length() > longest->Length())
        longest = bench.Editor().lines->GetLine(i);
    const qint64 from = longest->Offset() + 1200;
    for (qint64 at = from; at < from + 20; ++at) {
      for (const QString& snippet : typed) {
        ASSERT_EQ(bench.Edit(at, 0, snippet), "");
        ASSERT_EQ(bench.Edit(at, snippet.size(), QString()), "");
      }
      for (const qint64 n : {1, 3}) {
        // Deleted and put back; replaced by a snippet and put back.
        const QString gone = bench.Editor().buffer->GetText(at, n);
        ASSERT_EQ(bench.Edit(at, n, QString()), "");
        ASSERT_EQ(bench.Edit(at, 0, gone), "");
        ASSERT_EQ(bench.Edit(at, n, u"\""_qs), "");
        ASSERT_EQ(bench.Edit(at, 1, gone), "");
      }
    }
  }
}

// A keystroke in the middle of a long line keeps the runs before and after
// it (the same objects, those after moved by one), and a line end typed into
// it keeps the runs of the part before.
TEST(LongLineTokens, AKeystrokeKeepsTheRunsAroundIt) {
  Bench bench{u"json"_qs};
  const QString document = Document(u"json"_qs);
  bench.SetText(document);
  FakeEditor& editor = bench.Editor();
  const TextLinePtr line = editor.lines->GetLine(1);
  const std::vector<TextSegmentPtr> before = line->Words();
  ASSERT_GT(before.size(), 500u);
  const TextSegmentPtr middle = before[before.size() / 2];
  const qint64 at = line->Offset() + middle->Offset();
  const TextSegmentPtr last = before[before.size() - 2];
  const qint64 lastOffset = last->Offset();

  ASSERT_EQ(bench.Edit(at, 0, u"7"_qs), "");
  // (A long line keeps its runs compactly: a run is compared by what it is.)
  const auto same = [](const TextSegmentPtr& a, const TextSegmentPtr& b, qint64 moved) {
    return a->Offset() == b->Offset() + moved && a->Length() == b->Length() && a->Type == b->Type &&
           a->TextColor == b->TextColor && a->Bold == b->Bold && a->Width == b->Width;
  };
  const std::vector<TextSegmentPtr> after = line->Words();
  EXPECT_TRUE(same(after.front(), before.front(), 0));
  EXPECT_TRUE(same(after[before.size() / 2 - 2], before[before.size() / 2 - 2], 0));
  EXPECT_TRUE(same(after[after.size() - 2], last, 1));
  EXPECT_EQ(after[after.size() - 2]->Offset(), lastOffset + 1);

  ASSERT_EQ(bench.Edit(at, 1, QString()), "");
  EXPECT_TRUE(same(line->Words().front(), before.front(), 0));
  EXPECT_EQ(line->Words()[line->Words().size() - 2]->Offset(), lastOffset);
}

// A search after the edit may look back into it: the walk takes up the old
// runs only well past the edit. Here a "y" is a token only right after an
// "x": a "z" typed between them, or typed over the "x", makes it plain text.
TEST(LongLineTokens, ARunThatLooksBackIntoTheEditIsMadeAgain) {
  const QString toml =
      uR"(name = "Behind"
engineVersion = "2.0.0"
[contexts]
caseSensitive = true
[contexts.ex]
regex = 'x'
[contexts.zed]
regex = 'z'
[contexts.why]
regex = '(?<=x)y'
)"_qs;
  Bench bench{u"behind"_qs, toml};
  ASSERT_TRUE(bench.Loaded());
  bench.SetText(QString(u"xy"_qs).repeated(1500));
  for (const qint64 at : {1, 1001, 2999}) {
    ASSERT_EQ(bench.Edit(at, 0, u"z"_qs), "");
    ASSERT_EQ(bench.Edit(at, 1, QString()), "");
    ASSERT_EQ(bench.Edit(at - 1, 1, u"z"_qs), "");
    ASSERT_EQ(bench.Edit(at - 1, 1, u"x"_qs), "");
  }
}

// A search before the edit may look ahead into it, or past it, to the end of
// the line: the walk keeps only the steps whose searches stopped short of the
// edit. Here an "x" is a token only when a "!" follows somewhere after it,
// and a string opened by a quote runs to the next quote, however far: a "!"
// or a quote typed far into the line changes the runs from its start on.
TEST(LongLineTokens, ASearchThatLooksAheadIntoTheEditIsMadeAgain) {
  const QString toml =
      uR"(name = "Ahead"
engineVersion = "2.0.0"
[contexts]
caseSensitive = true
[contexts.ex]
regex = 'x(?=[^!]*!)'
[contexts.bang]
regex = '!'
[contexts.text]
start = '"'
end = '"'
)"_qs;
  Bench bench{u"ahead"_qs, toml};
  ASSERT_TRUE(bench.Loaded());
  // Stretches where each "x" finds its "!" close by, and one where it must
  // look thousands of characters ahead, or to the end of the line.
  const QString bangs = QString(u"x.x.x.!"_qs).repeated(300);
  const QString text = bangs + QString(u"x."_qs).repeated(3000) + bangs + u"\"a\" x"_qs;
  const qint64 far = bangs.size() + 5000, late = 2 * bangs.size() + 6000 - 100, end = text.size();
  bench.SetText(text);
  struct Case {
    qint64 at, removed;
    QString typed;
  };
  const Case cases[] = {
      {far, 0, u"!"_qs},  {far, 1, {}},        // x's far before it become tokens, then stop being them
      {late, 1, {}},      {late, 0, u"!"_qs},  // a "!" taken away and put back
      {end, 0, u"!"_qs},  {end, 1, {}},        // the last x finds a "!" after it
      {200, 0, u"\""_qs}, {late, 0, u"\""_qs}, {late, 1, {}},          {200, 1, {}},  // strings that run far
      {end - 5, 1, {}},   {far, 0, u"!"_qs},   {end - 5, 0, u"\""_qs},
  };
  for (const Case& c : cases) ASSERT_EQ(bench.Edit(c.at, c.removed, c.typed), "") << c.at;

  // A step walked again before the edit may come out the same but look
  // further than it did: the next edit must know how far.
  const QString opened = u"\"a\" x "_qs + QString(u"x."_qs).repeated(3000);
  bench.SetText(opened + u"!"_qs);
  const Case again[] = {
      {10, 0, u"\""_qs},
      {5000, 0, u"\""_qs},
      {5000, 1, {}},
      {10, 1, {}},
      {opened.size(), 1, {}},
      {5000, 0, u"x"_qs},
      {opened.size() + 1, 0, u"!"_qs},
      {5000, 1, {}},
  };
  for (const Case& c : again) ASSERT_EQ(bench.Edit(c.at, c.removed, c.typed), "") << c.at;
}

// Random edits far into lines of some 30,000 characters, where the walk
// takes up the old steps from a few thousand characters before the
// edit instead of walking the whole line again.
TEST(LongLineTokens, EditsFarIntoAVeryLongLineGiveWhatAFreshTokenizationGives) {
  for (const char* language : kLanguages) {
    Bench bench{QLatin1String(language)};
    ASSERT_TRUE(bench.Loaded()) << language;
    QString document = Document(QLatin1String(language));
    // The long line, six times over.
    qsizetype first = 0, length = 0;
    for (qsizetype at = 0; at < document.size();) {
      const qsizetype end = document.indexOf(u'\n', at) < 0 ? document.size() : document.indexOf(u'\n', at);
      if (end - at > length) std::tie(first, length) = std::pair(at, end - at);
      at = end + 1;
    }
    const QString line = document.mid(first, length);
    document.replace(first, line.size(), line.repeated(6));
    bench.SetText(document);
    std::mt19937 rng(11);
    auto pick = [&](qint64 from, qint64 to) { return std::uniform_int_distribution<qint64>(from, to)(rng); };
    for (int step = 0; step < 24; ++step) {
      const qint64 at = first + pick(line.size(), line.size() * 6 - 1);
      const QString what = Snippets()[pick(0, Snippets().size() - 1)];
      const qint64 removed = pick(0, 3) == 0 ? pick(1, 30) : 0;
      ASSERT_EQ(bench.Edit(at, removed, what), "") << "step " << step;
      if (step % 8 == 7) bench.SetText(document);
    }
  }
}

namespace {

// The long line's block marks as the editor finds them after an edit (on
// the text the line lends, from what its rules' searches kept) against those
// of a line that keeps nothing; empty when they agree.
std::string BlockMarksDiffer(HighlightDefinition& definition, TextLine& line) {
  const QStringView kept = line.TokenizedText();
  if (kept.isEmpty()) return "the line lends no text";
  QStringView content = kept.first(line.Length() - line.DelimiterLength);
  while (!content.isEmpty() && (content.front() == u' ' || content.front() == u'\t')) content = content.sliced(1);
  const QString lent = QString::fromRawData(content.data(), content.size());
  line.UpdateIndentationState(&definition, QString(), lent, true);
  TextLine fresh(0, 1, 0, 4, 0, -1);
  fresh.UpdateIndentationState(&definition, QString(), content.toString());
  std::ostringstream os;
  // (A line keeps the rule it last matched when it no longer matches.)
  if (line.IsBlockStart() != fresh.IsBlockStart() ||
      (fresh.IsBlockStart() && line.BlockStartRule() != fresh.BlockStartRule()))
    os << "block start " << line.IsBlockStart() << ", fresh " << fresh.IsBlockStart() << "; ";
  if (line.IsBlockEnd() != fresh.IsBlockEnd() || (fresh.IsBlockEnd() && line.BlockEndRule() != fresh.BlockEndRule()))
    os << "block end " << line.IsBlockEnd() << ", fresh " << fresh.IsBlockEnd() << "; ";
  if (line.BlockIndentation() != fresh.BlockIndentation() || line.IndentationStateOut() != fresh.IndentationStateOut())
    os << "indentation differs";
  return os.str();
}

TextLinePtr LongestLine(FakeEditor& editor) {
  TextLinePtr longest;
  for (qint64 i = 0; i < editor.lines->Count(); ++i)
    if (!longest || editor.lines->GetLine(i)->Length() > longest->Length()) longest = editor.lines->GetLine(i);
  return longest;
}

}  // namespace

// JSON's block rules on a long line edited at its start, its end and in its
// middle: brackets opened at the end, closed at the start, blanks around them.
TEST(LongLineTokens, BlockMarksAfterEditsAreThoseOfAFreshLine) {
  Bench bench{u"json"_qs};
  ASSERT_TRUE(bench.Loaded());
  const QString line = Repeat(u"{\"id\":#N,\"tags\":[\"a\",\"b\"],\"o\":{\"k\":null}},"_qs, 30000);
  const QString document = u"  "_qs + line + u"{"_qs;  // blanks first: the rules see the line without them
  bench.SetText(document);
  std::mt19937 rng(3);
  auto pick = [&](qint64 from, qint64 to) { return std::uniform_int_distribution<qint64>(from, to)(rng); };
  const QStringList typed{u"{"_qs, u"["_qs, u"}"_qs, u"]"_qs, u" "_qs, u"\t"_qs, u"x"_qs, u"\""_qs, u"{ "_qs, u" ]"_qs};
  int starts = 0, ends = 0;
  for (int step = 0; step < 200; ++step) {
    const qint64 length = bench.Editor().buffer->Length();
    qint64 at;
    switch (pick(0, 3)) {
      case 0:
        at = pick(0, std::min<qint64>(3, length));
        break;
      case 1:
        at = length - pick(0, std::min<qint64>(3, length));
        break;
      default:
        at = pick(0, length);
        break;
    }
    const qint64 removed = pick(0, 2) == 0 ? std::min<qint64>(pick(1, 3), length - at) : 0;
    ASSERT_EQ(bench.Edit(at, removed, typed[pick(0, typed.size() - 1)]), "") << "step " << step;
    const TextLinePtr longest = LongestLine(bench.Editor());
    ASSERT_EQ(BlockMarksDiffer(bench.Definition(), *longest), "") << "step " << step << ", at " << at;
    starts += longest->IsBlockStart() ? 1 : 0;
    ends += longest->IsBlockEnd() ? 1 : 0;
    if (std::abs(length - document.size()) > 40) bench.SetText(document);
  }
  // Both marks come and go.
  EXPECT_GT(starts, 0);
  EXPECT_LT(starts, 200);
  EXPECT_GT(ends, 0);
  EXPECT_LT(ends, 200);
}

// Block rules that look far ahead and behind from the middle of a long line:
// an edit anywhere may make or unmake a match thousands of characters away.
TEST(LongLineTokens, BlockRulesThatLookFarGiveWhatAFreshLineGives) {
  const QString toml =
      uR"(name = "Far"
engineVersion = "2.0.0"
[blocks.generic]
start = 'x\{(?=[^!]*$)'
end = '(?<=y)!|^\s*\}'
indent = 1
[contexts]
caseSensitive = true
[contexts.ex]
regex = 'x'
)"_qs;
  Bench bench{u"far"_qs, toml};
  ASSERT_TRUE(bench.Loaded());
  const QString text = QString(u"a."_qs).repeated(10000) + u"!"_qs + QString(u"b."_qs).repeated(3000);
  bench.SetText(text);
  const qint64 bang = 20000, end = text.size();
  struct Case {
    qint64 at, removed;
    QString typed;
    bool start, blockEnd;
  };
  const Case cases[] = {
      {9000, 0, u"x{"_qs, false, false},                               // a "!" follows, far on
      {bang + 2, 1, {}, true, false},                                  // that "!" taken away: the "x{" opens a block
      {end, 0, u"!"_qs, false, false},                                 // a "!" near the end: it does not
      {end, 0, u"y"_qs, false, true},                                  // "y" put before that "!"
      {end + 1, 1, {}, true, false},                                   // the "!" after the "y" gone
      {0, 0, u"}"_qs, true, true},                                     // a closing brace at the start
      {0, 1, {}, true, false},           {9001, 1, {}, false, false},  // "x{" broken up
      {9000, 0, u"x{"_qs, true, false},                                // and made again
  };
  for (const Case& c : cases) {
    ASSERT_EQ(bench.Edit(c.at, c.removed, c.typed), "") << c.at;
    const TextLinePtr line = LongestLine(bench.Editor());
    ASSERT_EQ(BlockMarksDiffer(bench.Definition(), *line), "") << c.at;
    EXPECT_EQ(line->IsBlockStart(), c.start) << c.at;
    EXPECT_EQ(line->IsBlockEnd(), c.blockEnd) << c.at;
  }
}

// A long line highlighted again from the same text keeps the symbols it
// found, until the rules change: each change of a rule (its kind, what it
// trims, a rule added) gives the new rules' symbols, as a fresh line does.
TEST(LongLineTokens, SymbolsOfTheSameTextFollowTheRules) {
  Bench bench{u"xml"_qs};
  ASSERT_TRUE(bench.Loaded());
  const QString document = Repeat(u"<book id=\"bk#N\" n=\"#N\"><t>x</t></book><note id=\"N#N\"/>"_qs, 20000);
  bench.SetText(document);
  const TextLinePtr line = LongestLine(bench.Editor());
  ASSERT_TRUE(line->LineSymbols());
  EXPECT_GT(line->LineSymbols()->Count(), 100);
  ASSERT_EQ(bench.Difference(), "");
  HighlightDefinition& definition = bench.Definition();
  ASSERT_FALSE(definition.Symbols.empty());
  auto rule = std::make_shared<SymbolsDefinition>();
  rule->EntryRegex = u"n=\"[0-9]*7\""_qs;
  rule->Type = u"seventh"_qs;
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"kind", [&] { definition.Symbols[0]->Type = u"element"_qs; }},
      {"left trim", [&] { definition.Symbols[0]->LTrim = u"<"_qs; }},
      {"right trim", [&] { definition.Symbols[0]->RTrim = u">"_qs; }},
      {"a rule added", [&] { definition.AddSymbol(rule); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    EXPECT_EQ(bench.Difference(), "");
  }
}
