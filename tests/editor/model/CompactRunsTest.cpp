// The runs of a long line kept compactly read back exactly as they were
// given, whichever way each is kept: runs that follow one another (the usual
// walk), and those that cannot be packed (after a gap, longer than a cell
// holds, of more kinds or widths than a line's tables hold, placeholders).
// They must also after what painting writes (widths through the window and
// along the kept runs) and what an edit does (a splice of new runs, the rest
// moved, the last run taken off), read run by run, as real runs, and by
// place.

#include "editor/model/CompactRuns.h"
#include "editor/model/ObjectPool.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

struct Expected {
  qint64 offset, length;
  int type;
  CompactRuns::Style style;
  qint64 placeholder;  // -1: none
  float width;
};

// How a list of runs is made up: the odd runs come at the rates given (in
// percent), styles are drawn from `styles`, widths measured from `widths`.
struct Makeup {
  const char* name;
  size_t count = 3000;
  int gapPercent = 0;
  int longPercent = 0;
  int placeholderPercent = 0;
  int styles = 3;
  int widths = 40;  // distinct widths a paint measures (runs of one length measure alike below this)
  qint64 firstOffset = 0;
};

std::vector<Expected> RunsOf(const Makeup& m, std::mt19937& random) {
  std::vector<Expected> runs;
  qint64 at = m.firstOffset;
  const auto percent = [&](int p) { return static_cast<int>(random() % 100) < p; };
  for (size_t i = 0; i < m.count; ++i) {
    if (percent(m.gapPercent)) at += 1 + random() % 5;
    Expected e{};
    const bool blank = i % 2 == 1;
    e.length = blank ? 1 : 1 + random() % 11;
    if (percent(m.longPercent)) e.length = 2040 + random() % 20;  // about the longest a cell holds
    if (percent(m.longPercent)) e.length = 70000 + random() % 5;
    e.type = blank ? TextSegment::TypeSpace : static_cast<int>(random() % 3 == 0 ? 5 : TextSegment::TypeText);
    const auto s = static_cast<Color>(random() % static_cast<unsigned>(m.styles));
    e.style = CompactRuns::StyleOf(0x00100000u + s, 0x00FFFFFFu - s, s % 2, s % 3 == 0, s % 5 == 0, s % 4 == 0);
    e.placeholder = -1;
    if (percent(m.placeholderPercent)) {
      e.type = TextSegment::TypePlaceholder;
      e.placeholder = static_cast<qint64>(random() % 50);
    }
    e.offset = at;
    e.width = -1;
    at += e.length;
    runs.push_back(e);
  }
  return runs;
}

void Append(CompactRuns& runs, const Expected& e) {
  if (e.placeholder >= 0)
    runs.AppendPlaceholder(e.offset, e.length, e.placeholder);
  else
    runs.AppendStyled(e.offset, e.length, e.type, runs.StyleIndex(e.style));
}

// What a paint measures a run at, in the font the test measures in.
float WidthFor(const Makeup& m, qint64 offset, qint64 length) {
  if (m.widths > 1000) return static_cast<float>(offset % m.widths) / 64.0f;  // a width for nearly every run
  return static_cast<float>(length % m.widths) * 7.25f;
}

class Checked {
 public:
  explicit Checked(const Makeup& m) : mMakeup(m), mFont(QStringLiteral("Menlo")) {
    for (int i = 0; i < 200; ++i) {
      auto p = MakeRun<TextPlaceholder>(0, 4, 1, 2, kBlack, kBlack, false, false, false, false);
      p->Width = 30.0f + static_cast<float>(i);
      mPlaceholders.push_back(p);
    }
  }

  CompactRuns runs;
  std::vector<Expected> expected;

  // Every run read back every way, as `expected` says.
  void Check(const std::string& when) {
    SCOPED_TRACE(std::string(mMakeup.name) + ", " + when);
    ASSERT_EQ(runs.size(), expected.size());
    size_t background = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      const Expected& e = expected[i];
      const bool placeholder = e.placeholder >= 0;
      const bool back = !placeholder && (e.style.flags & 8);
      background += back ? 1 : 0;
      ASSERT_EQ(runs.Offset(i), e.offset) << i;
      ASSERT_EQ(runs.Length(i), e.length) << i;
      ASSERT_EQ(runs.Type(i), e.type) << i;
      ASSERT_EQ(runs.HasBackground(i), back) << i;
      ASSERT_EQ(runs.WidthOf(i, mPlaceholders), placeholder ? mPlaceholders[e.placeholder]->Width : e.width) << i;
      const TextSegmentPtr made = runs.Make(i, mPlaceholders);
      if (placeholder) {
        ASSERT_EQ(made.get(), mPlaceholders[e.placeholder].get()) << i;
        continue;
      }
      ASSERT_TRUE(made->Offset() == e.offset && made->Length() == e.length && made->Type == e.type &&
                  made->TextColor == e.style.text && made->BackgroundColor == e.style.back &&
                  made->Bold == bool(e.style.flags & 1) && made->Italic == bool(e.style.flags & 2) &&
                  made->Underline == bool(e.style.flags & 4) && made->HasBackgroundColor == back &&
                  made->Width == e.width && (made->LastFont == mFont) == (e.width >= 0))
          << i;
    }
    EXPECT_EQ(runs.BackgroundRuns(), background);
    // Through the window, front to back, as painting reads them.
    for (size_t i = 0; i < expected.size(); ++i) {
      const TextSegment& w = runs.At(i, mPlaceholders);
      if (expected[i].placeholder >= 0) {
        ASSERT_EQ(&w, mPlaceholders[expected[i].placeholder].get()) << i;
        continue;
      }
      ASSERT_TRUE(w.Offset() == expected[i].offset && w.Length() == expected[i].length && w.Type == expected[i].type)
          << i;
    }
    // By place: each run's first and last character, and the gaps.
    for (size_t i = 0; i < expected.size(); ++i) {
      const Expected& e = expected[i];
      if (e.length == 0) continue;
      ASSERT_EQ(runs.RunEndingAfter(e.offset), i) << i;
      ASSERT_EQ(runs.RunEndingAfter(e.offset + e.length - 1), i) << i;
      if (i > 0 && expected[i - 1].offset + expected[i - 1].length < e.offset) {
        ASSERT_EQ(runs.RunEndingAfter(e.offset - 1), i) << i;
      }
    }
    if (!expected.empty()) {
      EXPECT_EQ(runs.RunEndingAfter(expected.back().offset + expected.back().length), expected.size());
    }
  }

  // Measures every run along the list as a paint right of the view does
  // (going on past each placeholder, where the walk stops).
  void MeasureAll() {
    size_t from = 0;
    while (from < runs.size()) {
      const size_t reached = runs.MeasureAlong(
          from, runs.size(), mFont, 12, false,
          [&](qint64 offset, qint64 length, int, bool, bool, bool) { return WidthFor(mMakeup, offset, length); },
          [&](size_t i, float width, float, bool, int) { expected[i].width = width; });
      from = reached + 1;
    }
  }

  // Writes widths through the window, as painting a stretch does.
  void PaintStretch(size_t from, size_t to) {
    for (size_t i = from; i < to && i < runs.size(); ++i) {
      TextSegment& w = runs.At(i, mPlaceholders);
      if (w.Type == TextSegment::TypePlaceholder) continue;
      w.Width = WidthFor(mMakeup, w.Offset(), w.Length()) + 0.5f;
      w.LastFont = mFont;
      w.LastSize = 12;
      expected[i].width = w.Width;
    }
    runs.Flush();
  }

  // An edit as the walk after it answers it: runs [from, to) made again as
  // `made`, covering what the old ones covered and `delta` more, the runs
  // after them moved by delta, and placeholders after them renumbered.
  void Edit(size_t from, size_t to, std::vector<Expected> made, qint64 delta, qint64 placeholderShift) {
    CompactRuns with;
    for (const Expected& e : made) {
      if (e.placeholder >= 0) {
        with.AppendPlaceholder(e.offset, e.length, e.placeholder);
      } else {
        TextSegment run(e.offset, e.length, e.type, e.style.text, e.style.back, e.style.flags & 1, e.style.flags & 2,
                        e.style.flags & 4, e.style.flags & 8);
        with.Append(run);
      }
    }
    runs.Splice(from, to, with);
    runs.Shift(from + made.size(), delta, placeholderShift);
    for (size_t i = to; i < expected.size(); ++i) {
      expected[i].offset += delta;
      if (expected[i].placeholder >= 0) expected[i].placeholder += placeholderShift;
    }
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(from),
                   expected.begin() + static_cast<std::ptrdiff_t>(to));
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(from), made.begin(), made.end());
  }

  const std::vector<TextPlaceholderPtr>& Placeholders() const { return mPlaceholders; }

 private:
  Makeup mMakeup;
  FontName mFont;
  std::vector<TextPlaceholderPtr> mPlaceholders;
};

// New runs for [start, start + length): words and blanks, in the given style.
std::vector<Expected> Words(qint64 start, qint64 length, const CompactRuns::Style& style) {
  std::vector<Expected> out;
  for (qint64 at = start; at < start + length;) {
    const qint64 n = std::min<qint64>(start + length - at, out.size() % 2 ? 1 : 4);
    out.push_back({at, n, out.size() % 2 ? TextSegment::TypeSpace : TextSegment::TypeText, style, -1, -1});
    at += n;
  }
  return out;
}

}  // namespace

TEST(CompactRuns, RunsReadBackAsGivenHoweverTheyAreKept) {
  const Makeup makeups[] = {
      {"words and blanks"},
      {"runs after gaps", 3000, 10},
      {"runs longer than a cell holds", 3000, 0, 3},
      {"placeholders among the runs", 3000, 0, 0, 5},
      {"more kinds than a line's table holds", 3000, 0, 0, 0, 90},
      {"a width for nearly every run", 20000, 0, 0, 0, 3, 30000},
      {"a first run past the line's start", 500, 0, 0, 0, 3, 40, 7},
      {"all of it", 6000, 5, 2, 3, 80, 40, 3},
  };
  for (const bool whole : {false, true}) {
    for (const Makeup& m : makeups) {
      SCOPED_TRACE(whole ? "every run kept whole" : "runs packed where they can be");
      std::mt19937 random(47);
      Checked c(m);
      c.runs.KeepEveryRunWhole(whole);
      c.expected = RunsOf(m, random);
      for (const Expected& e : c.expected) Append(c.runs, e);
      c.Check("as appended");
      // A walk's words and blanks are all packed.
      if (std::string(m.name) == "words and blanks") {
        EXPECT_EQ(c.runs.KeptWhole(), whole ? c.runs.size() : 0u);
      }
      c.MeasureAll();
      c.Check("measured along");
      c.PaintStretch(100, 700);
      c.Check("a stretch painted");
      // Edits at the start, inside a block of runs, across several, at the end.
      const CompactRuns::Style style = CompactRuns::StyleOf(0x00ABCDEFu, 0, true, false, false, true);
      const struct {
        size_t from, to;
        qint64 added;  // characters the new runs cover beyond the old ones
        qint64 placeholderShift;
      } edits[] = {{0, 1, 5, 0}, {70, 75, 0, 0}, {130, 260, 40, 0}, {300, 303, 12, 0}, {1, 2, 0, 0}};
      for (const auto& edit : edits) {
        const size_t to = std::min(edit.to, c.expected.size());
        const qint64 start = c.expected[edit.from].offset;
        const qint64 oldLength = c.expected[to - 1].offset + c.expected[to - 1].length - start;
        const qint64 length = std::max<qint64>(1, oldLength + edit.added);
        c.Edit(edit.from, to, Words(start, length, style), length - oldLength, edit.placeholderShift);
        c.Check("after an edit at run " + std::to_string(edit.from));
      }
      // A run made again as a placeholder renumbers the placeholders after it.
      {
        const Expected& old = c.expected[400];
        c.Edit(400, 401, {{old.offset, old.length + 2, TextSegment::TypePlaceholder, old.style, 3, -1}}, 2, 1);
        c.Check("after a placeholder came in");
      }
      c.MeasureAll();
      c.Check("measured again after the edits");
      for (int k = 0; k < 70; ++k) {
        const Expected last = c.expected.back();
        c.expected.pop_back();
        const TextSegmentPtr popped = c.runs.PopBack(c.Placeholders());
        if (last.placeholder >= 0) {
          ASSERT_EQ(popped.get(), c.Placeholders()[last.placeholder].get()) << m.name;
          continue;
        }
        ASSERT_TRUE(popped->Offset() == last.offset && popped->Length() == last.length && popped->Type == last.type)
            << m.name;
      }
      c.Check("the last runs taken off");
      for (const Expected& e : RunsOf({"appended again", 90}, random)) {
        Expected moved = e;
        moved.offset += c.expected.back().offset + c.expected.back().length;
        Append(c.runs, moved);
        c.expected.push_back(moved);
      }
      c.Check("runs appended after those taken off");
      // Runs moved on their own leave a gap before them.
      c.runs.Shift(777, 9, 0);
      for (size_t i = 777; i < c.expected.size(); ++i) c.expected[i].offset += 9;
      c.Check("runs moved");
      c.runs.ForgetWidths();
      for (Expected& e : c.expected) e.width = -1;
      c.Check("widths forgotten");
    }
  }
}

// A paint in another font forgets what was measured in the first, and the
// table of widths starts again: the widths measured afterwards read back.
TEST(CompactRuns, WidthsOfAnotherFontReplaceTheFirst) {
  CompactRuns runs;
  const quint32 style = runs.StyleIndex(CompactRuns::StyleOf(0x00112233u, 0, false, false, false, false));
  for (qint64 i = 0; i < 40000; ++i) runs.AppendStyled(i * 3, 3, TextSegment::TypeText, style);
  const std::vector<TextPlaceholderPtr> none;
  const auto measure = [&](const QString& font, float scale) {
    runs.MeasureAlong(
        0, runs.size(), FontName(font), 12, false,
        [&](qint64 offset, qint64, int, bool, bool, bool) { return static_cast<float>(offset) * scale; },
        [](size_t, float, float, bool, int) {});
  };
  measure(QStringLiteral("Menlo"), 0.5f);
  measure(QStringLiteral("System"), 0.25f);
  for (size_t i = 0; i < runs.size(); i += 97) ASSERT_EQ(runs.WidthOf(i, none), static_cast<float>(i * 3) * 0.25f) << i;
  const TextSegmentPtr made = runs.Make(12345, none);
  EXPECT_EQ(made->LastFont, FontName(QStringLiteral("System")));
  EXPECT_EQ(made->Width, 12345.0f * 3 * 0.25f);
}
