#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/TextLine.h"
#include "tests/editor/model/EachContext.h"
#include "tests/editor/model/FakeEditor.h"
#include "tests/support/QtPrinters.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace DerizeVizo;
using DerizeVizo::Testing::FakeEditor;

namespace {

struct Tok {
  qint64 offset, length;
  int type;
  Color color;
  bool operator==(const Tok& o) const {
    return offset == o.offset && length == o.length && type == o.type && color == o.color;
  }
};

std::ostream& operator<<(std::ostream& os, const Tok& r) {
  return os << "(" << r.offset << "," << r.length << ",t" << r.type << ",#" << std::hex << r.color << std::dec << ")";
}

struct Result {
  std::vector<Tok> runs;
  std::vector<TextPlaceholderPtr> placeholders;
  HighlightContextPtr open;
};

Result Tokens(HighlightDefinition& d, const QString& text, const HighlightContextPtr& incoming = nullptr) {
  Result r;
  std::vector<TextSegmentPtr> segments;
  r.open = d.Highlight(text, segments, r.placeholders, incoming);
  for (const auto& s : segments) r.runs.push_back({s->Offset(), s->Length(), s->Type, s->TextColor});
  return r;
}

// The runs cover the text without gap or overlap.
void ExpectCovers(const std::vector<Tok>& runs, qint64 length) {
  qint64 at = 0;
  for (const Tok& r : runs) {
    EXPECT_EQ(r.offset, at);
    at = r.offset + r.length;
  }
  EXPECT_EQ(at, length);
}

const QString kHead = u"name = \"Test\"\nengineVersion = \"2.0.0\"\n"_qs;
constexpr Color kDefault = 0x00010101;  // the fake editor's default style
constexpr Color kComment = 0x00C0C0C0;
constexpr Color kBlank = 0x00B1B1B1;
constexpr Color kString = 0x00500000;
constexpr Color kPlaceholder = 0x00FFFF00;

// A comment-styled context from "begin" to "end", and a symbol rule for "fn name".
const QString kNote = u"[contexts.note]\nstart = 'begin'\nend = 'end'\nfallback = 'comment'\n"_qs;
const QString kFnSymbols = u"[symbols.fn]\nregex = 'fn \\w+'\n"_qs;

// A definition named "Test" with the given contexts, blocks and symbols.
HighlightDefinitionPtr Load(FakeEditor& editor, const QString& body) {
  auto d = HighlightDefinition::Create(&editor);
  d->LoadFromTOML(kHead + body);
  return d;
}

constexpr int T = TextSegment::TypeText, S = TextSegment::TypeSpace, Tab = TextSegment::TypeTab,
              E = TextSegment::TypeLineEnd;

}  // namespace

TEST(Tokenizer, ContextOpenAtTheEndOfALineContinuesOnTheNext) {
  FakeEditor editor;
  editor.AddStyle(u"comment"_qs, kComment);
  editor.AddStyle(u"fieldwhitespace"_qs, kBlank);
  auto d = Load(editor, kNote);

  const Result first = Tokens(*d, u"x begin y\r"_qs);
  EXPECT_EQ(first.runs, (std::vector<Tok>{{0, 1, T, kDefault},
                                          {1, 1, S, kBlank},
                                          {2, 5, T, kComment},
                                          {7, 1, S, kComment},
                                          {8, 1, T, kComment},
                                          {9, 1, E, kComment}}));
  ASSERT_NE(first.open, nullptr);
  EXPECT_EQ(first.open->Name(), u"note");

  const Result second = Tokens(*d, u"y end z\r"_qs, first.open);
  EXPECT_EQ(second.runs, (std::vector<Tok>{{0, 1, T, kComment},
                                           {1, 1, S, kComment},
                                           {2, 3, T, kComment},
                                           {5, 1, S, kBlank},
                                           {6, 1, T, kDefault},
                                           {7, 1, E, kBlank}}));
  EXPECT_EQ(second.open, nullptr);

  // Closed on the same line, then a second one left open.
  const Result both = Tokens(*d, u"begin a end begin b\r"_qs);
  EXPECT_EQ(both.open, first.open);
  // A whole line inside the open context.
  const Result inside = Tokens(*d, u"a\tb\r"_qs, first.open);
  EXPECT_EQ(inside.runs,
            (std::vector<Tok>{{0, 1, T, kComment}, {1, 1, Tab, kComment}, {2, 1, T, kComment}, {3, 1, E, kComment}}));
  EXPECT_EQ(inside.open, first.open);
}

TEST(Tokenizer, UnclaimedTextAndCharacterOffsets) {
  FakeEditor editor;
  editor.AddStyle(u"keyword"_qs, kComment);
  auto d = Load(editor, u"[contexts.kw]\nkeywords = ['if']\nfallback = 'keyword'\n"_qs);
  const Result letters = Tokens(*d, u"abc\r"_qs);
  EXPECT_EQ(letters.runs.size(), 2u);
  EXPECT_EQ(letters.runs[0], (Tok{0, 3, T, kDefault}));
  EXPECT_EQ(letters.runs[1].type, E);

  const QString text = u"\u00E9\U0001F600 if\r"_qs;
  const Result accented = Tokens(*d, text);
  EXPECT_EQ(accented.runs[2], (Tok{3, 2, T, kComment}));  // at its character offset
  ExpectCovers(accented.runs, 6);
}

TEST(Tokenizer, BlanksInsideAContextTakeItsFallbackStyle) {
  FakeEditor editor;
  editor.AddStyle(u"string"_qs, kString);
  auto d = Load(editor, u"[contexts.dq]\nstart = '\"'\nend = '\"'\nfallback = 'string'\n"_qs);
  const Result r = Tokens(*d, u"\"a b\"\r"_qs);
  EXPECT_EQ(r.runs[0], (Tok{0, 2, T, kString}));  // the text before the first blank is one run
  EXPECT_EQ(r.runs[1], (Tok{2, 1, S, kString}));
}

TEST(Tokenizer, Placeholders) {
  FakeEditor editor;
  editor.AddStyle(u"placeholder"_qs, kPlaceholder, true);
  auto d = Load(editor,
                u"[contexts.x]\nregex = 'never'\n"
                "[placeholders.curly]\nregex = '{{(.+?)}}'\nfallback = 'placeholder'\n"
                "[placeholders.whole]\nregex = '<<\\w+>>'\n"_qs);
  const Result r = Tokens(*d, u"x {{name}} y <<all>>\r"_qs);
  ASSERT_EQ(r.placeholders.size(), 2u);
  const TextPlaceholder& p = *r.placeholders[0];
  EXPECT_EQ(p.Offset(), 2);
  EXPECT_EQ(p.Length(), 8);
  EXPECT_EQ(p.TextRange.Offset(), 4);
  EXPECT_EQ(p.TextRange.Length(), 4);
  EXPECT_EQ(p.TextColor, kPlaceholder);
  EXPECT_TRUE(p.Bold);
  EXPECT_EQ(r.runs[2], (Tok{2, 8, TextSegment::TypePlaceholder, kPlaceholder}));
  // Without a group of its own the whole placeholder is the label.
  EXPECT_EQ(r.placeholders[1]->TextRange.Offset(), 13);
  EXPECT_EQ(r.placeholders[1]->TextRange.Length(), 7);
  ExpectCovers(r.runs, 21);
}

TEST(Tokenizer, NestedStartAndEndPairs) {
  FakeEditor editor;
  editor.AddStyle(u"string"_qs, kString);
  editor.AddStyle(u"cmd"_qs, kComment);
  auto d = Load(editor,
                u"[contexts.str]\nstart = '\"'\nend = '\"'\nfallback = 'string'\n"
                "[contexts.str.cmd]\nstart = '\\[:'\nend = '\\]'\n"_qs);
  const Result r = Tokens(*d, u"a \"x[:y]z\" b\r"_qs);
  ExpectCovers(r.runs, 13);
  EXPECT_EQ(r.open, nullptr);
  // [: y ] in the sub-context's style, the string's style around it.
  EXPECT_EQ(r.runs[2], (Tok{2, 2, T, kString}));
  EXPECT_EQ(r.runs[3], (Tok{4, 4, T, kComment}));
  EXPECT_EQ(r.runs[4], (Tok{8, 2, T, kString}));
  // A sub-context whose end is missing ends with its parent, which stays closed.
  const Result unclosed = Tokens(*d, u"\"x[:y\" b\r"_qs);
  EXPECT_EQ(unclosed.open, nullptr);
  ExpectCovers(unclosed.runs, 9);
}

TEST(Tokenizer, ZeroLengthMatchesEnd) {
  FakeEditor editor;
  auto d = Load(editor, u"[contexts.maybe]\nregex = 'x*'\n"_qs);
  const Result r = Tokens(*d, u"ab x\r"_qs);
  ExpectCovers(r.runs, 5);
}

// A start that can match nothing: the walk moves on past an empty match
// rather than find it again, and the match belongs to the context that made
// it, at the top and inside a context.
TEST(Tokenizer, EmptyStartMatchesEndTheWalk) {
  FakeEditor editor;
  editor.AddStyle(u"comment"_qs, kComment);
  editor.AddStyle(u"string"_qs, kString);
  struct Case {
    QString body, line, open;
    std::vector<Tok> runs;
  };
  const Case cases[] = {
      // "a*" matches before the "c" and the context finds no end.
      {u"[contexts.c]\nstart = 'a*'\nend = 'b'\nfallback = 'comment'\n"_qs,
       u"cd\r"_qs,
       u"c"_qs,
       {{0, 2, T, kComment}, {2, 1, E, kComment}}},
      // "x?" matches nothing everywhere; the context before it takes none of that.
      {u"[contexts.c]\nstart = '!-'\nend = '>'\nfallback = 'comment'\n[contexts.r]\nregex = 'x?'\n"_qs,
       u"ab\r"_qs,
       QString(),
       {{0, 1, T, kDefault}, {1, 1, T, kDefault}, {2, 1, T, kDefault}}},
      {u"[contexts.o]\nstart = '<'\nend = '>'\nfallback = 'string'\n"
       "[contexts.o.i]\nstart = 'a*'\nend = 'b'\nfallback = 'comment'\n"_qs,
       u"<cd> x\r"_qs,
       QString(),
       {{0, 4, T, kComment}, {4, 1, S, kDefault}, {5, 1, T, kDefault}, {6, 1, E, kDefault}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.toStdString());
    auto d = Load(editor, c.body);
    const Result r = Tokens(*d, c.line);
    EXPECT_EQ(r.runs, c.runs);
    EXPECT_EQ(r.open ? r.open->Name() : QString(), c.open);
    EXPECT_EQ(d->ClosingContext(c.line, nullptr), r.open);
    // Starting inside the context, too.
    if (r.open) {
      EXPECT_EQ(Tokens(*d, c.line, r.open).open, d->ClosingContext(c.line, r.open));
    }
  }
}

TEST(Tokenizer, AContextThatMatchesItselfAtTheSamePlaceIsAnError) {
  FakeEditor editor;
  auto d = Load(editor, u"[contexts.paren]\nstart = '\\('\nend = '\\)'\nextension = 'test'\n"_qs);
  EXPECT_THROW(Tokens(*d, u"(a(b)c)\r"_qs), RuntimeException);
}

// A context that extends its own language nests inside itself (here an "a"
// after an "x" opens another one inside), yet does not own itself: all the
// contexts go when the definition goes.
TEST(Tokenizer, AContextExtendingItsOwnLanguageGoesWithItsDefinition) {
  FakeEditor editor;
  editor.AddStyle(u"string"_qs, kString);
  editor.AddStyle(u"n"_qs, kComment);
  auto d = Load(editor,
                u"[contexts.i]\nstart = '(?<=x)a'\nend = 'c'\nextension = 'test'\nfallback = 'string'\n"
                "[contexts.n]\nregex = '\\d'\n"_qs);
  std::vector<std::weak_ptr<HighlightContext>> contexts;
  Testing::ForEachContext(*d, [&](HighlightContext& c) { contexts.push_back(c.weak_from_this()); });
  ASSERT_EQ(contexts.size(), 5u);  // i, n, the blank space, and the blank spaces of i and n
  const Result r = Tokens(*d, u"xaxa1c b\r"_qs);
  EXPECT_EQ(r.runs, (std::vector<Tok>{{0, 1, T, kDefault},
                                      {1, 2, T, kString},
                                      {3, 1, T, kString},
                                      {4, 1, T, kComment},
                                      {5, 1, T, kString},
                                      {6, 1, S, kDefault},
                                      {7, 1, T, kDefault},
                                      {8, 1, E, kDefault}}));
  EXPECT_EQ(r.open, nullptr);
  EXPECT_EQ(Tokens(*d, u"xa\r"_qs).open, d->SubContexts[0]);

  const std::weak_ptr<HighlightDefinition> definition = d;
  d.reset();
  EXPECT_TRUE(definition.expired());
  for (const auto& c : contexts) EXPECT_TRUE(c.expired());

  // The same for a context inside another one.
  d = Load(editor,
           u"[contexts.o]\nstart = '<'\nend = '>'\n[contexts.o.k]\nstart = '{'\nend = '}'\nextension = 'test'\n"_qs);
  contexts.clear();
  Testing::ForEachContext(*d, [&](HighlightContext& c) { contexts.push_back(c.weak_from_this()); });
  ASSERT_EQ(contexts.size(), 5u);
  EXPECT_EQ(Tokens(*d, u"<{<{x\r"_qs).open, d->SubContexts[0]);
  d.reset();
  for (const auto& c : contexts) EXPECT_TRUE(c.expired());

  // Two of them, each holding the other. One kept open past its definition
  // (as a line keeps the context it leaves open) passes over the other,
  // gone since, when it goes on in another definition's walk.
  d = Load(editor,
           u"[contexts.a]\nstart = '\\('\nend = '\\)'\nextension = 'test'\n"
           "[contexts.b]\nstart = '\\['\nend = '\\]'\nextension = 'test'\n"_qs);
  contexts.clear();
  Testing::ForEachContext(*d, [&](HighlightContext& c) { contexts.push_back(c.weak_from_this()); });
  ASSERT_EQ(contexts.size(), 5u);
  HighlightContextPtr open = d->ClosingContext(u"x(\r"_qs, nullptr);
  ASSERT_EQ(open, d->SubContexts[0]);
  const std::weak_ptr<HighlightContext> b = d->SubContexts[1];
  d.reset();
  EXPECT_TRUE(b.expired());  // though the context kept holds it
  auto other = Load(editor, u"[contexts.w]\nregex = 'w'\n"_qs);
  {
    const Result on = Tokens(*other, u"y[z]\r"_qs, open);
    EXPECT_EQ(on.open, open);
    ExpectCovers(on.runs, 5);
  }
  open.reset();
  for (const auto& c : contexts) EXPECT_TRUE(c.expired());
}

// A definition remembers the editor's answer for each context while the
// editor's styles keep their version; every change of the table, and a
// context renamed or given another fallback, shows on the next line.
TEST(Tokenizer, RunsFollowTheEditorsStylesFromLineToLine) {
  FakeEditor editor;
  editor.AddStyle(u"string"_qs, kString);
  auto d = Load(editor, u"[contexts.q]\nregex = 'q'\nfallback = 'string'\n"_qs);
  HighlightContext& q = *d->Contexts()[0];
  const struct {
    const char* change;
    std::function<void()> apply;
    Color expected;
  } steps[] = {
      {"as loaded", [] {}, kString},
      {"style of the fallback replaced", [&] { editor.AddStyle(u"STRING"_qs, kComment); }, kComment},
      {"style of the name added", [&] { editor.AddStyle(u"q"_qs, kBlank); }, kBlank},
      {"style of the name removed", [&] { editor.styles.Remove(u"q"_qs); }, kComment},
      {"fallback changed", [&] { q.SetFallback(u"none"_qs); }, kDefault},
      {"renamed to a styled name", [&] { q.SetName(u"string"_qs); }, kComment},
      {"table emptied", [&] { editor.styles.Clear(); }, kDefault},
  };
  for (const auto& step : steps) {
    step.apply();
    for (int line = 0; line < 2; ++line) {
      const Result r = Tokens(*d, u"q\r"_qs);
      ASSERT_FALSE(r.runs.empty());
      EXPECT_EQ(r.runs[0].color, step.expected) << step.change;
    }
  }
  // Asked once while nothing changes, however many lines.
  const int asked = editor.styleLookups;
  for (int line = 0; line < 5; ++line) Tokens(*d, u"q q\r"_qs);
  EXPECT_EQ(editor.styleLookups, asked);
}

TEST(Tokenizer, BuiltInDefinitions) {
  FakeEditor editor;
  editor.requestExtension = [&](const QString& name) { return Testing::LoadBuiltIn(&editor, name); };
  editor.AddStyle(u"string"_qs, kString);
  editor.AddStyle(u"keyword"_qs, kComment);
  const char* languages[] = {"json", "markdown", "html", "javascript", "xml", "php", "java", "c", "sql"};
  for (const char* language : languages) {
    auto d = Testing::LoadBuiltIn(&editor, QLatin1String(language));
    ASSERT_NE(d, nullptr) << language;
    const QString sample = u"if (a < 10) { x = \"s\\\"t\" + 'c'; } // done <b class=\"k\">&amp; # h\r"_qs;
    ExpectCovers(Tokens(*d, sample).runs, sample.size());
  }
  // The plain-text definition of the editor set-up.
  auto plain = HighlightDefinition::Create(&editor);
  plain->LoadFromTOML(
      u"name = \"Plain Text\"\nengineVersion = \"2.0.0\"\ndefinitionVersion = \"1.0.0\"\n[contexts]\n"
      "caseSensitive = false\n[contexts.nothing]\nregex = '\\\\x00'\n"_qs);
  const Result typed = Tokens(*plain, u"a\\x00b\r"_qs);
  EXPECT_EQ(typed.runs[1], (Tok{1, 4, T, kDefault}));

  auto json = Testing::LoadBuiltIn(&editor, u"json"_qs);
  const Result j = Tokens(*json, u"{\"key\": \"value\", \"n\": -1.5e3, \"t\": true}\r"_qs);
  EXPECT_EQ(j.runs[1], (Tok{1, 5, T, kComment}));  // key, in the keyword fallback style
  EXPECT_EQ(j.runs[4], (Tok{8, 7, T, kString}));   // string value

  // An escaped quote inside a JavaScript string does not end it.
  auto js = Testing::LoadBuiltIn(&editor, u"javascript"_qs);
  const Result s = Tokens(*js, u"x = 'it\\'s' + y\r"_qs);
  EXPECT_EQ(s.runs[4], (Tok{4, 7, T, kString}));
  const Result even = Tokens(*js, u"x = 'a\\\\' + y\r"_qs);
  EXPECT_EQ(even.runs[4], (Tok{4, 5, T, kString}));

  // Markdown fences ignore case: "```HTML" opens the HTML fence.
  auto md = Testing::LoadBuiltIn(&editor, u"markdown"_qs);
  editor.AddStyle(u"codeFence"_qs, 0x00ABCDEF);
  const Result fence = Tokens(*md, u"```HTML\n\r"_qs);
  EXPECT_NE(fence.open, nullptr);
  EXPECT_EQ(fence.open->Name(), u"htmlCodeFence");
  EXPECT_EQ(Tokens(*md, u"```python\n\r"_qs).open, nullptr);
}

// A symbol rule with nested repeats backtracks without end over a long run
// of blanks; the search gives up (no symbol) instead of running for minutes.
TEST(Tokenizer, ALineOfBlanksEndsQuicklyAgainstRulesThatBacktrack) {
  FakeEditor editor;
  const std::pair<const char*, QString> cases[] = {
      {"php", u"  go(a, b) {"_qs}, {"javascript", u"  go(a, b) {"_qs}, {"java", u"public void go(int a) {"_qs}};
  for (const auto& [language, method] : cases) {
    auto d = Testing::LoadBuiltIn(&editor, QLatin1String(language));
    const QString blanks(3000, QLatin1Char(' '));
    EXPECT_EQ(d->ScanSymbols(blanks), nullptr) << language;
    ExpectCovers(Tokens(*d, blanks + u"\r"_qs).runs, 3001);
    // What the rule is for is still found.
    EXPECT_NE(d->ScanSymbols(method), nullptr) << language;
  }
}

TEST(Tokenizer, AOneMegabyteJsonStringIsStillOneToken) {
  FakeEditor editor;
  editor.AddStyle(u"string"_qs, kString);
  auto json = Testing::LoadBuiltIn(&editor, u"json"_qs);
  const QString text = u"[\""_qs + QString(1 << 20, QLatin1Char('a')) + u"\", 1]\r"_qs;
  const Result r = Tokens(*json, text);
  ASSERT_GE(r.runs.size(), 3u);
  EXPECT_EQ(r.runs[1], (Tok{1, (1 << 20) + 2, T, kString}));
  ExpectCovers(r.runs, text.size());
}

// JSON strings are read possessively (a megabyte string is one scan). They
// must find what the plain alternation finds: escapes, escaped quotes and
// backslashes, keys against values, strings cut by a line end or left open.
TEST(Tokenizer, JsonStringsReadPossessivelyFindWhatTheAlternationFinds) {
  FakeEditor editor;
  editor.AddStyle(u"string"_qs, kString);
  editor.AddStyle(u"keyword"_qs, kComment);
  auto json = Testing::LoadBuiltIn(&editor, u"json"_qs);
  QString toml = Testing::ReadResourceText(u"definitions/json.toml"_qs);
  ASSERT_TRUE(toml.contains(u"(?:[^\"\\\\\\r\\n]++|\\\\.)*+"_qs));
  toml.replace(u"(?:[^\"\\\\\\r\\n]++|\\\\.)*+"_qs, u"(?:[^\"\\\\\\r\\n]|\\\\.)*"_qs);
  auto plain = HighlightDefinition::Create(&editor);
  plain->LoadFromTOML(toml);
  const QString lines[] = {
      u"{\"key\": \"value\", \"n\": -1.5e3}"_qs,
      u"{\"a\\\"b\" : \"c\\\\\", \"d\":\"e\\\"\"}"_qs,
      u"[\"x\\\\\\\"y\", \"\\u00e9\\n\\t\", \"\"]"_qs,
      u"\"open \\\" never closed"_qs,
      u"\"ends in a backslash\\"_qs,
      u"{\"k\"\t\t:1, \"s\" ,\"t\":\"\\\"\":\"u\"}"_qs,
      u"\"a\"\"b\":\"c\\\n\"d\""_qs,
      u"\"cut \r by a line end\" \"next\""_qs,
      u"\"\U0001F600 \u4eca\" : \"cafe\u0301\\\U0001F389\""_qs,
  };
  for (const QString& line : lines) {
    SCOPED_TRACE(line.toStdString());
    const Result possessive = Tokens(*json, line + u"\r"_qs);
    const Result alternation = Tokens(*plain, line + u"\r"_qs);
    EXPECT_EQ(possessive.runs, alternation.runs);
  }
}

TEST(TextLineHighlight, LineEndTokenOfTheExtraCarriageReturnIsDropped) {
  FakeEditor editor;
  editor.AddStyle(u"comment"_qs, kComment);
  auto d = Load(editor, kNote + kFnSymbols);
  editor.SetText(u"x begin\r\ny end fn go\r\n"_qs);
  TextLine& first = *editor.lines->GetLine(0);
  auto open = first.Highlight(d.get(), *editor.buffer, nullptr, kDefault);
  EXPECT_NE(open, nullptr);
  EXPECT_EQ(first.Context(), open);
  EXPECT_TRUE(first.IsHighlighted());
  for (const auto& w : first.Words()) EXPECT_LE(w->EndOffset(), first.Length());
  EXPECT_EQ(first.Words().back()->Length(), 2);  // the CR LF of the line itself
  EXPECT_EQ(first.LineSymbols(), nullptr);

  TextLine& second = *editor.lines->GetLine(1);
  EXPECT_EQ(second.Highlight(d.get(), *editor.buffer, open, kDefault), nullptr);
  ASSERT_NE(second.LineSymbols(), nullptr);
  EXPECT_EQ(second.LineSymbols()->Symbols()[0]->Offset, 6);

  // The empty last line: nothing, and its context is kept.
  TextLine& last = *editor.lines->GetLine(2);
  last.SetContext(open);
  EXPECT_EQ(last.Highlight(d.get(), *editor.buffer, open, kDefault), nullptr);
  EXPECT_EQ(last.Context(), open);
  EXPECT_TRUE(last.Words().empty());
  // Without a definition: plain words, nothing highlighted.
  EXPECT_EQ(second.Highlight(nullptr, *editor.buffer, nullptr, 0x00123456), nullptr);
  EXPECT_FALSE(second.IsHighlighted());
  EXPECT_EQ(second.Words()[0]->TextColor, 0x00123456u);
}

TEST(TextLineHighlight, IndentationStateAndBlockMarks) {
  FakeEditor editor;
  auto d =
      Load(editor,
           u"[blocks.braces]\nstart = '\\{$'\nend = '^\\}'\nindent = 1\n"
           "[blocks.other]\nstart = 'do$'\nend = '^done'\nindent = 1\nstartState = 'loop'\nendCondition = 'LOOP'\n"_qs);
  editor.SetText(u"if {\n} else {\nwhile do\ndone\n"_qs);
  TextLine& open = *editor.lines->GetLine(0);
  TextLine& both = *editor.lines->GetLine(1);
  TextLine& loop = *editor.lines->GetLine(2);
  TextLine& done = *editor.lines->GetLine(3);
  EXPECT_TRUE(open.ChangedIndentStateAndReset());
  open.UpdateIndentationState(d.get(), QString(), u"if {"_qs);
  EXPECT_TRUE(open.IsBlockStart());
  EXPECT_EQ(open.BlockIndentation(), 1);
  EXPECT_FALSE(open.ChangedIndentStateAndReset());
  both.UpdateIndentationState(d.get(), QString(), u"} else {"_qs);
  EXPECT_TRUE(both.IsBlockStart());
  EXPECT_TRUE(both.IsBlockEnd(open.BlockStartRule().get()));
  loop.UpdateIndentationState(d.get(), QString(), u"while do"_qs);
  EXPECT_FALSE(both.IsBlockStart(loop.BlockStartRule().get()));
  EXPECT_EQ(loop.IndentationStateOut(), u"loop");
  EXPECT_TRUE(loop.ChangedIndentStateAndReset());
  EXPECT_FALSE(open.IsBlockStart(loop.BlockStartRule().get()));
  done.UpdateIndentationState(d.get(), u"LOOP"_qs, u"done"_qs);
  EXPECT_TRUE(done.IsBlockEnd(loop.BlockStartRule().get()));
  // A state that differs only in case is the same state.
  done.ChangedIndentStateAndReset();
  done.UpdateIndentationState(d.get(), u"loop"_qs, u"done"_qs);
  EXPECT_FALSE(done.ChangedIndentStateAndReset());
  TextLine& empty = *editor.lines->GetLine(4);
  empty.UpdateIndentationState(d.get(), QString(), QString());
  EXPECT_FALSE(empty.IsBlockStart() || empty.IsBlockEnd());
  EXPECT_EQ(empty.BlockStartRule(), nullptr);
}

TEST(Tokenizer, ClosingContextAloneAgreesWithTheFullWalk) {
  FakeEditor editor;
  editor.requestExtension = [&](const QString& name) { return Testing::LoadBuiltIn(&editor, name); };
  const QStringList lines{u"a /* open"_qs,    u"still */ b \"str"_qs,      u"<!-- x"_qs, u"x --> <p class=\"a\">"_qs,
                          u"```html\n"_qs,    u"<script>var a = '/*';"_qs, u"```\n"_qs,  u"// c 'q"_qs,
                          u"\"a\\\"b\" 'c"_qs};
  for (const char* language : {"c", "javascript", "html", "markdown", "sql", "java", "php", "xml", "json"}) {
    auto d = Testing::LoadBuiltIn(&editor, QLatin1String(language));
    HighlightContextPtr full, lean;
    for (const QString& line : lines) {
      const QString text = line + u"\r"_qs;
      full = Tokens(*d, text, full).open;
      lean = d->ClosingContext(text, lean);
      ASSERT_EQ(lean, full) << language << ": " << line.toStdString();
    }
  }
}

// Patterns the lean walk cannot do without the blanks' alternative: a back
// reference into its groups, a match that must begin where a search began.
TEST(Tokenizer, ClosingContextAgreesWhereBlanksCannotBeLeftOut) {
  FakeEditor editor;
  struct Case {
    QString body, line, open;
  };
  const Case cases[] = {
      {u"[contexts.c]\nstart = '/\\*'\nend = '\\*/'\n[contexts.r]\nregex = 'q\\4'\n"_qs, u"a /* b\r"_qs, u"c"_qs},
      {u"[contexts.g]\nstart = '\\Gx'\nend = 'y'\n"_qs, u"a x\r"_qs, u"g"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.toStdString());
    auto d = Load(editor, c.body);
    const Result r = Tokens(*d, c.line);
    EXPECT_EQ(r.open ? r.open->Name() : QString(), c.open);
    EXPECT_EQ(d->ClosingContext(c.line, nullptr), r.open);
  }
}

// A context pattern with an unclosed bracket compiles only joined with the
// others (closed inside another context's pattern), and then means
// something else again without the blanks: the whole pattern is kept. (The
// JavaScript definition, mangled.)
TEST(Tokenizer, ClosingContextAgreesWhenAPatternCompilesOnlyJoined) {
  FakeEditor editor;
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/highlight/unclosed-bracket.toml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  auto d = HighlightDefinition::Create(&editor);
  d->LoadFromTOML(QString::fromUtf8(file.readAll()));
  HighlightContextPtr incoming;
  for (const QString& line : {u"a /* b */ c // d\n\r"_qs, u"\"st\\\"r\" 'c' 123 0x1F -1.5e3 true null\r"_qs,
                              u"<a href=\"x\">&amp;</a> <!-- c --> <?php ?>\r\n\r"_qs,
                              u"\t  if (x) { return y; } else [z]\r"_qs, u"\r"_qs, u"*/ --> \" ' ``` # - > ]]>\r"_qs}) {
    const HighlightContextPtr open = Tokens(*d, line, incoming).open;
    ASSERT_EQ(d->ClosingContext(line, incoming), open) << line.toStdString();
    incoming = open;
  }
}

// A line in which no context that can stay open can begin is closed without
// a walk, judged by the text each such context's matches begin with: the
// opening is cut where the pattern stops telling (an optional or repeated
// character, a class, an escaped letter, a letter whose case may differ,
// an alternative at the top), so every line the walk leaves open is found.
TEST(Tokenizer, ClosingWithoutAWalkFindsEveryLineThatOpens) {
  FakeEditor editor;
  struct Case {
    const char* start;
    std::vector<QString> opening;  // lines the walk leaves in the context
    std::vector<QString> closing;
  };
  const Case cases[] = {
      {"<!--", {u"<!-- x"_qs, u"a<!--b"_qs}, {u"a <!-- b --> c"_qs, u"< ! -- x"_qs, u"x"_qs}},
      {"-?<", {u"<x"_qs, u"-<x"_qs}, {u"- x"_qs}},
      {"-<*!", {u"-! y"_qs}, {u"<! y"_qs}},
      {"-<{0}!", {u"-! y"_qs}, {u"<! y"_qs}},
      {"##+\\[", {u"###[ a"_qs}, {u"#[ a"_qs}},
      {"<|%", {u"% x"_qs, u"< x"_qs}, {u"! x"_qs}},
      {"\\/\\*", {u"a /* b"_qs}, {u"a / * b"_qs}},
      {"[<]!", {u"<! x"_qs}, {u"! x"_qs}},
      {"(<!--)", {u"<!-- x"_qs}, {u"x"_qs}},
      {"\\x3C!", {u"<! x"_qs}, {u"x"_qs}},
      {"\\061!", {u"1! x"_qs}, {u"x"_qs}},
      {"\\Q<!\\E", {u"<! x"_qs}, {u"x"_qs}},
      {"<!DOCTYPE", {u"<!doctype x"_qs, u"<!DocType"_qs}, {u"<!DOC"_qs}},
      {"<\\?", {u"<? x"_qs}, {u"< x ?"_qs}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    auto d = Load(editor, QStringLiteral("[contexts]\ncaseSensitive = false\n[contexts.tag]\nregex = '<\\w+>'\n"
                                         "[contexts.c]\nstart = '%1'\nend = '>'\n")
                              .arg(QLatin1String(c.start)));
    for (const bool open : {true, false}) {
      for (const QString& line : open ? c.opening : c.closing) {
        const QString text = line + u"\r"_qs;
        const HighlightContextPtr full = Tokens(*d, text).open;
        ASSERT_EQ(full != nullptr, open) << line.toStdString();
        EXPECT_EQ(d->ClosingContext(text, nullptr), full) << line.toStdString();
      }
    }
  }
}

// A definition whose contexts are all single patterns closes every line
// without a walk; what decides that is read from the contexts as they are
// at each line, so one given a start and an end later is found open, and a
// disabled context the master still holds fails as the full walk does.
TEST(Tokenizer, ClosingWithoutAWalkFollowsTheContextsAsTheyAreNow) {
  FakeEditor editor;
  auto d = Load(editor, u"[contexts.word]\nregex = 'begin'\n[contexts.num]\nregex = '\\d+'\n"_qs);
  const QString line = u"1 begin 2\r"_qs;
  EXPECT_TRUE(d->ClosesEveryLine());
  EXPECT_EQ(d->ClosingContext(line, nullptr), nullptr);

  HighlightContextPtr word = d->Contexts()[0];
  word->SetStartRegEx(u"begin"_qs);
  word->SetEndRegEx(u"end"_qs);
  EXPECT_FALSE(d->ClosesEveryLine());
  const HighlightContextPtr open = Tokens(*d, line).open;
  ASSERT_EQ(open, word);
  EXPECT_EQ(d->ClosingContext(line, nullptr), open);
  word->SetEndRegEx(QString());
  EXPECT_TRUE(d->ClosesEveryLine());

  d->Contexts()[1]->SetEnabled(false);
  EXPECT_FALSE(d->ClosesEveryLine());
  EXPECT_THROW(Tokens(*d, line), RuntimeException);
  EXPECT_THROW(d->ClosingContext(line, nullptr), RuntimeException);
}

// Lines off screen of such a definition keep no text and no walk, and make
// the same words when first painted as lines highlighted on screen.
TEST(TextLineHighlight, LinesOffScreenThatCloseWithoutAWalkMakeTheSameWords) {
  FakeEditor editor;
  editor.AddStyle(u"string"_qs, kString);
  auto d = Testing::LoadBuiltIn(&editor, u"json"_qs);
  ASSERT_TRUE(d->ClosesEveryLine());
  editor.SetText(u"{\"a\": [1, -2.5e3, true],\n  \"b\": \"x\\\"y\"}\n\n"_qs);
  for (qint64 i = 0; i < editor.lines->Count(); ++i) {
    TextLine& lean = *editor.lines->GetLine(i);
    EXPECT_EQ(lean.Highlight(d.get(), *editor.buffer, nullptr, kDefault, false), nullptr);
    EXPECT_TRUE(lean.Words().empty());
    TextLine full(lean.Offset(), lean.Length(), lean.DelimiterLength, 4, 0, -1);
    EXPECT_EQ(full.Highlight(d.get(), *editor.buffer, nullptr, kDefault), nullptr);
    EXPECT_EQ(lean.IsHighlighted(), full.IsHighlighted()) << i;
    EXPECT_EQ(lean.EnsureWords(*editor.buffer), !full.Words().empty()) << i;
    ASSERT_EQ(lean.Words().size(), full.Words().size()) << i;
    for (size_t k = 0; k < full.Words().size(); ++k) {
      const TextSegment& a = *lean.Words()[k];
      const TextSegment& b = *full.Words()[k];
      EXPECT_EQ(std::tuple(a.Offset(), a.Length(), a.Type, a.TextColor),
                std::tuple(b.Offset(), b.Length(), b.Type, b.TextColor))
          << i << ":" << k;
    }
  }
}

TEST(TextLineHighlight, WordsOfLinesOffScreenAreMadeOnFirstUse) {
  FakeEditor editor;
  editor.AddStyle(u"comment"_qs, kComment);
  auto d = Load(editor, kNote + kFnSymbols);
  editor.SetText(u"x begin\nnd fn go\n"_qs);
  TextLine& first = *editor.lines->GetLine(0);
  TextLine& lean = *editor.lines->GetLine(1);
  const auto open = first.Highlight(d.get(), *editor.buffer, nullptr, kDefault);
  EXPECT_EQ(lean.Highlight(d.get(), *editor.buffer, open, kDefault, false), open);
  EXPECT_TRUE(lean.IsHighlighted());
  EXPECT_TRUE(lean.Words().empty());
  ASSERT_NE(lean.LineSymbols(), nullptr);
  ASSERT_TRUE(lean.EnsureWords(*editor.buffer));
  TextLine full(lean.Offset(), lean.Length(), lean.DelimiterLength, 4, 0, -1);
  full.Highlight(d.get(), *editor.buffer, open, kDefault);
  ASSERT_EQ(lean.Words().size(), full.Words().size());
  for (size_t i = 0; i < full.Words().size(); ++i) {
    EXPECT_EQ(lean.Words()[i]->Offset(), full.Words()[i]->Offset());
    EXPECT_EQ(lean.Words()[i]->TextColor, kComment);
  }
  // After an edit the words follow the text at once, while the context stays
  // what the highlighter found until it comes by again.
  editor.PrivateReplace(lean.Offset(), 0, u"e"_qs, true, -1, false, false, true);
  TextLine& edited = *editor.lines->GetLine(1);
  ASSERT_TRUE(edited.EnsureWords(*editor.buffer));
  EXPECT_EQ(edited.Context(), open);
  EXPECT_EQ(edited.Words()[0]->TextColor, kComment);  // "end" closes the comment
  EXPECT_EQ(edited.Words().back()->TextColor, kDefault);
}

TEST(TextLineHighlight, LinesOffScreenRememberTheirOwnStartAndOutliveTheirDefinitionSafely) {
  // Lines highlighted without words share what they need to make them when
  // nothing differs; a line that starts in another context must not get the
  // words of its neighbour's start, and a definition gone since leaves plain words.
  FakeEditor editor;
  editor.AddStyle(u"comment"_qs, kComment);
  auto d = Load(editor, kNote);
  editor.SetText(u"begin\nx\ny\nz\n"_qs);
  const auto open = editor.lines->GetLine(0)->Highlight(d.get(), *editor.buffer, nullptr, kDefault);
  ASSERT_NE(open, nullptr);
  const struct {
    qint64 line;
    HighlightContextPtr incoming;
    Color expected;
  } cases[] = {{1, open, kComment}, {2, open, kComment}, {3, nullptr, kDefault}};
  for (const auto& c : cases)
    editor.lines->GetLine(c.line)->Highlight(d.get(), *editor.buffer, c.incoming, kDefault, false);
  for (const auto& c : cases) {
    TextLine& line = *editor.lines->GetLine(c.line);
    ASSERT_TRUE(line.EnsureWords(*editor.buffer)) << c.line;
    EXPECT_EQ(line.Words()[0]->TextColor, c.expected) << c.line;
  }
  TextLine& orphan = *editor.lines->GetLine(2);
  orphan.InvalidateWords();
  d.reset();
  EXPECT_FALSE(orphan.EnsureWords(*editor.buffer));
  EXPECT_TRUE(orphan.Words().empty());
}
