// Searching a pattern given as alternatives tries at each position only the
// alternatives that can start there. It must find exactly what the joined
// pattern finds: same places, same groups, hence the same tokens.

#include "editor/model/HighlightContext.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/RegEx.h"
#include "tests/editor/model/EachContext.h"
#include "tests/editor/model/FakeEditor.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <random>

using namespace DerizeVizo;
using DerizeVizo::Testing::FakeEditor;

namespace {

// Every group of every match, walking the text with continued searches and
// also starting afresh at each character (where ^ and lookbehinds differ).
QStringList Walk(RegEx& rx, const QString& text) {
  QStringList out;
  auto note = [&](const RegExMatch* m) {
    QString s = QString::number(m->SubExpressionCount()) + u":"_qs;
    for (int g = 0; g < m->SubExpressionCount() + 1; ++g)
      s += QString::number(m->SubExpressionStart(g)) + u"+"_qs + QString::number(m->SubExpressionLength(g)) + u" "_qs;
    out << s;
  };
  for (const RegExMatch* m = rx.Search(text); m; m = rx.Search()) note(m);
  out << u"|"_qs;
  for (qsizetype start = 0; start <= text.size(); ++start) {
    // (A search starts at a character, never inside a surrogate pair.)
    if (start > 0 && text[start - 1].isHighSurrogate() && start < text.size() && text[start].isLowSurrogate()) continue;
    if (const RegExMatch* m = rx.Search(text, start))
      note(m);
    else
      out << u"none"_qs;
  }
  return out;
}

void ExpectSameAsJoined(const QStringList& alternatives, const QStringList& texts, bool caseSensitive) {
  RegEx apart, joined;
  apart.SetAlternatives(alternatives);
  joined.SetSearchPattern(alternatives.join(QLatin1Char('|')));
  for (RegEx* rx : {&apart, &joined}) {
    rx->SetDotMatchAll(true);
    rx->SetCaseSensitive(caseSensitive);
  }
  for (const QString& text : texts)
    ASSERT_EQ(Walk(apart, text), Walk(joined, text))
        << alternatives.join(u" | "_qs).toStdString() << " on " << text.toStdString();
}

// Lines of many kinds: the built-in languages, Markdown, letters beyond Latin-1
// (whose case partners lie far away), surrogate pairs, controls, blanks.
QStringList Corpus() {
  QStringList lines{
      u"# Heading with *emphasis* and `code`"_qs,
      u"Some **strong** text, a [link](https://example.com/page) and _more_ words __here__."_qs,
      u"> A quote line with <b class=\"x\" id='y'>html</b> &amp; an entity."_qs,
      u"   <quote>"_qs,
      u"- item one\t- item two with `inline code` \\* not emphasis"_qs,
      u"[ref]: https://example.com/ref \"title\""_qs,
      u"[text][ref] and [inline](http://a.b/c?d=e#f) http://x.org/p_q"_qs,
      u"```c"_qs,
      u"int main(void) { /* comment */ return 0x1F + 'c' + \"s\\\"\"; } // tail"_qs,
      u"```"_qs,
      u"```html"_qs,
      u"<!-- open comment"_qs,
      u"still open --> <p style=\"a:b\">t</p><script>var a = `t${x}`; /* js */</script>"_qs,
      u"```javascript"_qs,
      u"function f(a, b) { return a => b ?? /re[g]ex/gi; } // done"_qs,
      u"```"_qs,
      u"<?php $x = \"a $b\"; echo <<<EOT ?> <?xml version=\"1.0\"?><a:b c=\"d\"><![CDATA[ x ]]></a:b>"_qs,
      u"public class A extends B implements C { @Override void m() throws E { char c = '\\n'; } }"_qs,
      u"SELECT a, \"b\" FROM t WHERE c = 'd''e' AND f LIKE '%g' -- note"_qs,
      u"/* block comment that"_qs,
      u"ends here */ #define X 1"_qs,
      u"{\"id\": 12, \"name\": \"Customer \\\"x\\\"\", \"v\": -1.5e+3, \"ok\": true, \"n\": null, \"a\": [1, {}]},"_qs,
      u"\u212A\u017F kelvin long-s \u0130stanbul \u00B5 \u00E5ngstr\u00F6m \u00DF \u00FF caf\u00E9 \u4E2D\u6587 \U0001F600 x\U0001F680y"_qs,
      u"KELVIN k K \u212A s S \u017F"_qs,
      u"\u0001\u0002\u0003 nul-like \u00A0nbsp \u2028 sep \uFEFF"_qs,
      u""_qs,
      u"   "_qs,
      u"\t\t"_qs,
      u"#"_qs,
      u"##### h5 ###### h6 ####### seven"_qs,
      u"__ _ ** * `` ` [ ] ( ) < > & \\ \" '"_qs,
  };
  // Lines that end in CR LF, as in a text with such line ends.
  for (qsizetype i = 0, n = lines.size(); i < n; i += 3) lines << lines[i] + u"\r\n"_qs;
  // The same in capitals: an alternative that starts with a letter must be
  // tried at both cases of it when letter case is ignored.
  for (qsizetype i = 0, n = lines.size(); i < n; ++i) lines << lines[i].toUpper();
  // And random lines from characters that start things.
  std::mt19937 rng(11);
  const QString alphabet = u"abhkstxyzHKSABC0129 \t#*_`[]()<>!-?:/.,;=\"'\\{}$@%&|^~+\u212A\u017F\u00E9\u4E2D"_qs;
  for (int i = 0; i < 150; ++i) {
    QString line;
    const int n = std::uniform_int_distribution<int>(0, 40)(rng);
    for (int k = 0; k < n; ++k) {
      const int pick = std::uniform_int_distribution<int>(0, static_cast<int>(alphabet.size()))(rng);
      if (pick == alphabet.size())
        line += u"\U0001F600"_qs;
      else
        line += alphabet[pick];
    }
    lines << line;
  }
  return lines;
}

}  // namespace

TEST(Alternatives, FindExactlyWhatTheJoinedPatternFinds) {
  QStringList texts{u"ab k \u212A x\U0001F600y ab AB Ab aB \u00B5\u039C\u03BC _b a* _"_qs,
                    u"^start and abc again"_qs,
                    u"aab bb ab"_qs,
                    u""_qs,
                    u"xyz"_qs,
                    u"KELVIN \u212Aelvin \u017Fs long"_qs};
  // Texts long enough that the alternatives tried at a position are first
  // narrowed to those whose needed characters still lie ahead: the needed
  // "_" and "*" only before a long stretch without them, only at its end,
  // and on both sides of it.
  const QString stretch = u"ab k xyz c "_qs.repeated(40);
  texts << u"_b a* _ "_qs + stretch << stretch + u"_b a*"_qs << u"a* "_qs + stretch + u" \u212A_b"_qs;
  const struct {
    QStringList alternatives;
    bool safe;  // tried apart; otherwise searched as one
  } cases[] = {
      {{u"(ab)"_qs, u"(b+)"_qs, u"( )"_qs}, true},
      {{u"(^\\w+)"_qs, u"(\\Aab)"_qs, u"(b)"_qs}, true},                      // only at the target's first position
      {{u"((?<=a)b)"_qs, u"(a\\Kb)"_qs, u"(x(?=y))"_qs}, true},               // looking around the start
      {{u"(k)"_qs, u"(s)"_qs, u"(\\x{212A})"_qs, u"(\u00B5)"_qs}, true},      // case partners beyond Latin-1
      {{u"(x*)"_qs, u"(y)"_qs}, true},                                        // an empty match, anywhere
      {{u"((?:^|\\W)_b)"_qs, u"(\\W*_)"_qs, u"(a\\*)"_qs, u"( )"_qs}, true},  // characters needed further on
      {{u"(.*c)"_qs, u"(a)"_qs}, true},                                       // .* does not anchor
      {{u"([\\x{100}-\\x{10FFFF}]+)"_qs, u"(\\W)"_qs}, true},                 // wide characters and pairs
      {{u"(?<w>a)(b)"_qs, u"(?&w)"_qs}, false},                               // calls a group of another alternative
      {{u"(a)(b)\\2"_qs, u"(b)"_qs}, false},                                  // a group by number
      {{u"(a(*SKIP)(*F)|ab)"_qs, u"(b)"_qs}, false},                          // verbs act on the whole search
      {{u"(a)"_qs, u"(b(?-2))"_qs}, false},                                   // a relative call
      {{u"(\\Gab)"_qs, u"(b)"_qs}, false},
  };
  for (const auto& c : cases) {
    for (bool caseSensitive : {false, true}) ExpectSameAsJoined(c.alternatives, texts, caseSensitive);
    RegEx rx;
    rx.SetAlternatives(c.alternatives);
    EXPECT_EQ(rx.TriesAlternativesApart(), c.safe) << c.alternatives.join(u" | "_qs).toStdString();
  }
}

// Where a blank-space context's pattern is the only alternative that can
// start, its match is known without the engine: a space, a tab, LF, CR LF
// and a CR alone, also at the end of a text, lazily, and in searches cut
// short by a window, all as the joined pattern matches.
TEST(Alternatives, OneBlankMatchesAsTheJoinedPatternDoes) {
  const QStringList alternatives{u"(a+)"_qs, u"("_qs + QLatin1String(HighlightContext::kBlankSpacePattern) + u")"_qs,
                                 u"(b\\r)"_qs};
  const QStringList texts{u"\r"_qs,        u"\r\n"_qs, u"a\r\nb"_qs, u"a\rb\r"_qs,      u" \t\n\r\r\n"_qs,
                          u"aa \r\n\r"_qs, u"\n\r"_qs, u"b\r\n"_qs,  u"x\r\n\r\n y"_qs, u"\r\r"_qs};
  for (const bool greedy : {true, false}) {
    for (const qsizetype window : {0, 1, 2, 3}) {
      RegEx apart, joined;
      apart.SetAlternatives(alternatives);
      joined.SetSearchPattern(alternatives.join(QLatin1Char('|')));
      for (RegEx* rx : {&apart, &joined}) {
        rx->SetDotMatchAll(true);
        rx->SetGreedy(greedy);
      }
      apart.SetSearchWindow(window);
      ASSERT_TRUE(apart.TriesAlternativesApart());
      for (const QString& text : texts)
        EXPECT_EQ(Walk(apart, text), Walk(joined, text))
            << "greedy " << greedy << ", window " << window << ", on " << text.toStdString();
    }
  }
}

TEST(Alternatives, PatternsOfTheBuiltInDefinitionsMatchAsWhenJoined) {
  FakeEditor editor;
  editor.requestExtension = [&](const QString& name) { return Testing::LoadBuiltIn(&editor, name); };
  const QStringList corpus = Corpus();
  for (const char* language : {"json", "markdown", "html", "javascript", "xml", "php", "java", "c", "sql"}) {
    auto d = Testing::LoadBuiltIn(&editor, QLatin1String(language));
    // The master pattern, and the pattern inside every context with sub-contexts.
    struct Scanner {
      QStringList alternatives;
      QString joined;
      bool caseSensitive;
    };
    std::vector<Scanner> scanners;
    QStringList master;
    for (const auto& c : d->SubContexts)
      if (c->Enabled()) master << u"("_qs + c->ContextSearchPattern() + u")"_qs;
    scanners.push_back({master, d->MasterPattern(), d->CaseSensitive()});
    Testing::ForEachContext(*d, [&](HighlightContext& c) {
      QStringList inner;
      for (const auto& sub : c.SubContexts) inner << u"("_qs + sub->ContextSearchPattern() + u")"_qs;
      if (inner.size() > 1) scanners.push_back({inner, c.SearchPattern(), c.CaseSensitive()});
    });
    for (const Scanner& s : scanners) {
      ASSERT_EQ(s.alternatives.join(QLatin1Char('|')), s.joined) << language;
      RegEx rx;
      rx.SetAlternatives(s.alternatives);
      rx.SetDotMatchAll(true);
      rx.SetCaseSensitive(s.caseSensitive);
      EXPECT_TRUE(rx.TriesAlternativesApart()) << language << ": " << s.joined.left(80).toStdString();
      QStringList texts;
      for (const QString& line : corpus) texts << line + u"\r"_qs;
      ExpectSameAsJoined(s.alternatives, texts, s.caseSensitive);
    }
  }
}

TEST(Alternatives, BuiltInDefinitionsGiveTheSameTokensWithAndWithoutTheFilter) {
  const QStringList corpus = Corpus();
  struct Token {
    qint64 offset, length, labelOffset;
    int type;
    Color color, background;
    bool bold, italic, underline, hasBackground;
    bool operator==(const Token&) const = default;
  };
  for (const char* language : {"json", "markdown", "html", "javascript", "xml", "php", "java", "c", "sql"}) {
    std::vector<std::vector<Token>> runs[2];
    std::vector<QString> open[2];
    for (int apart = 0; apart < 2; ++apart) {
      RegEx::SetAlternativesApart(apart == 1);
      FakeEditor editor;
      editor.requestExtension = [&](const QString& name) { return Testing::LoadBuiltIn(&editor, name); };
      auto d = Testing::LoadBuiltIn(&editor, QLatin1String(language));
      // A colour of its own for every context, so that a token found by
      // another context than before shows.
      Testing::ForEachContext(*d, [&](HighlightContext& c) {
        editor.AddStyle(c.Name(), static_cast<Color>(qHash(c.Name().toCaseFolded())) & 0x00FFFFFFu);
      });
      HighlightContextPtr context, previous;
      for (const QString& line : corpus) {
        std::vector<TextSegmentPtr> segments;
        std::vector<TextPlaceholderPtr> placeholders;
        context = d->Highlight(line + u"\r"_qs, segments, placeholders, context);
        std::vector<Token> tokens;
        for (const auto& s : segments) {
          const auto* p = dynamic_cast<const TextPlaceholder*>(s.get());
          tokens.push_back({s->Offset(), s->Length(), p ? p->TextRange.Offset() : -1, s->Type, s->TextColor,
                            s->BackgroundColor, s->Bold, s->Italic, s->Underline, s->HasBackgroundColor});
        }
        runs[apart].push_back(tokens);
        open[apart].push_back(context ? context->Name() : QString());
        // Only the context open at the end, as for lines off screen: the same.
        const HighlightContextPtr closing = d->ClosingContext(line + u"\r"_qs, previous);
        EXPECT_EQ(closing, context) << language << ": " << line.toStdString();
        previous = context;
      }
    }
    RegEx::SetAlternativesApart(true);
    for (qsizetype i = 0; i < corpus.size(); ++i) {
      EXPECT_TRUE(runs[0][i] == runs[1][i]) << language << ", line " << i << ": " << corpus[i].toStdString();
      EXPECT_EQ(open[0][i], open[1][i]) << language << ", line " << i;
    }
  }
}

TEST(Alternatives, ALineFeedAfterACarriageReturnStaysPartOfTheLineEnd) {
  // Looking only for the context open at a line's end, blanks are passed
  // over; but CR LF is one blank, and its LF must not start a context there.
  FakeEditor editor;
  auto d = HighlightDefinition::Create(&editor);
  d->LoadFromTOML(
      u"name = \"Test\"\nengineVersion = \"2.0.0\"\n"
      "[contexts.fromLineFeed]\nstart = '\\n'\nend = 'zzz'\n"_qs);
  for (const QString& line : {u"a\r\n\r"_qs, u"a\n\r"_qs, u"a\r"_qs}) {
    std::vector<TextSegmentPtr> segments;
    std::vector<TextPlaceholderPtr> placeholders;
    const HighlightContextPtr full = d->Highlight(line, segments, placeholders, nullptr);
    EXPECT_EQ(d->ClosingContext(line, nullptr), full) << line.toStdString();
    EXPECT_EQ(full != nullptr, line == u"a\n\r"_qs) << line.toStdString();
  }
}

// A text searched again in turns keeps what was found out about it only
// while it is the target: another text given in between, or in its place,
// is looked at afresh (here the needed "*" lies only at the first text's
// start and only at the second's end).
TEST(Alternatives, AResumedTargetKeepsOnlyWhatHoldsForIt) {
  const QString stretch = u"ab "_qs.repeated(120);
  const QString first = u"a* "_qs + stretch;
  const QString second = stretch + u"a*"_qs;
  const auto starsFrom = [](RegEx& rx, qsizetype from) {
    std::vector<qsizetype> stars;
    rx.SetSearchStartPosition(from);
    for (const RegExMatch* m = rx.Search(); m; m = rx.Search())
      if (m->Length() == 2) stars.push_back(m->Start());
    return stars;
  };
  RegEx rx;
  rx.SetAlternatives({u"(a\\*)"_qs, u"( )"_qs});
  ASSERT_TRUE(rx.TriesAlternativesApart());
  rx.SetCleanTarget(first);
  EXPECT_EQ(starsFrom(rx, 10), std::vector<qsizetype>{});
  rx.ResumeCleanTarget(first);
  EXPECT_EQ(starsFrom(rx, 0), std::vector<qsizetype>{0});
  rx.ResumeCleanTarget(second);
  EXPECT_EQ(starsFrom(rx, 10), std::vector<qsizetype>{second.size() - 2});
  rx.SetCleanTarget(first);
  EXPECT_EQ(starsFrom(rx, 10), std::vector<qsizetype>{});
  rx.ResumeCleanTarget(second);
  EXPECT_EQ(starsFrom(rx, 0), std::vector<qsizetype>{second.size() - 2});
}
