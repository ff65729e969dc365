/*
 * Exercises a line record by itself: splitting its text into words, the packed offset, length and
 * flags with their limits, placeholder lookup, sharing of attributes, and the lifetime of what a
 * record holds. The cases build lines straight from offset, length, delimiter length, tab width,
 * indent and the line continued from, and need a GapBuffer just where words are parsed. Parsed
 * words are copied into plain Word values, so that a whole line compares in one step. Several
 * tests depend on the order of their calls, since a setter's effect on state set earlier is the
 * thing checked.
 */
#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/HighlightContext.h"
#include "editor/model/HighlightDefinition.h"
#include "editor/model/TextLine.h"

#include <gtest/gtest.h>

using namespace DerizeVizo;

namespace {

// The part of a parsed word that the table below compares. Offsets count from the start of the
// line, not of the document.
struct Word {
  qint64 offset, length;
  int type;
  bool operator==(const Word& o) const { return offset == o.offset && length == o.length && type == o.type; }
};

// Found by gtest through the namespace of Word; without it a failed comparison would print raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Word& w) {
  return os << "(" << w.offset << "," << w.length << ",t" << w.type << ")";
}

std::vector<Word> WordsOf(const TextLine& line) {
  std::vector<Word> out;
  for (const auto& w : line.Words()) out.push_back({w->Offset(), w->Length(), w->Type});
  return out;
}

constexpr int T = TextSegment::TypeText, S = TextSegment::TypeSpace, Tab = TextSegment::TypeTab,
              E = TextSegment::TypeLineEnd;

}  // namespace

// Spaces and tabs are a word each even when they touch, while \r\n is one line end of length 2.
// Offsets count code points, not UTF-16 units: U+1F600 takes two units, yet its word has length 1
// and the space after it sits at offset 1.
TEST(TextLine, ParseLineSplitsIntoPlainWords) {
  struct Case {
    const char16_t* text;
    std::vector<Word> words;
  } cases[] = {
      {u"a  b\tc\r", {{0, 1, T}, {1, 1, S}, {2, 1, S}, {3, 1, T}, {4, 1, Tab}, {5, 1, T}, {6, 1, E}}},
      {u"", {}},
      {u"\t\t", {{0, 1, Tab}, {1, 1, Tab}}},
      {u"\r\n", {{0, 2, E}}},
      {u"word", {{0, 4, T}}},
      {u"\U0001F600 x\n", {{0, 1, T}, {1, 1, S}, {2, 1, T}, {3, 1, E}}},
  };
  for (const auto& c : cases) {
    GapBuffer buffer;
    // The two leading letters put the line at document offset 2, so a word offset taken from the
    // document would show as 2 too many. The line's length comes from the buffer, as text.size()
    // would be one too high for the row with the emoji.
    const QString text = u"zz"_qs + QString::fromUtf16(c.text);
    buffer.SetText(text);
    TextLine line(2, buffer.Length() - 2, 0, 4, 0, -1);
    line.ParseLine(buffer, 0x00123456);
    EXPECT_EQ(WordsOf(line), c.words) << QString::fromUtf16(c.text).toStdString();
    for (const auto& w : line.Words()) {
      // The colour handed to ParseLine lands on each word, marked as the default one.
      EXPECT_EQ(w->TextColor, 0x00123456u);
      EXPECT_TRUE(w->UsesDefaultColor);
    }
  }
}

TEST(TextLine, NewLineState) {
  TextLine line(5, 3, 1, 4, 2, 7);
  EXPECT_FALSE(line.IsDirty);
  EXPECT_TRUE(line.Visible);
  EXPECT_FALSE(line.Folded);
  EXPECT_EQ(line.Indent(), 2);
  EXPECT_EQ(line.IsContinuedFromLine(), 7);
  EXPECT_EQ(line.TabText(), u"    ");
  EXPECT_EQ(line.Width(), 0.0);
  // Reading this state clears it: a new line reports a change once, and the second call must
  // already say no.
  EXPECT_TRUE(line.ChangedIndentStateAndReset());
  EXPECT_FALSE(line.ChangedIndentStateAndReset());
  // An indent below 0 is refused by the constructor as it is by SetIndent.
  EXPECT_THROW(TextLine(0, 0, 0, 4, -1, -1), UnsupportedOperationException);
}

// Setting the length a line already has leaves it clean; a different length marks it dirty.
TEST(TextLine, LengthChangeMarksDirty) {
  TextLine line(0, 3, 1, 4, 0, -1);
  line.SetLength(3);
  EXPECT_FALSE(line.IsDirty);
  line.SetLength(4);
  EXPECT_TRUE(line.IsDirty);
}

// Offset, length, tab width and flags share the record's words: each keeps its value whatever the others hold, up to
// the largest each can hold; past that a line is refused, never cut.
TEST(TextLine, PackedStateKeepsEachValue) {
  // 2^35 - 1 = 34359738367, the largest offset a line accepts.
  const qint64 farOffset = (qint64(1) << 35) - 1;
  TextLine line(farOffset, INT32_MAX, 2, 0xFFFF, 0, -1);
  line.Folded = true;
  line.InSymbolList = true;
  EXPECT_EQ(line.Offset(), farOffset);
  EXPECT_EQ(line.Length(), INT32_MAX);
  // The end may lie beyond the largest offset a line can store, so the sum has to be made in 64
  // bits.
  EXPECT_EQ(line.EndOffset(), farOffset + INT32_MAX);
  EXPECT_EQ(line.DelimiterLength, 2);
  EXPECT_EQ(line.TabText().size(), 0xFFFF);
  line.SetOffset(0);
  line.SetLength(1);
  // IsDirty comes from the change of length just above, Visible from construction; the other two
  // were set by hand and must outlive both setters.
  EXPECT_TRUE(line.Folded && line.InSymbolList && line.IsDirty && line.Visible);
  EXPECT_FALSE(line.NeedsIndentation || line.Italic);
  EXPECT_EQ(line.DelimiterLength, 2);
  EXPECT_EQ(line.TabText().size(), 0xFFFF);
  line.SetOffset(-farOffset);
  EXPECT_EQ(line.Offset(), -farOffset);
  line.SetTabWidth(3);
  line.Folded = false;
  EXPECT_EQ(line.Offset(), -farOffset);
  EXPECT_EQ(line.Length(), 1);
  // The values tried are 2^35 and -2^35 - 1, each one step outside a signed 36-bit range.
  for (const qint64 offset : {farOffset + 1, -farOffset - 2})
    EXPECT_THROW(line.SetOffset(offset), UnsupportedOperationException);
  EXPECT_THROW(line.SetLength(qint64(INT32_MAX) + 1), UnsupportedOperationException);
  // Cut to 32 bits, 2^32 would become 0 and pass for an empty line, hence the exception.
  EXPECT_THROW(TextLine(0, qint64(1) << 32, 0, 4, 0, -1), UnsupportedOperationException);
  EXPECT_THROW(TextLine(farOffset + 1, 0, 0, 4, 0, -1), UnsupportedOperationException);
  // A refused setter leaves the earlier value in place.
  EXPECT_EQ(line.Offset(), -farOffset);
  EXPECT_EQ(line.Length(), 1);
}

TEST(TextLine, IndentAndTabWidth) {
  GapBuffer buffer;
  buffer.SetText(u"a\tb"_qs);
  TextLine line(0, 3, 0, 4, 0, -1);
  // Set first to show that a refused indent leaves the flag alone and an accepted one clears it,
  // even where the indent stays 0.
  line.NeedsIndentation = true;
  try {
    line.SetIndent(-1);
    FAIL();
  } catch (const UnsupportedOperationException& e) {
    EXPECT_EQ(e.Message(), u"Cannot set a line's indent to < 0.");
  }
  EXPECT_TRUE(line.NeedsIndentation);
  line.SetIndent(0);
  EXPECT_FALSE(line.NeedsIndentation);
  EXPECT_EQ(line.VisualIndent(true), 0);

  line.ParseLine(buffer, 0);
  // A width of 5 makes the reset visible: a new tab width puts every word back to -1, the two text
  // words as well as the tab.
  for (const auto& w : line.Words()) w->Width = 5;
  line.SetTabWidth(0);
  EXPECT_EQ(line.TabText(), QString());
  for (const auto& w : line.Words()) EXPECT_EQ(w->Width, -1.0);
}

// Placeholder offsets are relative to the line, lookups take document offsets. The first covers 4
// to 12 in a line at 100, so 104 to 112 in the document. PlaceholderForOffset leaves out the start
// itself and the end: 105 to 112 match, 104 and 113 don't. NextPlaceholderFromOffset wants a start
// strictly after the offset, so 104 already gives the second one, at 120, and 120 gives none.
TEST(TextLine, PlaceholderLookups) {
  TextLine line(100, 40, 0, 4, 0, -1);
  auto first = MakeRun<TextPlaceholder>(4, 9, 6, 5, 0, 0, false, false, false, false);
  auto second = MakeRun<TextPlaceholder>(20, 5, 21, 3, 0, 0, false, false, false, false);
  EXPECT_EQ(line.NextPlaceholderFromOffset(103), nullptr);
  line.EditPlaceholders() = {first, second};
  EXPECT_EQ(line.PlaceholderForOffset(104), nullptr);
  EXPECT_EQ(line.PlaceholderForOffset(113), nullptr);
  for (qint64 o = 105; o <= 112; ++o) EXPECT_EQ(line.PlaceholderForOffset(o), first) << o;
  EXPECT_EQ(line.NextPlaceholderFromOffset(103), first);
  for (qint64 o = 104; o <= 119; ++o) EXPECT_EQ(line.NextPlaceholderFromOffset(o), second) << o;
  EXPECT_EQ(line.NextPlaceholderFromOffset(120), nullptr);
}

TEST(TextLine, AdoptLineSharesAttributesAndKeepsOwnState) {
  GapBuffer buffer;
  buffer.SetText(u"abc\nxyz"_qs);
  TextLine old(0, 4, 1, 4, 3, 9);
  TextLine fresh(0, 4, 1, 4, 1, -1);
  fresh.Folded = true;
  fresh.IsDirty = true;
  fresh.ParseLine(buffer, 0);
  // Adopting drops the parsed words and takes over the attributes and the continued line, 9.
  // Indent, folding and the dirty flag stay those of the adopting line.
  fresh.AdoptLine(old);
  EXPECT_TRUE(fresh.Words().empty());
  EXPECT_EQ(fresh.Indent(), 1);
  EXPECT_TRUE(fresh.Folded);
  EXPECT_TRUE(fresh.IsDirty);
  EXPECT_EQ(fresh.IsContinuedFromLine(), 9);
  QImage icon(2, 2, QImage::Format_ARGB32);
  icon.fill(Qt::red);
  // The attribute record is shared, not copied: an icon set through one line is read through the
  // other.
  fresh.SetIcon(icon);
  EXPECT_EQ(old.Icon(), icon);
  EXPECT_EQ(fresh.GetAttributes(), old.GetAttributes());

  // Without an attribute record, reading the icon throws instead of giving an empty image.
  fresh.SetAttributes(nullptr);
  EXPECT_THROW(fresh.Icon(), NilObjectException);
}

TEST(TextLine, RecordLivesAsLongAsItsLastReference) {
  // What a record holds goes with the record: a leaked or twice-freed record
  // shows in the holders' counts of what it held.
  auto definition = HighlightDefinition::Create(nullptr);
  const HighlightContextPtr context = HighlightContext::Create(nullptr, true, false, definition);
  auto symbols = std::make_shared<SymbolDictionary>();
  symbols->Insert(std::make_shared<DocumentSymbol>(QStringLiteral("f"), 0, QStringLiteral("function")));
  TextLinePtr line = MakeTextLine(3, 5, 1, 4, 0, -1);
  line->SetContext(context);
  line->SetLineSymbols(symbols);
  // One reference is the local variable's, the other the record's.
  EXPECT_EQ(context.use_count(), 2);
  TextLinePtr copy = line;
  // Copying adds a reference to the same record, moving hands it over and leaves the source empty.
  // Dropping the copy therefore keeps the record and its context alive, and clearing the last
  // reference frees both held objects.
  TextLinePtr moved = std::move(line);
  EXPECT_FALSE(line);
  EXPECT_EQ(copy, moved);
  copy.reset();
  EXPECT_EQ(context.use_count(), 2);
  EXPECT_EQ(moved->Offset(), 3);
  moved = nullptr;
  EXPECT_EQ(context.use_count(), 1);
  EXPECT_EQ(symbols.use_count(), 1);
}

TEST(TextLine, RarelyUsedStateReadsAsItsDefaultUntilSet) {
  auto definition = HighlightDefinition::Create(nullptr);
  const HighlightContextPtr context = HighlightContext::Create(nullptr, true, false, definition);
  TextLine line(0, 4, 1, 4, 0, -1);
  EXPECT_EQ(line.Context(), nullptr);
  EXPECT_EQ(line.LineSymbols(), nullptr);
  EXPECT_EQ(line.IsContinuedFromLine(), -1);
  EXPECT_EQ(line.Width(), 0.0);

  line.SetContext(context);
  line.SetContinuedFromLine(2);
  line.SetWidth(12.5);
  EXPECT_EQ(line.Context(), context);
  EXPECT_EQ(line.IsContinuedFromLine(), 2);
  EXPECT_EQ(line.Width(), 12.5);
  line.SetContext(nullptr);
  EXPECT_EQ(line.Context(), nullptr);
  // A dictionary without symbols is no symbols.
  line.SetLineSymbols(std::make_shared<SymbolDictionary>());
  EXPECT_EQ(line.LineSymbols(), nullptr);

  // The flags share bytes: setting one leaves the others.
  line.Folded = true;
  line.NeedsIndentation = true;
  EXPECT_EQ(line.DelimiterLength, 1);
  EXPECT_TRUE(line.Visible);
  EXPECT_FALSE(line.IsDirty);
  line.SetLength(6);
  EXPECT_TRUE(line.IsDirty);
  EXPECT_TRUE(line.Folded);
  EXPECT_EQ(TextLine(0, 2, 2, 4, 0, -1).DelimiterLength, 2);
}

TEST(TextLine, SymbolsContextAndBlockStateAreKeptApart) {
  // Symbols and the closing context live in a small part of their own, block
  // and indentation state in a larger one made later: making, setting or
  // emptying one must leave the other as it was.
  auto definition = HighlightDefinition::Create(nullptr);
  const HighlightContextPtr context = HighlightContext::Create(nullptr, true, false, definition);
  auto symbols = std::make_shared<SymbolDictionary>();
  symbols->Insert(std::make_shared<DocumentSymbol>(QStringLiteral("f"), 0, QStringLiteral("function")));

  TextLine line(0, 4, 1, 4, 0, -1);
  line.SetLineSymbols(symbols);
  EXPECT_EQ(line.LineSymbols(), symbols);
  // These reads come while the line has symbols but no block state, so each has to answer with its
  // default.
  EXPECT_EQ(line.Indent(), 0);
  EXPECT_EQ(line.BlockIndentation(), 0);
  EXPECT_FALSE(line.IsBlockStart());
  EXPECT_EQ(line.IsContinuedFromLine(), -1);
  EXPECT_EQ(line.Width(), 0.0);
  EXPECT_EQ(line.BlockStartRule(), nullptr);
  EXPECT_FALSE(line.HasPlaceholders());

  line.SetIndent(3);
  line.SetContext(context);
  line.SetWidth(7);
  EXPECT_EQ(line.LineSymbols(), symbols);
  EXPECT_EQ(line.Indent(), 3);
  EXPECT_EQ(line.Context(), context);

  // Emptying the small part must not take the indent and width with it.
  line.SetContext(nullptr);
  line.SetLineSymbols(nullptr);
  EXPECT_EQ(line.Indent(), 3);
  EXPECT_EQ(line.Width(), 7.0);
  EXPECT_EQ(line.Context(), nullptr);
  EXPECT_EQ(line.LineSymbols(), nullptr);

  // A line that only ever had a context keeps no other state.
  TextLine other(0, 4, 1, 4, 0, -1);
  other.SetContext(context);
  other.InvalidateWords();
  EXPECT_EQ(other.Context(), context);
  EXPECT_EQ(other.Indent(), 0);
  // (The attribute record is made on first read, with the larger part.)
  EXPECT_NE(other.GetAttributes(), nullptr);
  EXPECT_EQ(other.Context(), context);
  // The local variable and `other` hold the context; the first line let go of it when its context
  // was set to null.
  EXPECT_EQ(context.use_count(), 2);
}
