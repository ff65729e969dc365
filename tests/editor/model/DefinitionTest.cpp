/*
 * Checks how a highlight definition is loaded from TOML, numbers its regex groups and answers
 * questions about blocks, line continuations and document symbols. Most tests create a definition
 * owned by a FakeEditor, load a short TOML text that starts with kHead and inspect the result.
 * LoadError turns a refusal into its message, so the wording and the order of the loader's checks
 * are held fixed. Extensions travel back through the editor: the loader asks it for a definition
 * by name, and the test supplies the answer. The symbol dictionary is also driven directly, since
 * it has to behave alike at small and large sizes.
 */
#include "editor/model/Exceptions.h"
#include "editor/model/HighlightDefinition.h"
#include "tests/editor/model/FakeEditor.h"
#include "tests/support/QtPrinters.h"
#include "toml/TOMLDeck.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DerizeVizo;
using DerizeVizo::Testing::FakeEditor;

namespace {

// Holds the two keys without which loading is refused. It ends in a newline so that a table can
// follow directly, and it fills rows 1 and 2, which is why the unclosed `[contexts` below is
// reported on row 3, column 10, just after its nine characters.
const QString kHead = u"name = \"Test\"\nengineVersion = \"2.0.0\"\n"_qs;

// Loads into a throwaway definition and gives back the message of whatever refused the text. A
// syntax error gets the prefix "TOML: ", which tells it from a broken rule of the definition
// itself; other exception types pass through and fail the test.
QString LoadError(FakeEditor& editor, const QString& toml) {
  try {
    HighlightDefinition::Create(&editor)->LoadFromTOML(toml);
  } catch (const EditorException& e) {
    return e.Message();
  } catch (const TOMLDeck::TKException& e) {
    return u"TOML: "_qs + e.Message();
  }
  return u"<loaded>"_qs;
}

}  // namespace

TEST(HighlightDefinition, NumberingOfContextGroups) {
  FakeEditor editor;
  auto d = HighlightDefinition::Create(&editor);
  EXPECT_EQ(d->MasterPattern(), QString());
  EXPECT_EQ(d->SubExpressionCount, 0);
  auto number = HighlightContext::Create(&editor, false, false, d);
  number->SetEntryRegEx(u"\\d+"_qs);
  auto keyword = HighlightContext::Create(&editor, false, false, d);
  keyword->AddKeyword(u"if"_qs);
  // An empty keyword has to be left out: as an alternative in `(if||else)` it would match at a
  // word boundary without taking a character.
  keyword->AddKeyword(QString());
  keyword->AddKeyword(u"else"_qs);
  d->AddContext(number);
  d->AddContext(keyword);
  d->AddBlankSpaceContext();
  // A context takes one group for itself plus those inside its pattern: `(\d+)` is 1, the keywords
  // are 2 with `(if|else)` as 3, and the blank space is 4 with its inner group as 5.
  EXPECT_EQ(d->SubExpressionIndex, (std::vector<qint64>{1, 2, 4}));
  EXPECT_EQ(d->SubExpressionCount, 5);
  EXPECT_EQ(d->MasterPattern(), u"(\\d+)|(\\b(if|else)\\b)|(([ ]|\\t|\\x0A|(?:\\x0D\\x0A?)))");

  // A disabled context keeps its numbers; the master pattern leaves it out.
  number->SetName(u"number"_qs);
  d->SetContextEnabled(u"NUMBER"_qs, false);
  EXPECT_EQ(d->MasterPattern(), u"(\\b(if|else)\\b)|(([ ]|\\t|\\x0A|(?:\\x0D\\x0A?)))");
  EXPECT_FALSE(d->ContextEnabled(u"number"_qs));
  d->SetContextEnabled(u"number"_qs, true);
  EXPECT_EQ(d->MasterPattern(), u"(\\d+)|(\\b(if|else)\\b)|(([ ]|\\t|\\x0A|(?:\\x0D\\x0A?)))");
  // Found although the test set no such name: the blank space context brings its own.
  EXPECT_TRUE(d->ContextEnabled(u"FIELDWHITESPACE"_qs));
  try {
    d->ContextEnabled(u"nothing"_qs);
    FAIL();
  } catch (const InvalidArgumentException& e) {
    EXPECT_EQ(e.Message(), u"Could not find a context named `nothing` in highlight definition.");
  }
  EXPECT_EQ(d->Contexts().size(), 2u);  // the enabled ones other than the blank space
}

TEST(HighlightDefinition, SmallHelpers) {
  EXPECT_TRUE(HighlightDefinition::YN2Bool(u"YES"_qs));
  EXPECT_FALSE(HighlightDefinition::YN2Bool(u"y"_qs));
  EXPECT_EQ(HighlightDefinition::Bool2YN(false), u"no");
  FakeEditor editor;
  auto d = HighlightDefinition::Create(&editor);
  d->LoadFromTOML(kHead + u"[blocks.b]\nstart = 'a'\nend = 'b'\nindent = 1\n"_qs);
  EXPECT_TRUE(d->SupportsCodeBlocks());
  d->SetCaseSensitive(true);
  EXPECT_TRUE(d->CaseSensitive());
  FakeEditor other;
  // A null owner is ignored, so the definition keeps the editor it was created with.
  d->SetOwner(nullptr);
  EXPECT_EQ(d->Owner(), &editor);
}

TEST(HighlightDefinition, LoadingMessages) {
  FakeEditor editor;
  const QString ok = u"[contexts]\n[contexts.a]\nregex = 'a'\n"_qs;
  // Several cases break two rules at once and so fix the order of the checks. The third has no
  // `name` and still fails on the engine version; the fourth asks for engine 3.0.0, yet its bad
  // `definitionVersion` is reported first. In a context table `regex` is looked at before `start`,
  // and `start` before `keywords`. Keys are case-sensitive, so `EngineVersion` counts as absent.
  struct Case {
    QString toml;
    const char16_t* message;
  } cases[] = {
      {u"name = \"x\""_qs, u"Missing definition `engineVersion` key."},
      {u"name = \"x\"\nengineVersion = \"two\""_qs,
       u"Invalid version format for `engineVersion`. Expected a semantic version string: The string should be in the "
       "form: \"MAJOR.MINOR.PATCH\""},
      {u"engineVersion = \"2.0.1\""_qs,
       u"This definition requires DerizeVizo highlight engine version 2.0.1 (current engine version is 2.0.0)."},
      {u"engineVersion = \"3.0.0\"\ndefinitionVersion = \"x\""_qs,
       u"If a `definitionVersion` key is provided then it must be a semantic version string: The string should be in "
       "the form: \"MAJOR.MINOR.PATCH\""},
      {u"engineVersion = \"2.0.0\""_qs, u"Missing definition `name` key."},
      {u"Name = \"x\"\nEngineVersion = \"2.0.0\""_qs, u"Missing definition `engineVersion` key."},
      {kHead + u"[contexts]\ncaseSensitive = true\n"_qs, u"Expected at least one context within the `contexts` table."},
      {kHead + u"blocks = { a = 1 }"_qs,
       u"An error occurred whilst parsing the definition's blocks: The `blocks.a` value must be a table."},
      {kHead + u"[blocks.one]\nstart='a'\nend='b'\nindent=1\n[blocks.two]\nend='b'\n"_qs,
       u"An error occurred whilst parsing the definition's blocks: The `two` block is missing the `start` key."},
      {kHead + u"[blocks.b]\nstart='a'\nend='b'\n"_qs,
       u"An error occurred whilst parsing the definition's blocks: The `b` block is missing the `indent` key."},
      {kHead + u"[symbols.fn]\nlTrim = 'x'\n"_qs,
       u"An error occurred whilst parsing the definition's symbols: The `fn` symbol table is missing the required "
       "`regex` key."},
      {kHead + u"[lineContinuationMarker]\nregex = '_$'\n"_qs,
       u"The `lineContinuation` table is missing the required `indent` key."},
      {kHead + u"[lineContinuationMarker]\nindent = 1\n"_qs,
       u"The `lineContinuation` table is missing the required `regex` key."},
      {kHead + u"[contexts.c]\nregex = 'a'\nstart = 'b'\nend = 'c'\n"_qs,
       u"The TOML table `c` has the  `regex` key. Unexpected `start`, `end` or `keywords` key."},
      {kHead + u"[contexts.c]\nstart = 'b'\nkeywords = ['x']\n"_qs,
       u"The TOML table for `c` is missing the `end` key."},
      {kHead + u"[contexts.c]\nstart = 'b'\nend = 'c'\nkeywords = ['x']\n"_qs,
       u"The TOML table `c` has the  `start` key. Unexpected `regex` and/or `keywords` key."},
      {kHead + u"[contexts.c]\nend = 'c'\nkeywords = ['x']\n"_qs,
       u"The TOML table `c` has the  `keywords` key. Unexpected `start`, `end` or `regex` key."},
      {kHead + u"[contexts.c]\nkeywords = 'x'\n"_qs,
       u"Expected a string array as the value of the `keywords` key in the `c` context definition."},
      {kHead + u"[contexts.c]\nregexes = 'x'\n"_qs,
       u"Expected a string array as the value of the `regexes` key in the `c` context definition."},
      {kHead + u"[contexts\n"_qs, u"TOML: Error on row 3, column 10: Expected ']' but found '\n'"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LoadError(editor, c.toml), QString::fromUtf16(c.message)) << c.toml.toStdString();

  // An older engine version is accepted, while 2.0.1 above is refused by engine 2.0.0. A `blocks`
  // value that is no table is passed over, unlike a non-table entry inside `blocks`, which is an
  // error.
  for (const char16_t* loads : {u"engineVersion = \"2.0.0\"\nname = \"a\"", u"engineVersion = \"1.0.0\"\nname = \"a\"",
                                u"engineVersion = \"0.9.9\"\nname = \"a\"\nblocks = 'ignored'"})
    EXPECT_EQ(LoadError(editor, QString::fromUtf16(loads)), u"<loaded>");
  EXPECT_EQ(LoadError(editor, kHead + ok + u"[placeholders]\nplain = 1\n[placeholders.p]\nregex = 'x'\n"_qs),
            u"<loaded>");
}

TEST(HighlightDefinition, ContextTables) {
  FakeEditor editor;
  auto d = HighlightDefinition::Create(&editor);
  d->LoadFromTOML(kHead +
                  u"[contexts]\ncaseSensitive = true\n"
                  "[contexts.str]\nstart = '\"'\nend = '\"'\nfallback = 'string'\n"
                  "[contexts.str.esc]\nregex = '\\\\.'\n"
                  "[contexts.kw]\nkeywords = ['if', '', 'else']\n"
                  "[contexts.two]\nregexes = ['a+', 'b+']\n"
                  "[contexts.both]\nregex = 'x'\nregexes = ['y']\n"
                  "[contexts.container]\nend = 'ignored'\nfalback = 'typo'\n[contexts.container.inner]\nregex = 'q'\n"
                  "[contexts.loose]\ncaseSensitive = false\nenabled = false\n[contexts.loose.deep]\nregex = 'z'\n"
                  "[placeholders.ph]\nregex = '<#(.+?)#>'\n[placeholders.ph.nested]\nregex = 'ignored'\n"_qs);
  ASSERT_EQ(d->SubContexts.size(), 8u);  // six contexts, a placeholder, the blank space
  auto str = d->SubContexts[0];
  EXPECT_EQ(str->ContextSearchPattern(), u"\"");
  EXPECT_EQ(str->SubContexts.size(), 2u);  // blank space first, then esc
  EXPECT_TRUE(str->SubContexts[0]->IsBlankSpace());
  EXPECT_EQ(str->SubContexts[1]->Fallback(), u"string");  // inherited
  // The blank space uses two groups, its own and one inside, so numbering within the context
  // starts at 1 and `esc` gets 3.
  EXPECT_EQ(str->SubExpressionIndex, (std::vector<qint64>{1, 3}));
  EXPECT_EQ(d->SubContexts[1]->ContextSearchPattern(), u"\\b(if|else)\\b");
  EXPECT_EQ(d->SubContexts[2]->ContextSearchPattern(), u"(a+|b+)");
  // With both keys present `regex` wins and `regexes` has no effect.
  EXPECT_EQ(d->SubContexts[3]->ContextSearchPattern(), u"x");
  auto container = d->SubContexts[4];
  // The misspelt `falback` key is passed over without an error, so the fallback stays empty.
  EXPECT_EQ(container->Fallback(), QString());
  // Having no `regex`, `start` or `keywords`, the container is matched by an alternation of its
  // sub-contexts, blank space first; its lone `end` plays no part.
  EXPECT_EQ(container->ContextSearchPattern(), u"(([ ]|\\t|\\x0A|(?:\\x0D\\x0A?))|q)");
  auto loose = d->SubContexts[5];
  EXPECT_FALSE(loose->Enabled());
  EXPECT_FALSE(loose->CaseSensitive());
  EXPECT_FALSE(loose->SubContexts[1]->CaseSensitive());  // nested tables inherit the context's rule
  EXPECT_TRUE(str->CaseSensitive());
  auto ph = d->SubContexts[6];
  EXPECT_TRUE(ph->IsPlaceholder);
  // A placeholder gets no sub-contexts, neither from its nested table nor the blank space that
  // `str` received.
  EXPECT_TRUE(ph->SubContexts.empty());
  EXPECT_TRUE(d->SubContexts[7]->IsBlankSpace());
  EXPECT_EQ(d->Contexts().size(), 6u);  // the disabled one and the blank space left out
  EXPECT_EQ(d->Keywords(), (QStringList{u"else"_qs, u"if"_qs}));
}

TEST(HighlightDefinition, ExtensionsAndTheirLoops) {
  FakeEditor editor;
  // Plays the host that finds definitions by name. It builds a new definition on each request and
  // loads it with the same editor, so an extension inside it calls the lambda again: that is what
  // lets `ping` and `pong` go round. An unknown name gives null.
  editor.requestExtension = [&](const QString& name) -> std::shared_ptr<HighlightDefinition> {
    auto d = HighlightDefinition::Create(&editor);
    if (name == u"inner")
      d->LoadFromTOML(u"name = \"Inner\"\nengineVersion = \"2.0.0\"\n[contexts.word]\nregex = 'w'\n"_qs);
    else if (name == u"ping")
      d->LoadFromTOML(
          u"name = \"Ping\"\nengineVersion = \"2.0.0\"\n[contexts.p]\nstart = 'a'\nend = 'b'\nextension = 'pong'\n"_qs);
    else if (name == u"pong")
      d->LoadFromTOML(
          u"name = \"Pong\"\nengineVersion = \"2.0.0\"\n[contexts.p]\nstart = 'a'\nend = 'b'\nextension = 'ping'\n"_qs);
    else
      return nullptr;
    return d;
  };
  auto d = HighlightDefinition::Create(&editor);
  d->LoadFromTOML(kHead +
                  u"[contexts.fence]\nstart = 'x'\nend = 'y'\nextension = 'inner'\n"
                  "[contexts.unknown]\nstart = 'u'\nend = 'v'\nextension = 'nobody'\n"_qs);
  // The blank space plus the `word` context brought in from `inner`. For `nobody` the request
  // gives null, and the blank space alone remains.
  ASSERT_EQ(d->SubContexts[0]->SubContexts.size(), 2u);
  EXPECT_EQ(d->SubContexts[0]->SubContexts[1]->Name(), u"word");
  EXPECT_EQ(d->SubContexts[1]->SubContexts.size(), 1u);

  // With extensions turned off the load still succeeds, but the `extension` key adds nothing, so
  // one sub-context is left instead of two.
  editor.extensions = false;
  auto plain = HighlightDefinition::Create(&editor);
  plain->LoadFromTOML(kHead + u"[contexts.fence]\nstart = 'x'\nend = 'y'\nextension = 'inner'\n"_qs);
  EXPECT_EQ(plain->SubContexts[0]->SubContexts.size(), 1u);
  editor.extensions = true;

  // Definitions that request each other: an error, not a loop without end.
  EXPECT_NE(
      LoadError(editor,
                u"name = \"Ping\"\nengineVersion = \"2.0.0\"\n[contexts.p]\nstart='a'\nend='b'\nextension='pong'\n"_qs),
      u"<loaded>");

  // A self-reference keeps the definition's contexts as sub-contexts, itself included.
  auto self = HighlightDefinition::Create(&editor);
  // `TEST` matches the definition's name `Test` without regard to case. The lambda knows no `TEST`
  // and would give null, so these sub-contexts come from the definition itself and not from a
  // request.
  self->LoadFromTOML(
      kHead + u"[contexts.paren]\nstart = '\\('\nend = '\\)'\nextension = 'TEST'\n[contexts.n]\nregex = '\\d'\n"_qs);
  const auto& subs = self->SubContexts[0]->SubContexts;
  ASSERT_EQ(subs.size(), 3u);
  // The context's own list now holds the context, so code that walks nested contexts must remember
  // what it has visited or it would not end.
  EXPECT_EQ(subs[1], self->SubContexts[0]);
  EXPECT_EQ(subs[2], self->SubContexts[1]);
  EXPECT_THROW(self->Keywords(), InvalidArgumentException);
  // Without a pattern of its own such a context would be made of itself.
  EXPECT_EQ(LoadError(editor, kHead + u"[contexts.group]\nextension = 'test'\n[contexts.group.a]\nregex = 'a'\n"_qs),
            u"The context `group` is made only of its own sub-contexts and contains itself, so it has no pattern.");
}

TEST(HighlightDefinition, BlockRules) {
  FakeEditor editor;
  auto d = HighlightDefinition::Create(&editor);
  d->LoadFromTOML(
      kHead +
      u"[blocks.braces]\nstart = '\\{$'\nend = '^\\}'\nindent = 1\n"
      "[blocks.flat]\nstart = 'begin'\nend = 'finish'\nindent = 0\nstartState = 'inside'\n"
      "[blocks.comment]\nstart = '/\\*'\nend = '\\*/'\nindent = 2\nstartState = 'COMMENT'\nendCondition = 'comment'\nendState = 'after'\n"_qs);
  QString state;
  RegExPtr rule;
  // The result is the block's indent; the new state and the matching rule come back through the
  // last two arguments. `\{$` matches the brace at the end of `if {`.
  EXPECT_EQ(d->IsBlockStart(u"if {"_qs, QString(), state, rule), 1);
  EXPECT_EQ(state, QString());
  const RegExPtr braces = rule;
  ASSERT_NE(braces, nullptr);
  RegExPtr endRule;
  EXPECT_TRUE(d->IsBlockEnd(u"} else {"_qs, QString(), state, endRule));
  EXPECT_EQ(endRule, braces);  // an end hands out its own block's start rule
  // indent 0: not a block start, but the rule and the state change apply.
  EXPECT_EQ(d->IsBlockStart(u"begin"_qs, QString(), state, rule), 0);
  EXPECT_EQ(state, u"inside");
  EXPECT_NE(rule, braces);
  // A state without rules passes through unchanged and leaves the rule alone.
  RegExPtr untouched = braces;
  // The `braces` block names no start condition, so it holds in the empty state and not in
  // `inside`.
  EXPECT_EQ(d->IsBlockStart(u"{"_qs, u"inside"_qs, state, untouched), 0);
  EXPECT_EQ(state, u"inside");
  EXPECT_EQ(untouched, braces);
  EXPECT_FALSE(d->IsBlockEnd(u"}"_qs, u"inside"_qs, state, untouched));
  // State names ignore case.
  EXPECT_EQ(d->IsBlockStart(u"/*"_qs, QString(), state, rule), 2);
  EXPECT_EQ(state, u"COMMENT");
  // `state` is both the state passed in and the place for the result, so the old value has to be
  // used before the new one is written. It holds `COMMENT`, and the end condition `comment`
  // accepts it.
  EXPECT_TRUE(d->IsBlockEnd(u"*/"_qs, state, state, rule));
  EXPECT_EQ(state, u"after");
}

TEST(HighlightDefinition, LineContinuation) {
  FakeEditor editor;
  auto none = HighlightDefinition::Create(&editor);
  none->LoadFromTOML(kHead);
  EXPECT_EQ(none->IsLineContinuation(u"a _"_qs), 0);
  auto d = HighlightDefinition::Create(&editor);
  d->LoadFromTOML(kHead + u"lineContinuationMarker = 'ignored'\n"_qs);
  EXPECT_EQ(d->IsLineContinuation(u"a _"_qs), 0);
  auto m = HighlightDefinition::Create(&editor);
  m->LoadFromTOML(kHead + u"[lineContinuationMarker]\nregex = '_\\s*$'\nindent = 2\n"_qs);
  // The result is the marker's `indent`, with 0 for a line that does not continue.
  EXPECT_EQ(m->IsLineContinuation(u"call(a, _"_qs), 2);
  EXPECT_EQ(m->IsLineContinuation(u"call(a)"_qs), 0);
}

TEST(HighlightDefinition, DocumentSymbols) {
  FakeEditor editor;
  auto js = Testing::LoadBuiltIn(&editor, u"javascript"_qs);
  auto symbols = js->ScanSymbols(u"  constructor(a, b) {"_qs);
  ASSERT_NE(symbols, nullptr);
  ASSERT_EQ(symbols->Count(), 1);
  const auto& s = symbols->Symbols()[0];
  EXPECT_EQ(s->Type, u"constructor");
  // The offset counts from before the two leading blanks, although the name has lost them.
  EXPECT_EQ(s->Offset, 0);
  EXPECT_EQ(s->Name, u"constructor(a, b) ");  // the blank before the brace stays
  // A line without symbols gives a null pointer, not an empty dictionary, so a caller has to test
  // for it.
  EXPECT_EQ(js->ScanSymbols(u"let x = 1;"_qs), nullptr);

  auto d = HighlightDefinition::Create(&editor);
  d->LoadFromTOML(kHead +
                  u"[symbols.fn]\nregex = 'fn \\w+'\nlTrim = 'fn'\n"
                  "[symbols.named]\nregex = 'def (?<what>\\w+)'\n"
                  "[symbols.tag]\nregex = '<(\\w+)>'\nrTrim = '>'\n"
                  "[symbols.blank]\nregex = '@+'\nlTrim = '@'\n"_qs);
  // `fn` has group 1, `named` has 2 with its inner group as 3, `tag` has 4 and 5, and `blank` has
  // 6.
  EXPECT_EQ(d->SymbolIndex, (std::vector<qint64>{1, 2, 4, 6}));  // named groups are numbered too
  auto found = d->ScanSymbols(u"\u00E9\U0001F600 fn alpha def beta <gamma> fn ALPHA @@"_qs);
  ASSERT_NE(found, nullptr);
  // Five matches leave three symbols: the second `fn` replaces the first, as their names differ in
  // case alone, and `@@` is trimmed away to nothing.
  ASSERT_EQ(found->Count(), 3);
  auto alpha = found->Lookup(u" alpha"_qs);
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->Name, u" ALPHA");  // the later of two equal names; no blanks trimmed after lTrim
  EXPECT_EQ(alpha->Offset, 29);       // in characters: the emoji counts once
  ASSERT_NE(found->Lookup(u"def beta"_qs), nullptr);
  EXPECT_EQ(found->Lookup(u"def beta"_qs)->Type, u"named");
  // Two characters and a blank, the eight of `fn alpha` and another blank make 12. In UTF-16 units
  // it would be 13, because the emoji takes two.
  EXPECT_EQ(found->Lookup(u"def beta"_qs)->Offset, 12);
  ASSERT_NE(found->Lookup(u"<gamma"_qs), nullptr);
  EXPECT_EQ(found->Lookup(u"<gamma"_qs)->Type, u"tag");
  EXPECT_EQ(found->Lookup(u"@"_qs), nullptr);  // a name of trim text only is dropped
}

// A later symbol of a name equal without regard to case takes the earlier
// one's place; the order of first appearance stays, for a line of a few
// names as for one of many (with the replacing names on either side of the
// count from which names are indexed).
TEST(HighlightDefinition, SymbolDictionaryReplacesCaseBlindInPlace) {
  for (const int count : {0, 1, 3, 12, 13, 14, 15, 16, 17, 31, 32, 33, 63, 64, 65, 5000}) {
    SCOPED_TRACE(count);
    SymbolDictionary symbols;
    const auto add = [&](const QString& name, qint64 offset) {
      symbols.Insert(std::make_shared<DocumentSymbol>(name, offset, u"t"_qs));
    };
    for (int i = 0; i < count; ++i) add(u"id"_qs + QString::number(i), i);
    // This is -1 when the count is 0, so its uses below are guarded by `count > 0`.
    const int last = count - 1;
    add(u"Stra\u00DFe"_qs, 1);
    // In UTF-16 this letter is D801 DC00 and its small form D801 DC28, so folding one unit at a
    // time would not bring them together.
    add(u"\U00010400x"_qs, 2);  // Deseret capital, outside the BMP
    if (count > 0) add(u"ID"_qs + QString::number(last), 3);
    add(u"STRA\u00DFE"_qs, 4);
    add(u"\U00010428X"_qs, 5);  // its small letter
    add(u"strasse"_qs, 6);      // "ss" is not the sharp s when letters fold one by one
    add(u"k@Z["_qs, 7);         // only letters fold: "@" and "[" sit next to "A" and "Z"
    // "@" is 0x40 and "`" 0x60, "[" is 0x5B and "{" 0x7B: both pairs lie 0x20 apart, as "A" and
    // "a" do. A fold that changed that bit without checking for a letter would merge these three
    // names into one.
    add(u"K@z{"_qs, 8);
    add(u"K`z["_qs, 9);
    // Six names are new: the one with the sharp s, the Deseret one, `strasse` and the three with
    // signs. The other insertions replace a name already there and leave the count alone.
    ASSERT_EQ(symbols.Count(), count + 6);
    EXPECT_EQ(symbols.Lookup(u"K@z["_qs)->Offset, 7);
    EXPECT_EQ(symbols.Lookup(u"k@Z{"_qs)->Offset, 8);
    EXPECT_EQ(symbols.Lookup(u"k`Z["_qs)->Offset, 9);
    if (count > 0) {
      EXPECT_EQ(symbols.Symbols()[last]->Name, u"ID"_qs + QString::number(last));
      EXPECT_EQ(symbols.Symbols()[last]->Offset, 3);
      ASSERT_NE(symbols.Lookup(u"iD"_qs + QString::number(last)), nullptr);
      EXPECT_EQ(symbols.Lookup(u"iD"_qs + QString::number(last))->Offset, 3);
      // With a count of 1, `id0` is also the last name and has been replaced by `ID0`; with more
      // names it is untouched.
      EXPECT_EQ(symbols.Lookup(u"id0"_qs)->Name, count == 1 ? u"ID0"_qs : u"id0"_qs);
    }
    EXPECT_EQ(symbols.Symbols()[count]->Offset, 4);
    EXPECT_EQ(symbols.Symbols()[count + 1]->Offset, 5);
    EXPECT_EQ(symbols.Symbols()[count + 2]->Name, u"strasse");
    EXPECT_EQ(symbols.Lookup(u"\U00010400X"_qs)->Offset, 5);
    EXPECT_EQ(symbols.Lookup(u"stra\u00DFE"_qs)->Offset, 4);
    EXPECT_EQ(symbols.Lookup(u"id"_qs + QString::number(count)), nullptr);
  }
}

// A line's lone symbol is found and replaced without regard to case as well,
// and a second name then meets it.
TEST(HighlightDefinition, SymbolDictionaryOfOneSymbol) {
  SymbolDictionary symbols;
  const auto add = [&](const QString& name, qint64 offset) {
    symbols.Insert(std::make_shared<DocumentSymbol>(name, offset, u"t"_qs));
  };
  EXPECT_EQ(symbols.Lookup(u"a"_qs), nullptr);
  add(u"Stra\u00DFe"_qs, 1);
  ASSERT_EQ(symbols.Count(), 1);
  EXPECT_EQ(symbols.Lookup(u"STRA\u00DFE"_qs)->Offset, 1);
  EXPECT_EQ(symbols.Lookup(u"strasse"_qs), nullptr);
  add(u"stra\u00DFE"_qs, 2);
  ASSERT_EQ(symbols.Count(), 1);
  EXPECT_EQ(symbols.Lookup(u"Stra\u00DFe"_qs)->Name, u"stra\u00DFE"_qs);
  add(u"strasse"_qs, 3);
  add(u"STRASSE"_qs, 4);
  // Goes back to the first place although `strasse` has been added since, which is why offset 5 is
  // found at index 0 and offset 4 at index 1.
  add(u"STRA\u00DFe"_qs, 5);
  ASSERT_EQ(symbols.Count(), 2);
  EXPECT_EQ(symbols.Symbols()[0]->Offset, 5);
  EXPECT_EQ(symbols.Symbols()[1]->Offset, 4);
  EXPECT_EQ(symbols.Lookup(u"strasse"_qs)->Offset, 4);
}

TEST(HighlightDefinition, FromFiles) {
  FakeEditor editor;
  QTemporaryDir dir;
  // Catches one exception type, so a TOML syntax error has to arrive converted to it, unlike from
  // LoadFromTOML, where LoadError catches the parser's own.
  auto error = [&](const QString& path, IEditor* owner) {
    try {
      HighlightDefinition::FromTOMLFile(path, owner);
    } catch (const InvalidArgumentException& e) {
      return e.Message();
    }
    return u"<loaded>"_qs;
  };
  // The path is checked before the owner: this call and the next pass a null owner as well and
  // still get the message about the file.
  EXPECT_EQ(error(dir.filePath(u"none.toml"_qs), nullptr), u"Cannot load a non-existent definition file.");
  EXPECT_EQ(error(dir.path(), nullptr), u"Expected a definition file instead got a folder.");
  const QString json = QStringLiteral(MOSSGLINT_RESOURCES "/definitions/json.toml");
  EXPECT_EQ(error(json, nullptr), u"The owning editor cannot be Nil.");
  EXPECT_EQ(error(json, &editor), u"<loaded>");
  QFile bad(dir.filePath(u"bad.toml"_qs));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("name = \"x\"\n[oops\n");
  // Closed before it is read back, so that the buffered bytes are in the file.
  bad.close();
  EXPECT_EQ(error(bad.fileName(), &editor),
            u"Invalid syntax definition file: Error on row 2, column 6: Expected ']' but found '\n'");
  auto d = HighlightDefinition::Create(&editor);
  EXPECT_THROW(d->LoadFromTOMLFile(QString()), InvalidArgumentException);
  d->LoadFromTOMLFile(json);
  EXPECT_EQ(d->Name(), u"JSON");
  EXPECT_EQ(d->Version->ToString(), u"1.0.0");
}
