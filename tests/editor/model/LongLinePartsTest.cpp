// A long line walked in parts makes its runs straight into their compact
// form. Whatever the size of the parts, the line must come out as a line
// tokenized in one walk: every run's range, kind and style, the placeholders
// (the same objects in the runs and in the line's list), the context open at
// the end and the symbols; and an edit afterwards must give what a fresh
// tokenization of the edited text gives.

#include "editor/model/HighlightDefinition.h"
#include "editor/model/TextLine.h"
#include "editor/model/TokenStyle.h"
#include "tests/editor/model/WalkedLine.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace DerizeVizo;
using DerizeVizo::Testing::WalkedLine;

namespace {

constexpr Color kTextColor = WalkedLine::kTextColor;
// Longer than the lines the highlighter walks in parts.
constexpr qsizetype kLong = 70000;

const QString kDefinition = QStringLiteral(
    "name = \"Parts\"\nengineVersion = \"2.0.0\"\n"
    "[contexts.comment]\nstart = '/\\*'\nend = '\\*/'\nfallback = 'comment'\n"
    "[contexts.string]\nstart = '\"'\nend = '\"'\nfallback = 'string'\n"
    "[placeholders.curly]\nregex = '{{(.+?)}}'\nfallback = 'placeholder'\n"
    "[symbols.fn]\nregex = 'fn \\w+'\n");

// Everything a run tells a painter, in one line of text.
std::string Describe(const TextSegment& run) {
  std::ostringstream os;
  os << run.Offset() << '+' << run.Length() << " t" << int(run.Type) << " #" << std::hex << run.TextColor << '/'
     << run.BackgroundColor << std::dec << (run.Bold ? " b" : "") << (run.Italic ? " i" : "")
     << (run.Underline ? " u" : "") << (run.HasBackgroundColor ? " bg" : "")
     << (run.UsesDefaultColor ? " default" : "");
  if (run.Type == TextSegment::TypePlaceholder) {
    const auto& p = static_cast<const TextPlaceholder&>(run);
    os << " label " << p.TextRange.Offset() << '+' << p.TextRange.Length() << " #" << std::hex
       << p.PlaceholderBackgroundColor << std::dec;
  }
  return os.str();
}

// The line as a painter and the symbol list see it; the first difference
// from `other` or empty.
std::string Differ(const TextLine& line, const TextLine& other) {
  const std::vector<TextSegmentPtr> a = line.Words(), b = other.Words();
  if (a.size() != b.size()) return "runs " + std::to_string(a.size()) + " against " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (Describe(*a[i]) != Describe(*b[i]))
      return "run " + std::to_string(i) + ": " + Describe(*a[i]) + " against " + Describe(*b[i]);
  const auto& pa = line.Placeholders();
  const auto& pb = other.Placeholders();
  if (pa.size() != pb.size())
    return "placeholders " + std::to_string(pa.size()) + " against " + std::to_string(pb.size());
  // A placeholder run is the line's placeholder object itself.
  size_t next = 0;
  for (const TextSegmentPtr& run : a) {
    if (run->Type != TextSegment::TypePlaceholder) continue;
    if (next >= pa.size() || run.get() != pa.View()[next].get())
      return "placeholder run " + std::to_string(next) + " is not the line's placeholder";
    ++next;
  }
  if (next != pa.size()) return "placeholders not all in the runs";
  if ((line.Context() == nullptr) != (other.Context() == nullptr) ||
      (line.Context() && line.Context()->Name() != other.Context()->Name()))
    return "the open context differs";
  const qsizetype sa = line.LineSymbols() ? line.LineSymbols()->Count() : 0;
  const qsizetype sb = other.LineSymbols() ? other.LineSymbols()->Count() : 0;
  if (sa != sb) return "symbols " + std::to_string(sa) + " against " + std::to_string(sb);
  for (qsizetype i = 0; i < sa; ++i) {
    const DocumentSymbol& x = *line.LineSymbols()->Symbols()[static_cast<size_t>(i)];
    const DocumentSymbol& y = *other.LineSymbols()->Symbols()[static_cast<size_t>(i)];
    if (x.Name != y.Name || x.Offset != y.Offset || x.Type != y.Type) return "symbol " + std::to_string(i) + " differs";
  }
  return {};
}

// The first line of a fake editor under the definition above.
struct Walked : WalkedLine {
  explicit Walked(const QString& text) : WalkedLine(kDefinition, text) {}
};

QString Repeated(const QString& unit) {
  QString text;
  for (int i = 0; text.size() <= kLong; ++i) text += QString(unit).replace(u"#"_qs, QString::number(i));
  return text;
}

}  // namespace

TEST(LongLineParts, WalkedInPartsAsInOneWalkAndAfterAnEdit) {
  struct Case {
    const char* name;
    QString text;
    qint64 steps;  // per part
  };
  const Case cases[] = {
      // No context matches: the line is one run (and its line end).
      {"one run", QString(kLong, u'x'), 1},
      {"one step per part", Repeated(u"fn f# {{p#}} \"s #\" /* c */ "_qs), 1},
      {"two steps per part", Repeated(u"fn f# {{p#}} \"s #\" /* c */ "_qs), 2},
      {"parts end inside runs of one style", Repeated(u"\"a\"\"b\"/**/{{x}}{{y}}"_qs), 3},
      {"a context left open at the end", Repeated(u"fn g# \"s\" "_qs) + u"/* open"_qs, 7},
      {"big parts", Repeated(u"{{#}}  \t fn h# /* x */"_qs), 5000},
      // Surrogate pairs: the line takes one walk of its own.
      {"text outside the BMP", Repeated(u"\U0001F600 {{\U0001F600#}} \"#\" "_qs), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walked parts(c.text);
    parts.Highlight(c.steps);
    Walked once(c.text);
    once.Highlight(0);
    ASSERT_FALSE(parts.line->HighlightUnfinished());
    ASSERT_EQ(Differ(*parts.line, *once.line), "");
    ASSERT_TRUE(parts.line->HasWords());
    ASSERT_TRUE(parts.line->IsHighlighted());

    // Edits after: in the middle, at the start and at the end, each on the
    // line as the last one left it.
    // (Places in characters, which the buffer counts.)
    const qint64 length = parts.editor.buffer->Length();
    const DerizeVizo::Testing::LineEdit edits[] = {
        {length / 2, 3, u"\"{{q}}"_qs}, {0, 0, u"/*"_qs}, {length - 1, 1, u"fn z"_qs}};
    for (const auto& edit : edits) {
      parts.Edit(edit);
      parts.Highlight(c.steps);
      const QString now = parts.editor.buffer->GetText(0, parts.editor.buffer->Length());
      Walked fresh(now);
      fresh.Highlight(0);
      ASSERT_EQ(Differ(*parts.line, *fresh.line), "") << "after the edit at " << edit.at;
    }
  }
}

// A line walked in parts has its symbols looked for beside the walk. They
// must be those of the text and rules the line has when the walk ends, as
// one walk finds them: with the rules changed or the line edited midway too.
TEST(LongLineParts, SymbolsAreThoseOfTheTextAndRulesAtTheWalksEnd) {
  const QString text = Repeated(u"fn f# /* fn no# */ \"fn s#\" {{p#}} "_qs);
  const auto moreRules = [](Walked& w) {
    auto rule = std::make_shared<SymbolsDefinition>();
    rule->EntryRegex = u"\\{\\{p\\d+"_qs;
    rule->LTrim = u"{{"_qs;
    rule->Type = u"label"_qs;
    w.definition->AddSymbol(rule);
  };
  struct Case {
    const char* name;
    // Done to the line after its first parts; the walk then goes on.
    std::function<void(Walked&)> midway;
    // What the line is compared with: the text (and rules) it ends with.
    std::function<void(Walked&)> expected;
  };
  const Case cases[] = {
      {"nothing midway", [](Walked&) {}, [](Walked&) {}},
      {"rules added midway", moreRules, moreRules},
      {"an edit midway", [](Walked& w) { w.Edit(10, 0, u"fn inserted "_qs); }, [](Walked&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walked parts(text);
    WalkBudget budget;
    budget.steps = 500;
    for (int i = 0; i < 3; ++i)
      parts.line->Highlight(parts.definition.get(), *parts.editor.buffer, nullptr, kTextColor, true, &budget);
    ASSERT_TRUE(parts.line->HighlightUnfinished());
    c.midway(parts);
    parts.Highlight(500);
    ASSERT_FALSE(parts.line->HighlightUnfinished());
    Walked once(parts.editor.buffer->GetText(0, parts.editor.buffer->Length()));
    c.expected(once);
    once.Highlight(0);
    ASSERT_TRUE(once.line->LineSymbols());
    EXPECT_GT(once.line->LineSymbols()->Count(), 1000);
    EXPECT_EQ(Differ(*parts.line, *once.line), "");
  }
  // A walk given up (the line edited and walked again from its start) leaves
  // its scan behind; the line's symbols are those of its new text.
  Walked parts(text);
  WalkBudget budget;
  budget.steps = 100;
  parts.line->Highlight(parts.definition.get(), *parts.editor.buffer, nullptr, kTextColor, true, &budget);
  parts.Edit(0, 2, u"fn first"_qs);
  parts.Highlight(0);
  Walked once(parts.editor.buffer->GetText(0, parts.editor.buffer->Length()));
  once.Highlight(0);
  EXPECT_EQ(Differ(*parts.line, *once.line), "");
}
