// A long line is tokenized one unit per character, a character beyond the
// Basic Multilingual Plane read as a stand-in, so that a line of emoji is
// walked in parts and edited around the edit like a line of ASCII. What it
// shows must not change for that: every run's range, kind and style, the
// placeholders and the symbols (named by the line's own characters) must be
// those a walk of the line's own text makes, whatever the characters: ASCII,
// emoji, CJK, combining marks, NUL and other control characters.

#include "editor/model/HighlightDefinition.h"
#include "editor/model/StandInText.h"
#include "editor/model/TextLine.h"
#include "editor/model/TokenStyle.h"
#include "tests/editor/model/WalkedLine.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <initializer_list>

#include <sstream>

using namespace DerizeVizo;
using DerizeVizo::Testing::LineEdit;
using DerizeVizo::Testing::WalkedLine;

namespace {

// Longer than the lines the highlighter walks in parts, in characters too.
constexpr qsizetype kLong = 90000;

// Contexts that read what follows them up to an ASCII stop (strings), a
// class of "anything else", words at boundaries and a placeholder; symbols
// whose names hold whatever stands between blanks.
const QString kMixed = QStringLiteral(
    "name = \"Mixed\"\nengineVersion = \"2.0.0\"\n"
    "[contexts.comment]\nstart = '/\\*'\nend = '\\*/'\nfallback = 'comment'\n"
    "[contexts.string]\nregex = '\"[^\"]*\"'\nfallback = 'string'\n"
    "[contexts.word]\nregex = '\\b[A-Za-z]\\w*\\b'\nfallback = 'keyword'\n"
    "[contexts.other]\nregex = '[^\\x00-\\x7F]+'\nfallback = 'number'\n"
    "[contexts.dot]\nregex = '#.'\nfallback = 'type'\n"
    "[placeholders.curly]\nregex = '{{(.+?)}}'\nfallback = 'placeholder'\n"
    "[symbols.fn]\nregex = 'fn \\S+'\n");

QString JsonDefinition() {
  QFile file(QStringLiteral(MOSSGLINT_RESOURCES "/definitions/json.toml"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

std::string Describe(const TextSegment& run) {
  std::ostringstream os;
  os << run.Offset() << '+' << run.Length() << " t" << int(run.Type) << " #" << std::hex << run.TextColor << '/'
     << run.BackgroundColor << std::dec << (run.Bold ? " b" : "") << (run.Italic ? " i" : "")
     << (run.HasBackgroundColor ? " bg" : "") << (run.UsesDefaultColor ? " default" : "");
  if (run.Type == TextSegment::TypePlaceholder) {
    const auto& p = static_cast<const TextPlaceholder&>(run);
    os << " label " << p.TextRange.Offset() << '+' << p.TextRange.Length();
  }
  return os.str();
}

using Line = WalkedLine;

// The first difference between the line's runs and symbols and what a walk
// of its own text (surrogate pairs and all) makes, or empty.
std::string DifferFromOwnText(Line& l) {
  std::vector<TextSegmentPtr> expected;
  std::vector<TextPlaceholderPtr> placeholders;
  l.definition->Highlight(l.Text() + u'\r', expected, placeholders, nullptr);
  if (!expected.empty()) expected.pop_back();  // the extra line end
  const std::vector<TextSegmentPtr> runs = l.line->Words();
  if (runs.size() != expected.size())
    return "runs " + std::to_string(runs.size()) + " against " + std::to_string(expected.size());
  for (size_t i = 0; i < runs.size(); ++i)
    if (Describe(*runs[i]) != Describe(*expected[i]))
      return "run " + std::to_string(i) + ": " + Describe(*runs[i]) + " against " + Describe(*expected[i]);
  if (l.line->Placeholders().size() != placeholders.size()) return "placeholders differ";
  const SymbolDictionaryPtr want = l.definition->ScanSymbols(l.Text());
  const SymbolDictionaryPtr got = l.line->LineSymbols();
  const qsizetype n = want ? want->Count() : 0;
  if ((got ? got->Count() : 0) != n) return "symbol counts differ";
  for (qsizetype i = 0; i < n; ++i) {
    const DocumentSymbol& x = *got->Symbols()[static_cast<size_t>(i)];
    const DocumentSymbol& y = *want->Symbols()[static_cast<size_t>(i)];
    if (x.Name != y.Name || x.Offset != y.Offset)
      return "symbol " + std::to_string(i) + ": " + x.Name.toStdString() + " against " + y.Name.toStdString();
  }
  return {};
}

// Makes each edit in turn, the line walked again (in parts of `steps`, or
// in one call) after each, and compares what it shows with a walk of its own
// text; `after` checks more after each edit. Stops at the first difference.
void EditAndCompare(Line& l, qint64 steps, std::initializer_list<LineEdit> edits, const std::function<void()>& after) {
  for (const LineEdit& edit : edits) {
    l.Edit(edit);
    l.Highlight(steps);
    EXPECT_FALSE(l.line->HighlightUnfinished());
    const std::string differs = DifferFromOwnText(l);
    EXPECT_EQ(differs, "") << "after the edit at " << edit.at;
    if (!differs.empty()) return;
    after();
  }
}

QString Repeated(const QString& unit) {
  QString text;
  for (int i = 0; text.size() <= kLong; ++i) text += QString(unit).replace(u"#"_qs, QString::number(i));
  return text;
}

}  // namespace

TEST(LongLineCharacters, RunsAndSymbolsAreThoseOfTheLinesOwnText) {
  const QString json = JsonDefinition();
  ASSERT_FALSE(json.isEmpty());
  struct Case {
    const char* name;
    const QString& definition;
    QString text;
  };
  const Case cases[] = {
      {"ASCII", kMixed, Repeated(u"fn f# {{p#}} \"s #\" /* c */ #x word# "_qs)},
      {"emoji", kMixed,
       Repeated(u"fn \U0001F600# {{\U0001F389#}} \"\U0001F680 #\" #\U0001F525 \U0001F44D\U0001F3FD "_qs)},
      {"CJK", kMixed, Repeated(u"fn \u4eca\u5929# \"\u65e5\u672c\u8a9e\" #\u3002 \u4e2d\U00020000\u6587 "_qs)},
      {"combining marks", kMixed, Repeated(u"fn cafe\u0301# \"n\u0303o\" #\u0301 \u05e9\u05dc\u05d5\u05dd "_qs)},
      {"NUL and control characters", kMixed, Repeated(u"fn a\u0000# \"\u0001\u0002\" #\u0000 \u001b[0m\u0007 "_qs)},
      {"JSON with an emoji per record", json,
       u"["_qs + Repeated(u"{\"id\":#,\"name\":\"user # \U0001F600\",\"tags\":[\"\U0001F389\",true,null]},"_qs) +
           u"{}]"_qs},
      // One string of the whole line, its runs (one a blank) made over many parts.
      {"JSON string of words and emoji", json,
       u"{\"text\": \""_qs + Repeated(u"word\t# \U0001F600  caf\u00e9\\n\\\" "_qs) + u"\"}"_qs},
      {"JSON of CJK and marks", json,
       u"["_qs + Repeated(u"{\"\u540d\u524d\":\"\u65e5\u672c # cafe\u0301\",\"n\":-#.5e3},"_qs) + u"{}]"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const qint64 steps : {qint64(0), qint64(7)}) {
      SCOPED_TRACE(steps == 0 ? "in one call" : "in parts");
      Line l(c.definition, c.text);
      l.Highlight(steps);
      ASSERT_FALSE(l.line->HighlightUnfinished());
      if (steps > 0) {
        EXPECT_TRUE(l.parts > 1);
      }
      ASSERT_EQ(DifferFromOwnText(l), "");
      // The line keeps the steps it was walked in, for the next edit.
      EXPECT_EQ(l.line->TokenizedText().size(), l.line->Length());

      // Edits after, each re-tokenized around itself: an emoji put in, one
      // taken out, and ASCII in place of a CJK character.
      const qint64 length = l.editor.buffer->Length();
      EditAndCompare(l, steps,
                     {{length / 2, 1, u"\"\U0001F600{{\U0001F600}}"_qs},
                      {3, 0, u"\U0001F4A1"_qs},
                      {3, 1, u"x"_qs},
                      {length - 4, 2, u"\u4e2d"_qs}},
                     [&] { EXPECT_EQ(l.line->TokenizedText().size(), l.line->Length()); });
    }
  }
}

// A definition whose patterns could tell an emoji from the stand-in reads
// the line's own text, surrogate pairs and all: it is still walked in parts
// (its positions mapped to characters from part to part) and its runs are
// still right, also after edits that add and take out emoji. A line with a
// lone surrogate code cannot be read as its characters so: it is walked in
// one go, and right too.
TEST(LongLineCharacters, PatternsThatTellCharactersApartReadTheOwnText) {
  const QString properties = QStringLiteral(
      "name = \"Props\"\nengineVersion = \"2.0.0\"\n"
      "[contexts.symbol]\nregex = '\\p{So}+'\nfallback = 'number'\n"
      "[contexts.string]\nregex = '\"[^\"]*\"'\nfallback = 'string'\n"
      "[contexts.word]\nregex = '\\w+'\nfallback = 'keyword'\n"
      "[placeholders.curly]\nregex = '{{(.+?)}}'\nfallback = 'placeholder'\n"
      "[symbols.fn]\nregex = 'fn \\S+'\n");
  const struct {
    const char* name;
    QString text;
    bool inParts;
  } cases[] = {
      {"emoji and a letter beyond the BMP",
       Repeated(u"word \U0001F600\U0001F389 \U0001D400 # fn \U0001F680# {{\U0001F525#}} \"\U0001F44D #\" "_qs), true},
      {"one pair at the end", Repeated(u"word # fn f# "_qs) + u"\U0001F600"_qs, true},
      {"a lone surrogate code", Repeated(u"word \U0001F600 # "_qs) + QChar(0xD800) + u"x \U0001F389"_qs, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Line l(properties, c.text);
    EXPECT_FALSE(l.definition->ReadsAstralAlike());
    l.Highlight(7);
    ASSERT_FALSE(l.line->HighlightUnfinished());
    EXPECT_EQ(l.parts > 1, c.inParts);
    ASSERT_EQ(DifferFromOwnText(l), "");
    const qint64 length = l.editor.buffer->Length();
    EditAndCompare(
        l, 7, {{length / 2, 1, u"\"\U0001F600{{\U0001F600}}"_qs}, {3, 0, u"\U0001F4A1"_qs}, {length - 4, 2, u"x"_qs}},
        [&] { EXPECT_EQ(l.parts > 1, c.inParts); });
  }
}

TEST(LongLineCharacters, WhichPatternsReadCharactersBeyondTheBmpAlike) {
  const struct {
    const char16_t* pattern;
    bool alike;
  } cases[] = {
      {u"\"(?:[^\"\\\\\\r\\n]|\\\\.)*\"", true},
      {u"-?\\b\\d+(?:\\.\\d+)?\\b", true},
      {u"[^\\x00-\\x7F]+|\\S\\W.\\N\\h\\R", true},
      {u"\\\\p", true},  // an escaped backslash, then a letter
      {u"\\p{So}", false},
      {u"\\P{L}", false},
      {u"\\X", false},
      {u"\\C", false},
      {u"[\\x{1F600}-\\x{1F64F}]", false},
      {u"\\o{200000}", false},
      {u"\\N{U+1F600}", false},
      {u"(*UCP)\\w", false},
      {u"caf\u00e9", false},
      {u"\U0001F600", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.pattern).toStdString());
    EXPECT_EQ(StandInText::ReadsAstralAlike(QString::fromUtf16(c.pattern)), c.alike);
  }
}
