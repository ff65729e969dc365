#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/PreparedText.h"
#include "editor/model/Utf32.h"
#include "base/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

using namespace DerizeVizo;

namespace {

// Exposes the gap for the tests that pin its sizing rule.
class InspectableBuffer : public GapBuffer {
 public:
  qint64 Start() const { return GapStart; }
  qint64 End() const { return GapEnd(); }
  qint64 StorageSize() const { return Buffer->Size(); }
};

}  // namespace

TEST(GapBuffer, NewBufferIsEmptyAndForgiving) {
  GapBuffer b;
  EXPECT_EQ(b.Length(), 0);
  EXPECT_EQ(b.GapLength(), 0);
  EXPECT_EQ(b.GetText(0, 10), QString());
  EXPECT_EQ(b.GetText(-3, 1), QString());
  EXPECT_FALSE(b.Remove(0, 1));
  EXPECT_EQ(b.GetCharAt(0), QString());
}

TEST(GapBuffer, SetTextLeavesAnEmptyGapInTheMiddle) {
  InspectableBuffer b;
  b.SetText(u"hello");
  EXPECT_EQ(b.Length(), 5);
  EXPECT_EQ(b.Start(), 2);
  EXPECT_EQ(b.End(), 2);
  EXPECT_EQ(b.GetText(0, 5), u"hello");
  b.SetText(u"");
  EXPECT_EQ(b.StorageSize(), 0);
  EXPECT_EQ(b.Start(), 0);
  EXPECT_EQ(b.End(), 0);
}

TEST(GapBuffer, FirstEditGrowsTheGapTo256) {
  InspectableBuffer b;
  b.SetText(u"hello");
  b.Insert(5, u"!");
  EXPECT_EQ(b.GetText(0, 6), u"hello!");
  EXPECT_EQ(b.GapLength(), 255);
  EXPECT_EQ(b.Start(), 6);
}

TEST(GapBuffer, GapSizingRule) {
  InspectableBuffer b;
  b.SetText(u"x");
  b.Insert(1, QString(225, QLatin1Char('a')));  // gap 256 -> 31
  EXPECT_EQ(b.GapLength(), 31);
  b.Insert(b.Length(), u"b");  // below 32: grows to 256, then one cell used
  EXPECT_EQ(b.GapLength(), 255);
  b.Remove(0, 45);  // gap 300
  EXPECT_EQ(b.GapLength(), 300);
  b.Insert(0, u"c");  // above 256: shrinks to 32, then one cell used
  EXPECT_EQ(b.GapLength(), 31);
  b.Insert(0, QString(1000, QLatin1Char('d')));  // larger than the gap: gap of exactly n, filled
  EXPECT_EQ(b.GapLength(), 0);
}

TEST(GapBuffer, OutOfBoundsMessageAndNothingChanged) {
  GapBuffer b;
  b.SetText(u"abc");
  try {
    b.Replace(4, 0, u"x");
    FAIL() << "no exception";
  } catch (const OutOfBoundsException& e) {
    EXPECT_EQ(e.Message(), u"Tried to access the buffer at invalid index.\nLogic length = 3, index = 4");
  }
  EXPECT_EQ(b.GetText(0, 3), u"abc");
  EXPECT_NO_THROW(b.Insert(3, u"d"));  // the end itself passes
  EXPECT_THROW(b.GetText(-1, 2), OutOfBoundsException);
}

TEST(GapBuffer, NegativeLengthsAndIndicesAreRefused) {
  GapBuffer b;
  b.SetText(u"abcdef");
  EXPECT_THROW(b.Replace(4, -2, u"x"), OutOfBoundsException);
  EXPECT_THROW(b.Remove(4, -1), OutOfBoundsException);
  EXPECT_THROW(b.GetCharAt(-1), OutOfBoundsException);
  EXPECT_EQ(b.GetText(0, 6), u"abcdef");
  EXPECT_FALSE(b.Remove(-1, 1));
  EXPECT_FALSE(b.Remove(7, 1));
}

TEST(GapBuffer, RangesPastTheEndAreClamped) {
  GapBuffer b;
  b.SetText(u"abcde");
  b.Replace(2, 100, u"");
  EXPECT_EQ(b.GetText(0, 10), u"ab");
  EXPECT_EQ(b.GetCharAt(2), QString());
  EXPECT_EQ(b.GetCharAt(99), QString());
  b.SetText(u"abcde");
  EXPECT_EQ(b.GetText(3, 10), u"de");    // starts after the gap
  EXPECT_EQ(b.GetText(1, 10), u"bcde");  // spans the gap
}

TEST(GapBuffer, CharactersOutsideTheBmpCountOnce) {
  GapBuffer b;
  b.SetText(u"a\U0001F600\u00E9b");
  EXPECT_EQ(b.Length(), 4);
  EXPECT_EQ(b.GetCharAt(1), u"\U0001F600");
  EXPECT_EQ(b.GetText(1, 2), u"\U0001F600\u00E9");
  b.Insert(2, u"\U0001F680");
  EXPECT_EQ(b.GetText(0, 5), u"a\U0001F600\U0001F680\u00E9b");
  // A lone surrogate survives as its own character.
  const QString lone = QString(QChar(0xD800)) + QLatin1Char('z');
  b.SetText(lone);
  EXPECT_EQ(b.Length(), 2);
  EXPECT_EQ(b.GetText(0, 2), lone);
}

TEST(GapBuffer, CrLfIsTwoCharacters) {
  GapBuffer b;
  b.SetText(u"a\r\nb");
  EXPECT_EQ(b.Length(), 4);
  EXPECT_EQ(b.GetCharAt(1), u"\r");
}

TEST(GapBuffer, ReadsAroundTheGapMatchReadsElsewhere) {
  // The gap sits at 5 after this insertion; ranges ending at, starting at and
  // spanning it must read the same as a plain string.
  GapBuffer b;
  b.SetText(u"0123456789");
  b.Insert(5, u"X");
  const QString expected = u"01234X56789"_qs;
  for (qint64 from = 0; from <= 11; ++from)
    for (qint64 len = 1; len <= 11 - from; ++len)
      ASSERT_EQ(b.GetText(from, len), expected.mid(from, len)) << from << "," << len;
}

TEST(GapBuffer, RandomEditsAgainstAPlainString) {
  // Over a store that stays narrow, one that starts narrow and widens at a
  // rare wide insertion, and one wide from the start.
  struct Run {
    const char* name;
    std::u32string seed;
    std::u32string alphabet;
    int wideEvery;  // a wide character joins the alphabet every this many steps (0: never)
  };
  const Run runs[] = {
      {"narrow", U"seed text\r\nwith lines", U"ab\r\n \u00E9\u00FF", 0},
      {"widening", U"seed text\r\nwith lines", U"ab\r\n \u00E9\u00FF", 1500},
      {"wide", U"seed \U0001F600\r\nwith lines", U"ab\r\n \U0001F600\u00E9", 0},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    std::mt19937 rng(7);
    GapBuffer b;
    std::u32string model = run.seed;
    b.SetText(std::u32string_view(model));
    for (int step = 0; step < 3000; ++step) {
      const qint64 len = static_cast<qint64>(model.size());
      const qint64 offset = std::uniform_int_distribution<qint64>(0, len)(rng);
      const qint64 removed = std::uniform_int_distribution<qint64>(0, std::min<qint64>(len - offset, 40))(rng);
      std::u32string insert;
      const int n = std::uniform_int_distribution<int>(0, step % 50 == 0 ? 600 : 6)(rng);
      const int last = static_cast<int>(run.alphabet.size()) - 1;
      for (int i = 0; i < n; ++i) insert.push_back(run.alphabet[std::uniform_int_distribution<int>(0, last)(rng)]);
      if (run.wideEvery && step % run.wideEvery == run.wideEvery - 1) insert.push_back(U'\u0416');
      b.Replace(offset, removed, std::u32string_view(insert));
      model.replace(static_cast<size_t>(offset), static_cast<size_t>(removed), insert);
      ASSERT_EQ(b.Length(), static_cast<qint64>(model.size()));
      ASSERT_EQ(b.GetText32(0, b.Length()), model) << "step " << step;
      ASSERT_GE(b.GapLength(), 0);
    }
    const bool everWide = run.wideEvery || std::any_of(model.begin(), model.end(), [](char32_t c) { return c > 255; });
    EXPECT_EQ(b.GetSpans(0, b.Length()).narrow, !everWide);
  }
}

namespace {

// Every way of reading the buffer agrees with a plain string of code points:
// each character, the whole text and stretches on either side of and across
// the gap, as UTF-16, as code points and as the store's own pieces.
void ExpectReads(const GapBuffer& b, const std::u32string& model) {
  const auto length = static_cast<qint64>(model.size());
  ASSERT_EQ(b.Length(), length);
  for (qint64 i = 0; i < length; ++i) ASSERT_EQ(b.CharAt(i), model[static_cast<size_t>(i)]) << "at " << i;
  EXPECT_EQ(b.CharAt(length), 0u);
  for (qint64 from = 0; from <= length; ++from) {
    for (const qint64 count : {qint64{1}, qint64{3}, length - from}) {
      if (count <= 0 || from + count > length) continue;
      const std::u32string expected = model.substr(static_cast<size_t>(from), static_cast<size_t>(count));
      ASSERT_EQ(b.GetText32(from, count), expected) << from << "+" << count;
      ASSERT_EQ(b.GetText(from, count), QString::fromStdU32String(expected)) << from << "+" << count;
      const GapBuffer::Spans spans = b.GetSpans(from, count);
      std::u32string pieces;
      spans.Visit([&](const auto& p) {
        for (const char32_t c : p.first) pieces.push_back(c);
        for (const char32_t c : p.second) pieces.push_back(c);
      });
      ASSERT_EQ(pieces, expected) << from << "+" << count;
      ASSERT_EQ(spans.size(), count);
      for (qint64 i = 0; i < count; ++i) ASSERT_EQ(spans[i], expected[static_cast<size_t>(i)]);
    }
  }
}

}  // namespace

// The store keeps a byte a character while every character is below 256 and
// widens the first time a wider one is written, wherever it lands; the text
// reads the same either way.
TEST(GapBuffer, NarrowStoreWidensForTheFirstWideCharacter) {
  struct Edit {
    qint64 offset;
    qint64 removed;
    std::u32string text;
  };
  struct Case {
    const char* name;
    std::u32string start;
    std::vector<Edit> edits;
    int narrow;  // the store's width afterwards: 1 narrow, 0 wide, -1 either
  };
  const std::u32string latin = U"caf\u00E9 na\u00EFve \u00FF\r\nend";
  const auto n = static_cast<qint64>(latin.size());
  const Case cases[] = {
      {"Latin-1 text", latin, {}, 1},
      {"Latin-1 edits", latin, {{3, 2, U"\u00C0\u00FF\t"}, {0, 0, U"\u0001x"}}, 1},
      {"widened at the start", latin, {{0, 0, U"\u0100"}}, 0},
      {"widened in the middle", latin, {{n / 2, 1, U"\u4E2D"}}, 0},
      {"widened at the end", latin, {{n, 0, U"\u20AC"}}, 0},
      // The first edit moves the gap here; the second writes into the gap.
      {"widened inside the gap", latin, {{5, 0, U"ab"}, {7, 0, U"\u0416"}, {2, 0, U"z"}}, 0},
      {"widened after the gap moved", latin, {{5, 0, U"ab"}, {n, 0, U"\u0416"}, {1, 3, U""}}, 0},
      {"a character outside the BMP", latin, {{4, 0, U"\U0001F600"}}, 0},
      {"exactly 255 stays narrow", U"ab", {{1, 0, U"\u00FF"}}, 1},
      {"exactly 256 widens", U"ab", {{1, 0, U"\u0100"}}, 0},
      {"the only wide character removed", latin, {{3, 0, U"\u0100"}, {3, 1, U""}}, -1},
      {"an empty buffer widened", U"", {{0, 0, U"\u0416\u00E9"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same edits given as code points and as UTF-16 (a paste).
    GapBuffer b, pasted;
    b.SetText(std::u32string_view(c.start));
    pasted.SetText(QString::fromStdU32String(c.start));
    std::u32string model = c.start;
    for (const Edit& e : c.edits) {
      b.Replace(e.offset, e.removed, std::u32string_view(e.text));
      pasted.Replace(e.offset, e.removed, QString::fromStdU32String(e.text));
      model.replace(static_cast<size_t>(e.offset), static_cast<size_t>(e.removed), e.text);
    }
    for (const GapBuffer* buffer : {&b, &pasted}) {
      if (c.narrow >= 0) {
        EXPECT_EQ(buffer->GetSpans(0, buffer->Length() + 1).narrow, c.narrow == 1);
      }
      ExpectReads(*buffer, model);
    }
  }
}

TEST(GapBuffer, EachNewTextChoosesTheWidthAgain) {
  GapBuffer b;
  b.SetText(u"wide \u0416 text"_qs);
  EXPECT_FALSE(b.GetSpans(0, b.Length()).narrow);
  b.SetText(u"narrow \u00E9 text"_qs);
  EXPECT_TRUE(b.GetSpans(0, b.Length()).narrow);
  ExpectReads(b, U"narrow \u00E9 text");
  // A surrogate pair widens, so does a lone surrogate (kept as its own code).
  b.Insert(0, u"\U0001F600"_qs);
  ExpectReads(b, U"\U0001F600narrow \u00E9 text");
  const QString lone = QString(QChar(0xDC00)) + QLatin1Char('z');
  b.SetText(lone);
  EXPECT_FALSE(b.GetSpans(0, b.Length()).narrow);
  EXPECT_EQ(b.GetText(0, b.Length()), lone);
  const std::u32string withNul(U"\u00FF\u0000x", 3);
  b.SetText(std::u32string_view(withNul));
  EXPECT_TRUE(b.GetSpans(0, b.Length()).narrow);
  ExpectReads(b, withNul);
}

TEST(GapBuffer, LoadingKeepsEveryCharacterWhereverPairsFall) {
  // Text is converted in blocks; pairs and lone surrogates on either side of
  // a block's edge, and near the text's end, must come out as in a plain copy.
  const QString pair = QStringLiteral("\U0001F600");
  for (int at = 0; at < 70; ++at) {
    for (const QString& odd : {pair, QString(QChar(0xDC00)), QString(QChar(0xD83D))}) {
      QString text(70, QLatin1Char('x'));
      text.insert(at, odd);
      GapBuffer b;
      b.SetText(text);
      ASSERT_EQ(b.Length(), 71) << at;  // a pair is one character, a lone surrogate too
      ASSERT_EQ(b.GetText(0, b.Length()), text) << at;
      // So does a paste of it into a narrow store.
      GapBuffer pasted;
      pasted.SetText(u"<>");
      pasted.Insert(1, text);
      ASSERT_EQ(pasted.Length(), 73) << at;
      ASSERT_EQ(pasted.GetText(0, pasted.Length()), u'<' + text + u'>') << at;
    }
  }
}

TEST(GapBuffer, LargeTextsSurviveEditsThatGrowAndShrinkTheStore) {
  // About 24 MB of wide cells or 6 MB of narrow ones: the store is mapped
  // from the system and resized in place by the gap rule (and, narrow, widened
  // in place by a late wide character); nothing of the text may move or get lost.
  for (const QString& odd : {u"\U0001F600"_qs, u"\u00E9"_qs}) {
    SCOPED_TRACE(odd.toStdString());
    QString text;
    for (int i = 0; i < 200000; ++i) text += QStringLiteral("line %1 %2 text\n").arg(i).arg(odd);
    GapBuffer b;
    b.SetText(text);
    const qint64 length = b.Length();
    ASSERT_EQ(b.GetText(0, length), text);
    const QString big(3'000'000, QLatin1Char('y'));
    b.Insert(length / 3, big);  // grows the store past its mapped size
    b.Insert(5, u"abc");
    EXPECT_EQ(b.GetText(0, 8), text.left(5) + QStringLiteral("abc"));
    EXPECT_EQ(b.GetText(length / 3 + 3, big.size()), big);
    b.Insert(length / 2, u"\u0416");
    EXPECT_FALSE(b.GetSpans(0, 1).narrow);
    EXPECT_EQ(b.GetText(length / 2, 1), u"\u0416");
    EXPECT_TRUE(b.Remove(length / 2, 1));
    EXPECT_TRUE(b.Remove(length / 3 + 3, big.size()));  // and shrinks it again
    EXPECT_TRUE(b.Remove(5, 3));
    EXPECT_EQ(b.GetText(0, b.Length()), text);
    b.SetText(u"small again");  // from a mapped store back to a small one
    EXPECT_EQ(b.GetText(0, b.Length()), u"small again");
  }
}

// A store holding a caller's string takes every change as a store given the
// same text by Assign does: it gets cells of its own first, in the width the
// text allows, and the caller's string is never written.
TEST(StorageMemoryBlock, ASharedStringTakesEveryChangeAsOwnCellsDo) {
  const QString narrow = QString("ab\r\ncd\u00E9").repeated(1000);
  const QString wide = QString("ab\r\nc\u0416").repeated(1000) + QChar(0xDFFF);
  const struct {
    const char* name;
    std::function<void(StorageMemoryBlock&)> change;
  } changes[] = {
      {"SetSize", [](StorageMemoryBlock& b) { b.SetSize(10); }},
      {"Resize larger", [](StorageMemoryBlock& b) { b.Resize(b.Size() + 300); }},
      {"Resize smaller", [](StorageMemoryBlock& b) { b.Resize(17); }},
      {"Widen", [](StorageMemoryBlock& b) { b.Widen(); }},
      {"Write Latin-1", [](StorageMemoryBlock& b) { b.Write(3, u"xy\u00FF"); }},
      {"Write beyond Latin-1", [](StorageMemoryBlock& b) { b.Write(3, u"x\u0416"); }},
      {"SetStringValue", [](StorageMemoryBlock& b) { b.SetStringValue(2, 3, U"p\u0100q"); }},
      {"Copy within", [](StorageMemoryBlock& b) { b.Copy(b, 0, 5, 20); }},
      {"Bytes", [](StorageMemoryBlock& b) { b.Bytes(); }},
      {"Assign", [](StorageMemoryBlock& b) { b.Assign(QStringView(u"new")); }},
  };
  for (const QString& text : {narrow, wide}) {
    for (const auto& c : changes) {
      SCOPED_TRACE(c.name);
      const QString kept = text;
      StorageMemoryBlock shared, own;
      shared.Share(kept);
      own.Assign(text);
      EXPECT_TRUE(shared.Shared());
      EXPECT_EQ(shared.Size(), own.Size());
      EXPECT_EQ(shared.StringValue(0, shared.Size()), own.StringValue(0, own.Size()));
      c.change(shared);
      c.change(own);
      EXPECT_FALSE(shared.Shared());
      EXPECT_EQ(shared.Wide(), own.Wide());
      ASSERT_EQ(shared.Size(), own.Size());
      // (SetSize keeps no cells; Resize keeps the old ones, the rest are not defined.)
      const std::string_view name = c.name;
      const qint64 defined = name == "SetSize" ? 0 : name == "Resize larger" ? text.size() : own.Size();
      EXPECT_EQ(shared.StringValue(0, defined), own.StringValue(0, defined));
      EXPECT_EQ(kept, text);
    }
  }
  // A shared store copied from is read as it is, and stays shared.
  StorageMemoryBlock source, target(8);
  source.Share(wide);
  target.Copy(source, 3, 0, 8);
  EXPECT_TRUE(source.Shared());
  EXPECT_EQ(target.StringValue(0, 8), Utf32::FromQString(wide.mid(3, 8)));
  // Pairs make units no character offsets; lone surrogate codes do not.
  EXPECT_TRUE(
      StorageMemoryBlock::ShareableUnits(u"a\xD800"
                                         u"b\xDC00"));
  EXPECT_TRUE(StorageMemoryBlock::ShareableUnits(u"\xDC00\xD800"));
  EXPECT_FALSE(StorageMemoryBlock::ShareableUnits(u"ab\U0001F600"));
  EXPECT_TRUE(StorageMemoryBlock::ShareableUnits(u""));
}

namespace {

// Records of prose with one character above 255 in each, as a big JSON dump
// with an emoji per record holds them; `odd` is that character.
QString Records(const QString& odd, int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += QStringLiteral("{\"id\":%1,\"name\":\"user %2\"},\r\n").arg(i).arg(odd);
  return text;
}

// Every way a stretch of spans reads: by index, as UTF-16, visited as code
// points, and in cells (where only ASCII counts), against the text itself.
void ExpectSpansRead(const TextSpans& spans, std::u32string_view expected) {
  ASSERT_EQ(spans.size(), qint64(expected.size()));
  for (qint64 i = 0; i < spans.size(); ++i) ASSERT_EQ(spans[i], expected[size_t(i)]) << "at " << i;
  QString units;
  AppendTo(units, spans);
  EXPECT_EQ(units, Utf32::ToQString(expected));
  EXPECT_EQ(spans.Utf16Size(), units.size());
  std::u32string visited;
  spans.Visit([&](const auto& pieces) {
    visited.append(pieces.first.begin(), pieces.first.end());
    visited.append(pieces.second.begin(), pieces.second.end());
  });
  EXPECT_EQ(visited, expected);
  std::u32string cells;
  spans.VisitCells([&](const auto& pieces) {
    cells.append(pieces.first.begin(), pieces.first.end());
    cells.append(pieces.second.begin(), pieces.second.end());
  });
  ASSERT_EQ(cells.size(), expected.size());
  for (size_t i = 0; i < cells.size(); ++i)
    if (expected[i] < 256 || cells[i] != kWideCell) {
      ASSERT_EQ(cells[i], expected[i]) << "cell " << i;
    }
}

}  // namespace

// A big text with only a few characters above 255 is held one byte a
// character, those few marked beside the cells; it reads exactly as the
// text wherever it is read, and from UTF-8, UTF-16 or code points alike.
TEST(StorageMemoryBlock, AFewWideCharactersAreHeldBesideNarrowCells) {
  // A pair across the 4096-unit blocks the text is checked in.
  QString across = QString(4095, QLatin1Char('a')) + u"\U0001F600"_qs + QString(5000, QLatin1Char('b'));
  const struct {
    const char* name;
    QString text;
    bool mixed;
  } cases[] = {
      {"an emoji a record", Records(u"\U0001F600"_qs, 400), true},
      {"a Cyrillic letter a record", Records(u"\u0416"_qs, 400), true},
      {"a lone surrogate a record", Records(QString(QChar(0xDC00)), 400), true},
      {"at both ends", u"\U0001F600"_qs + Records("x", 400) + u"\u2705"_qs, true},
      {"a pair across a block's end", across, true},
      {"Latin-1 only", Records(u"\u00E9"_qs, 400), false},
      {"too many to mark", Records(u"\u4E2D\u6587\u5B57\u7B26\u4E32"_qs, 400), false},
      {"too small to mark", Records(u"\U0001F600"_qs, 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u32string chars = Utf32::FromQString(c.text);
    const QByteArray utf8 = c.text.toUtf8();
    // (A lone surrogate has no UTF-8 form.)
    const bool hasUtf8 = !c.text.contains(QChar(0xDC00));
    StorageMemoryBlock fromUnits, fromChars, fromBytes;
    fromUnits.Assign(c.text);
    fromChars.Assign(std::u32string_view(chars));
    if (hasUtf8) {
      ASSERT_TRUE(fromBytes.AssignUtf8(std::string_view(utf8.constData(), size_t(utf8.size()))));
    }
    for (StorageMemoryBlock* block : {&fromUnits, &fromChars, &fromBytes}) {
      if (block == &fromBytes && !hasUtf8) continue;
      EXPECT_EQ(block->Mixed(), c.mixed);
      const bool latin = std::all_of(chars.begin(), chars.end(), [](char32_t ch) { return ch < 256; });
      EXPECT_EQ(block->Wide(), !c.mixed && !latin);
      ASSERT_EQ(block->Size(), qint64(chars.size()));
      EXPECT_EQ(block->StringValue(0, block->Size()), chars);
      for (qint64 i = 0; i < block->Size(); ++i) ASSERT_EQ(block->At(i), chars[size_t(i)]) << "at " << i;
      const TextSpans whole = block->Span(0, block->Size());
      EXPECT_EQ(whole.mixed, c.mixed);
      ExpectSpansRead(whole, chars);
      // Stretches and stretches of stretches, starting and ending anywhere.
      std::mt19937 random(5);
      for (int k = 0; k < 40; ++k) {
        const qint64 from = qint64(random() % chars.size());
        const qint64 count = qint64(random() % (chars.size() - size_t(from) + 1));
        const TextSpans part = block->Span(from, count);
        ExpectSpansRead(part, std::u32string_view(chars).substr(size_t(from), size_t(count)));
        const qint64 inner = count / 3;
        ExpectSpansRead(part.Mid(inner, count - 2 * inner),
                        std::u32string_view(chars).substr(size_t(from + inner), size_t(count - 2 * inner)));
      }
    }
  }
}

// Bytes that are not plainly UTF-8 are refused, for the usual reading to
// take; whatever is taken reads as Utf8Text::Decode reads it.
TEST(StorageMemoryBlock, Utf8IsTakenOnlyWhenItReadsAsTheDecoderReadsIt) {
  const QString records = Records(u"\U0001F600"_qs, 300);
  const QByteArray big = records.toUtf8();
  const struct {
    const char* name;
    QByteArray bytes;
    bool taken;
  } cases[] = {
      {"ASCII", "plain text\r\n", true},
      {"Latin-1 and more", "caf\xC3\xA9 \xE2\x9C\x85 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true},
      {"an emoji a record", big, true},
      {"a stray continuation byte", big + "\x80", false},
      {"a cut sequence at the end", big + "\xF0\x9F\x98", false},
      {"an overlong form", "a\xC0\x80", false},
      {"an encoded surrogate", "a\xED\xA0\x80", false},
      {"past U+10FFFF", "a\xF4\x90\x80\x80", false},
      {"a byte-order mark", "\xEF\xBB\xBFx", false},
      {"a noncharacter", "a\xEF\xBF\xBE", false},
      {"NUL and control characters", QByteArray("a\0b\x01\x1F", 5), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view bytes(c.bytes.constData(), size_t(c.bytes.size()));
    StorageMemoryBlock block;
    EXPECT_EQ(block.AssignUtf8(bytes), c.taken);
    if (c.taken) {
      EXPECT_EQ(block.StringValue(0, block.Size()), Utf32::FromQString(Utf8Text::Decode(bytes)));
    }
    // A prepared text of them reads as the decoder does, taken or not.
    EXPECT_EQ(PreparedText(PreparedText::Utf8{c.bytes}, 4).ToQString(), Utf8Text::Decode(bytes));
  }
}

// A mixed store takes edits as they come, its marks moving with their
// cells as the gap moves and going with the cells written over, and reads
// as the text after each; an edit that would leave too many marks widens it.
TEST(GapBuffer, AMixedTextTakesEditsInPlace) {
  const QString text = Records(u"\U0001F600"_qs, 500);
  GapBuffer b;
  b.SetText(text);
  ASSERT_TRUE(b.GetSpans(0, b.Length()).mixed);
  std::u32string expected = Utf32::FromQString(text);
  const QString pieces[] = {"x", "typed words ", "\r\n", u"\u00E9"_qs, u"\U0001F389"_qs, u"\u0416y"_qs, ""};
  std::mt19937 random(3);
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    const qint64 at = qint64(random() % (expected.size() + 1));
    const qint64 removed = random() % 3 == 0 ? qint64(random() % 40) : 0;
    const QString& put = pieces[random() % std::size(pieces)];
    const qint64 cut = std::min<qint64>(removed, qint64(expected.size()) - at);
    if (step % 2) {
      b.Replace(at, cut, put);
    } else {
      b.Replace(at, cut, std::u32string_view(Utf32::FromQString(put)));
    }
    expected.replace(size_t(at), size_t(cut), Utf32::FromQString(put));
    ASSERT_EQ(b.Length(), qint64(expected.size()));
    const qint64 probe = qint64(random() % expected.size());
    ASSERT_EQ(b.CharAt(probe), expected[size_t(probe)]);
    if (step % 50 == 0) {
      ASSERT_EQ(b.GetText32(0, b.Length()), expected);
      ExpectSpansRead(b.GetSpans(0, b.Length()), expected);
    }
  }
  EXPECT_TRUE(b.GetSpans(0, b.Length()).mixed);
  EXPECT_EQ(b.GetText(0, b.Length()), Utf32::ToQString(expected));
  // A paste of more wide characters than marks may stand for: four bytes a cell.
  const QString chinese = QString(u"\u4E2D\u6587"_qs).repeated(5000);
  b.Insert(100, chinese);
  expected.insert(100, Utf32::FromQString(chinese));
  EXPECT_FALSE(b.GetSpans(0, b.Length()).mixed);
  EXPECT_FALSE(b.GetSpans(0, b.Length()).narrow);
  EXPECT_EQ(b.GetText32(0, b.Length()), expected);
  // Emptied and given a small text, it is an ordinary store again.
  b.Remove(0, b.Length());
  b.SetText(u"small \U0001F600"_qs);
  EXPECT_FALSE(b.GetSpans(0, b.Length()).mixed);
  EXPECT_EQ(b.GetText(0, b.Length()), u"small \U0001F600"_qs);
}
