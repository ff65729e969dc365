/*
 * Tests of offset and length ranges, the text runs and placeholders that carry them, the shared
 * font names that runs refer to, and coloured character selections. Ranges are half-open, and the
 * later tests rest on that: splitting a run, cutting a selection and telling overlap from mere
 * touching all depend on the end offset lying outside. The selection tests feed a manager one
 * selection at a time and compare what it holds afterwards, since each addition may cut, merge or
 * remove earlier ones.
 */
#include "editor/model/CharSelection.h"
#include "editor/model/DataRange.h"
#include "editor/model/TextSegment.h"

#include <gtest/gtest.h>

#include <vector>

using namespace DerizeVizo;

namespace {

// Counts calls of the length hook and reads Length() inside it, which shows whether the new value
// was already stored when the hook ran.
class CountingRange : public DataRange {
 public:
  using DataRange::DataRange;
  int changes = 0;
  // No range here has length -1, so this value means the hook has not run.
  qint64 seenLength = -1;

 protected:
  void LengthChanged() override {
    ++changes;
    seenLength = Length();
  }
};

}  // namespace

TEST(DataRange, RangeTests) {
  // Offset 3 and length 4 give the end 7: positions 3 to 6 are inside, 7 is not.
  DataRange r(3, 4);
  EXPECT_EQ(r.EndOffset(), 7);
  EXPECT_EQ(r.DebugDescription(), u"[3,7[");
  for (qint64 p : {3, 4, 5, 6}) EXPECT_TRUE(r.InRange(p)) << p;
  EXPECT_FALSE(r.InRange(2));
  EXPECT_FALSE(r.InRange(7));
  EXPECT_EQ(DataRange(-2, 1).DebugDescription(), u"[-2,-1[");

  // Ranges that meet at one offset, such as [0,5[ and [5,8[, touch but do not overlap. An empty
  // range overlaps when it lies strictly inside the other, as 5 does in [3,8[, but at the other's
  // edge it only touches.
  struct Case {
    DataRange a, b;
    bool overlaps, touches;
  } cases[] = {
      {{0, 5}, {5, 3}, false, true},  {{5, 0}, {3, 5}, true, true},  {{5, 0}, {5, 3}, false, true},
      {{0, 2}, {4, 2}, false, false}, {{0, 10}, {2, 2}, true, true}, {{4, 0}, {4, 0}, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.OverlapsRange(c.b), c.overlaps)
        << c.a.DebugDescription().toStdString() << c.b.DebugDescription().toStdString();
    EXPECT_EQ(c.a.OverlapsOrTouchesRange(c.b), c.touches) << c.a.DebugDescription().toStdString();
  }
  // An empty range holds no position, not even its own offset.
  EXPECT_FALSE(DataRange(5, 0).InRange(5));
}

TEST(DataRange, LengthChangedOnlyOnRealChangeAndAfterStoring) {
  CountingRange r(1, 2);
  // Setting the length it already has must not call the hook, nor must moving the offset. Only the
  // change from 2 to 5 does.
  r.SetLength(2);
  EXPECT_EQ(r.changes, 0);
  r.SetOffset(9);
  EXPECT_EQ(r.changes, 0);
  r.SetLength(5);
  EXPECT_EQ(r.changes, 1);
  EXPECT_EQ(r.seenLength, 5);
}

TEST(TextSegment, DefaultsCloneAndSplit) {
  TextSegment plain;
  EXPECT_EQ(plain.Offset(), 0);
  EXPECT_EQ(plain.Type, TextSegment::TypeText);
  EXPECT_EQ(plain.TextColor, kBlack);
  EXPECT_FALSE(plain.Bold || plain.Italic || plain.Underline || plain.HasBackgroundColor);
  EXPECT_EQ(plain.Width, -1.0);

  TextSegment s(10, 6, TextSegment::TypeText, 0x00112233, 0x00445566, true, false, true, true);
  // Set so that the split below can show it being dropped: both halves go back to the -1 of a
  // fresh segment.
  s.Width = 42;
  s.LastFont = FontName(QStringLiteral("Menlo"));
  s.LastSize = 12;
  auto c = s.Clone();
  EXPECT_EQ(c->Offset(), 10);
  EXPECT_EQ(c->Length(), 6);
  EXPECT_EQ(c->Width, 42);
  EXPECT_EQ(c->LastFont.Text(), u"Menlo");
  EXPECT_EQ(c->BackgroundColor, 0x00445566u);
  EXPECT_TRUE(c->Bold && c->Underline && c->HasBackgroundColor && !c->Italic);

  // Both ends are valid split points. At 0 the original keeps nothing and the rest is the whole
  // run; at the full length 6, further down, the tail is empty and starts at 10 + 6 = 16.
  auto rest = s.SplitAtLength(0);
  EXPECT_EQ(s.Offset(), 10);
  EXPECT_EQ(s.Length(), 0);
  EXPECT_EQ(rest->Offset(), 10);
  EXPECT_EQ(rest->Length(), 6);
  EXPECT_EQ(s.Width, -1.0);
  EXPECT_EQ(rest->Width, -1.0);
  EXPECT_EQ(rest->TextColor, 0x00112233u);

  TextSegment t(10, 6, 0, 0, 0, false, false, false, false);
  auto tail = t.SplitAtLength(6);
  EXPECT_EQ(t.Length(), 6);
  EXPECT_EQ(tail->Offset(), 16);
  EXPECT_EQ(tail->Length(), 0);
}

TEST(TextPlaceholder, RangeColourAndClone) {
  // The placeholder spans [4,13[ and its inner text [6,11[. Unlike a plain range, its InRange
  // leaves out its first offset, so 5 to 12 are inside and 4 is not. One of length 1 therefore
  // holds no position at all.
  TextPlaceholder p(4, 9, 6, 5, 0x00FFFFFF, 0, true, false, false, true);
  EXPECT_EQ(p.Type, TextSegment::TypePlaceholder);
  EXPECT_EQ(p.PlaceholderBackgroundColor, 0x00E9EFFAu);
  EXPECT_EQ(p.BackgroundColor, kBlack);
  EXPECT_FALSE(p.InRange(4));
  EXPECT_FALSE(p.InRange(13));
  for (qint64 i = 5; i <= 12; ++i) EXPECT_TRUE(p.InRange(i));
  EXPECT_FALSE(TextPlaceholder(3, 1, 3, 1, 0, 0, false, false, false, false).InRange(3));
  // A background colour other than 0 is kept as given, while the 0 passed for p above gave the
  // default 0x00E9EFFA.
  EXPECT_EQ(TextPlaceholder(0, 1, 0, 1, 0, 0x003379F7, false, false, false, false).PlaceholderBackgroundColor,
            0x003379F7u);

  auto copy = p.Clone();
  // Clone and SplitAtLength must give a placeholder even though they are typed as returning a run,
  // or the text range would be lost.
  auto* cp = dynamic_cast<TextPlaceholder*>(copy.get());
  ASSERT_NE(cp, nullptr);
  EXPECT_FALSE(cp->HasBackgroundColor);
  EXPECT_EQ(cp->TextRange.Offset(), 6);
  EXPECT_EQ(cp->TextRange.Length(), 5);
  EXPECT_NE(&cp->TextRange, &p.TextRange);
  EXPECT_EQ(cp->PlaceholderBackgroundColor, 0x00E9EFFAu);
  auto piece = p.SplitAtLength(2);
  EXPECT_NE(dynamic_cast<TextPlaceholder*>(piece.get()), nullptr);
}

// Runs keep their font as an index into shared names: many names (past one
// block of the store) must keep their own spelling and identity, and names
// that differ only in letter case are one.
TEST(FontName, ManyNamesKeepTheirTextAndIdentity) {
  std::vector<FontName> names;
  for (int i = 0; i < 300; ++i) names.emplace_back(QStringLiteral("Run Font %1").arg(i));
  // Checked only after all 300 exist, so that damage to early names by later growth of the store
  // would show.
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(names[i].Text(), QStringLiteral("Run Font %1").arg(i)) << i;
    EXPECT_EQ(FontName(QStringLiteral("RUN FONT %1").arg(i)), names[i]) << i;
    if (i > 0) {
      EXPECT_NE(names[i], names[i - 1]) << i;
    }
  }
  EXPECT_EQ(FontName(QStringLiteral("run font 7")).Text(), u"Run Font 7");  // the first spelling stays
  // A default name and one made from a null string are the same entry, with empty text.
  EXPECT_EQ(FontName(), FontName(QString()));
  EXPECT_TRUE(FontName().Text().isEmpty());
  EXPECT_NE(FontName(), names[0]);
}

// A run is counted in itself: copies, a placeholder seen as a run, and a
// clone are references to the right records.
TEST(TextSegment, CountedReferencesShareAndCloneApart) {
  TextPlaceholderPtr p = MakeRun<TextPlaceholder>(2, 5, 3, 2, 0, 0, false, false, false, false);
  // Converting to the base reference shares the same record, it does not copy it.
  TextSegmentPtr asRun = p;
  EXPECT_EQ(asRun, p);
  EXPECT_EQ(asRun.get(), static_cast<TextSegment*>(p.get()));
  TextSegmentPtr moved = std::move(asRun);
  EXPECT_EQ(asRun, nullptr);
  EXPECT_EQ(moved, p);
  // From here the placeholder is held only through a reference to its base type, and it must stay
  // alive.
  p.reset();
  EXPECT_EQ(moved->Offset(), 2);  // still held by `moved`
  moved->Width = 12.5f;
  TextSegmentPtr copy = moved->Clone();
  EXPECT_NE(copy, moved);
  EXPECT_EQ(copy->Width, 12.5f);
  // This cast is valid only because Clone, called through the base, makes a placeholder again.
  EXPECT_EQ(static_cast<TextPlaceholder&>(*copy).TextRange.Offset(), 3);
}
TEST(CharSelection, OverlapCodes) {
  CharSelection s(10, 10, 0, 0, 0);
  // Codes for the argument seen from [10,20[: 7 same range, 3 starts earlier and ends level, 6
  // starts level and ends later, 2 passes both ends, 5 strictly inside, 1 starts inside and
  // reaches or passes the end, 4 ends inside from the start or before it, 0 touches at most.
  struct Case {
    qint64 from, to, code;
  } cases[] = {{10, 20, 7}, {5, 20, 3}, {10, 25, 6}, {15, 25, 1}, {15, 20, 1}, {5, 15, 4},
               {10, 15, 4}, {5, 25, 2}, {12, 18, 5}, {20, 30, 0}, {0, 10, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(s.OverlapsSelection(CharSelection(c.from, c.to - c.from, 0, 0, 0)), c.code) << c.from << "-" << c.to;
}

namespace {

// A plain copy of one selection, so that expected lists can be compared by value rather than by
// pointer.
struct Held {
  qint64 from, to, startLine, endLine;
  Color color;
};

// Keeps the manager's own order, so comparing whole lists checks the order too.
std::vector<Held> Contents(const CharSelectionManager& m) {
  std::vector<Held> out;
  for (const auto& s : m.Selections())
    out.push_back({s->Offset(), s->EndOffset(), s->StartLine, s->EndLine, s->SelectionColor});
  return out;
}

// The comparison of two vectors finds this by argument-dependent lookup, so it has to stay in the
// namespace of Held.
bool operator==(const Held& a, const Held& b) {
  return a.from == b.from && a.to == b.to && a.startLine == b.startLine && a.endLine == b.endLine && a.color == b.color;
}

constexpr Color kRed = 0x00FF0000;
constexpr Color kBlue = 0x000000FF;

// Takes an end offset, where CharSelection wants a length: 10 and 20 become offset 10, length 10.
CharSelectionPtr Sel(qint64 from, qint64 to, qint64 l0, qint64 l1, Color c) {
  return std::make_shared<CharSelection>(from, to - from, l0, l1, c);
}

}  // namespace

TEST(CharSelectionManager, CutsMergesAndRefuses) {
  CharSelectionManager m;
  m.AddSelection(Sel(10, 20, 1, 3, kRed));
  auto blue = m.AddSelection(Sel(12, 18, 1, 2, kBlue));
  EXPECT_EQ(m.SelectionCount(), 3);
  std::vector<Held> expected{{10, 12, 1, 1, kRed}, {18, 20, 2, 3, kRed}, {12, 18, 1, 2, kBlue}};
  EXPECT_TRUE(Contents(m) == expected);

  CharSelectionManager same;
  same.AddSelection(Sel(10, 20, 0, 0, kRed));
  auto added = Sel(15, 30, 0, 0, kRed);
  // With equal colours the new selection takes in the old one: added grows from [15,30[ to [10,30[
  // and is itself the object kept and returned.
  EXPECT_EQ(same.AddSelection(added), added);
  ASSERT_EQ(same.SelectionCount(), 1);
  EXPECT_EQ(same.Selections()[0], added);
  EXPECT_EQ(added->Offset(), 10);
  EXPECT_EQ(added->EndOffset(), 30);

  CharSelectionManager touching;
  touching.AddSelection(Sel(10, 20, 0, 0, kRed));
  // Sharing only the offset 20 is no overlap, so even equal colours stay apart.
  touching.AddSelection(Sel(20, 30, 0, 0, kRed));
  EXPECT_EQ(touching.SelectionCount(), 2);

  CharSelectionManager head;
  head.AddSelection(Sel(10, 20, 0, 0, kRed));
  head.AddSelection(Sel(5, 15, 0, 7, kBlue));
  EXPECT_TRUE(Contents(head)[0] == (Held{15, 20, 7, 0, kRed}));
  CharSelectionManager tail;
  tail.AddSelection(Sel(10, 20, 0, 9, kRed));
  tail.AddSelection(Sel(15, 30, 4, 9, kBlue));
  EXPECT_TRUE(Contents(tail)[0] == (Held{10, 15, 0, 4, kRed}));
  CharSelectionManager swallowed;
  swallowed.AddSelection(Sel(10, 20, 0, 0, kRed));
  // A selection covered completely by one of another colour is removed, leaving no empty
  // remainder.
  swallowed.AddSelection(Sel(0, 40, 0, 0, kBlue));
  EXPECT_EQ(swallowed.SelectionCount(), 1);

  CharSelectionManager three;
  three.AddSelection(Sel(10, 14, 0, 0, kBlue));
  three.AddSelection(Sel(16, 20, 0, 0, kBlue));
  // One addition can join several: [12,18[ overlaps both neighbours, and all three become [10,20[.
  three.AddSelection(Sel(12, 18, 0, 0, kBlue));
  ASSERT_EQ(three.SelectionCount(), 1);
  EXPECT_TRUE(Contents(three)[0] == (Held{10, 20, 0, 0, kBlue}));

  // An empty selection is refused with a null result and changes nothing, so callers must check
  // what they get back.
  EXPECT_EQ(three.AddSelection(Sel(5, 5, 0, 0, kRed)), nullptr);
  EXPECT_EQ(three.SelectionCount(), 1);
  (void)blue;
}

TEST(CharSelectionManager, LinesAndClear) {
  CharSelectionManager m;
  m.AddSelection(Sel(0, 5, 2, 4, kRed));
  // Both the start line and the end line count as covered, unlike the end offset of a range.
  for (qint64 line : {2, 3, 4}) EXPECT_EQ(m.SelectionsForLine(line).size(), 1u) << line;
  EXPECT_TRUE(m.SelectionsForLine(1).empty());
  EXPECT_TRUE(m.SelectionsForLine(5).empty());
  m.Clear();
  EXPECT_EQ(m.SelectionCount(), 0);
  EXPECT_TRUE(m.SelectionsForLine(3).empty());
}
