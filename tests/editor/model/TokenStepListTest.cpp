// The compact list of a long line's walk steps gives back exactly what was
// put in, read front to back or from any index: for steps as walks take them
// (fields that follow from the step before) and for steps whose fields are
// far from that (gaps, long matches, ends before starts, negative contexts,
// the extremes of the field types), across checkpoint boundaries.

#include "editor/model/TokenStepList.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

using namespace DerizeVizo;

namespace {

// Steps as a walk over a line of JSON-like tokens takes them, with odd ones
// mixed in at the rate given.
std::vector<TokenStep> Walk(size_t count, unsigned seed, int oddPercent) {
  std::mt19937 random(seed);
  std::vector<TokenStep> steps;
  qint32 at = 0, run = 0, placeholder = 0;
  for (size_t i = 0; i < count; ++i) {
    TokenStep s{};
    s.start = at + (random() % 4 == 0 ? static_cast<qint32>(random() % 5) : 0);
    s.length = static_cast<qint32>(random() % 12);
    s.end = s.start + s.length;
    s.next = s.end;
    s.firstRun = run;
    s.firstPlaceholder = placeholder;
    s.context = static_cast<qint32>(random() % 6) - 1;
    s.flags = static_cast<quint8>(random() % 8 == 0 ? TokenStep::kEmptyAtNext : 0);
    s.reach = s.next + 4096;
    if (static_cast<int>(random() % 100) < oddPercent) {
      switch (random() % 6) {
        case 0:
          s.length = 1 << 24;
          s.end = s.start + s.length + 3;
          break;  // a long match, covered past it
        case 1:
          s.next = s.end - 2;
          s.flags |= TokenStep::kOpen;
          break;  // search back inside what was covered
        case 2:
          s.reach = 0;
          break;  // searched nothing
        case 3:
          s.firstPlaceholder += 1;
          break;
        case 4:
          s.start = at - 3;
          break;  // a match before the covered end
        default:
          s.context = 40000;
          break;
      }
    }
    run += 1 + static_cast<qint32>(random() % 3 == 0 ? random() % 5 : 0);
    placeholder = s.firstPlaceholder;
    at = s.end;
    steps.push_back(s);
  }
  return steps;
}

void ExpectSame(const TokenStep& got, const TokenStep& want, size_t index) {
  EXPECT_TRUE(got == want) << "step " << index << ": start " << got.start << "/" << want.start << " length "
                           << got.length << "/" << want.length << " end " << got.end << "/" << want.end << " next "
                           << got.next << "/" << want.next << " run " << got.firstRun << "/" << want.firstRun
                           << " placeholder " << got.firstPlaceholder << "/" << want.firstPlaceholder << " context "
                           << got.context << "/" << want.context << " flags " << int(got.flags) << "/"
                           << int(want.flags) << " reach " << got.reach << "/" << want.reach;
}

// Where the steps first reach past a place (or one is open) is where a walk
// over them finds it, for places around the reach of steps all along.
void ExpectFirstReachingPast(const TokenStepList& list, const std::vector<TokenStep>& steps) {
  std::vector<qint64> limits{-1, 0, qint64(1) << 40};
  for (size_t j = 0; j < steps.size(); j += 1 + j / 9) {
    limits.push_back(qint64(steps[j].reach) - 1);
    limits.push_back(steps[j].reach);
  }
  for (const qint64 limit : limits) {
    size_t first = 0;
    for (qint64 reach = 0; first < steps.size(); ++first) {
      reach = std::max<qint64>(reach, steps[first].reach);
      if (reach > limit || (steps[first].flags & TokenStep::kOpen)) break;
    }
    EXPECT_EQ(list.FirstReachingPast(limit), first) << "limit " << limit;
  }
}

}  // namespace

TEST(TokenStepList, GivesBackEveryStepFrontToBackAndByIndex) {
  const TokenStep extreme{INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MIN, 3, INT_MAX};
  const TokenStep zero{};
  const struct {
    const char* name;
    std::vector<TokenStep> steps;
  } cases[] = {
      {"one step", Walk(1, 1, 0)},
      {"a walk up to a checkpoint", Walk(TokenStepList::kCheckpoint, 2, 0)},
      {"a walk past a few checkpoints", Walk(5 * TokenStepList::kCheckpoint + 7, 3, 0)},
      {"odd steps among them", Walk(3000, 4, 20)},
      {"only odd steps", Walk(700, 5, 100)},
      {"the extremes and zero in turn", {extreme, zero, extreme, extreme, zero, zero, extreme}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TokenStepList list;
    for (const TokenStep& s : c.steps) list.push_back(s);
    ASSERT_EQ(list.size(), c.steps.size());
    ExpectSame(list.back(), c.steps.back(), c.steps.size() - 1);
    size_t i = 0;
    for (TokenStepList::Reader r(list); !r.AtEnd(); r.Next(), ++i) {
      ASSERT_EQ(r.Index(), i);
      ExpectSame(*r, c.steps[i], i);
    }
    EXPECT_EQ(i, c.steps.size());
    for (size_t j = 0; j < c.steps.size(); j += 1 + j / 7) {
      ExpectSame(list.At(j), c.steps[j], j);
      TokenStepList::Reader from(list, j);
      ASSERT_FALSE(from.AtEnd());
      ExpectSame(*from, c.steps[j], j);
    }
    EXPECT_TRUE(TokenStepList::Reader(list, c.steps.size()).AtEnd());
    ExpectFirstReachingPast(list, c.steps);
  }
}

// A walk's steps take a few bytes each, not the 40 of a step as the walk
// uses it; a list emptied and filled again reads as the new steps alone.
TEST(TokenStepList, KeepsAWalkSmallAndStartsAfreshWhenEmptied) {
  const std::vector<TokenStep> steps = Walk(100000, 6, 0);
  TokenStepList list;
  for (const TokenStep& s : steps) list.push_back(s);
  EXPECT_LT(list.Bytes(), steps.size() * 8);

  const std::vector<TokenStep> again = Walk(100, 7, 30);
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(TokenStepList::Reader(list).AtEnd());
  for (const TokenStep& s : again) list.push_back(s);
  size_t i = 0;
  for (TokenStepList::Reader r(list); !r.AtEnd(); r.Next(), ++i) ExpectSame(*r, again[i], i);
  EXPECT_EQ(i, again.size());
}

// Splicing as an edit does (steps replaced, those after moved) gives what a
// list written afresh with the same steps gives, read either way: at the
// start, the end, the middle, across checkpoints, with fewer, as many and
// more steps than replaced, and many splices one after another.
TEST(TokenStepList, SplicesAsAListWrittenAfresh) {
  struct Splice {
    size_t from, to, added;
    qint32 delta, runShift, placeholderShift;
  };
  const struct {
    const char* name;
    size_t size;
    std::vector<Splice> splices;
  } cases[] = {
      {"one step in the middle", 1000, {{500, 501, 1, 2, 0, 0}}},
      {"steps inserted, nothing replaced", 1000, {{300, 300, 70, 9, 70, 1}}},
      {"steps removed, none added", 1000, {{100, 250, 0, -700, -150, -2}}},
      {"at the start", 500, {{0, 3, 5, -1, 2, 0}, {0, 0, 1, 1, 1, 0}}},
      {"up to the end", 500, {{400, 500, 10, 0, 0, 0}}},
      {"after the end", 500, {{500, 500, 3, 0, 0, 0}}},
      {"all of it", 300, {{0, 300, 2, 0, 0, 0}, {0, 2, 0, 0, 0, 0}}},
      {"long stretches across checkpoints", 2000, {{63, 1025, 400, 5000, -562, 3}, {64, 65, 700, -3, 699, 0}}},
      {"on checkpoint boundaries", 1000, {{64, 128, 64, 0, 0, 0}, {128, 192, 1, 0, -63, 0}, {0, 64, 0, 0, -64, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TokenStep> want = Walk(c.size, 11, 2);
    TokenStepList list;
    for (const TokenStep& s : want) list.push_back(s);
    unsigned seed = 20;
    for (const Splice& splice : c.splices) {
      const std::vector<TokenStep> added = Walk(splice.added, ++seed, 30);
      list.Splice(splice.from, splice.to, added, splice.delta, splice.runShift, splice.placeholderShift);
      std::vector<TokenStep> moved(want.begin() + static_cast<std::ptrdiff_t>(std::min(splice.to, want.size())),
                                   want.end());
      for (TokenStep& s : moved) {
        s.start += splice.delta;
        s.end += splice.delta;
        s.next += splice.delta;
        s.reach += splice.delta;
        s.firstRun += splice.runShift;
        s.firstPlaceholder += splice.placeholderShift;
      }
      want.resize(std::min(splice.from, want.size()));
      want.insert(want.end(), added.begin(), added.end());
      want.insert(want.end(), moved.begin(), moved.end());
    }
    ASSERT_EQ(list.size(), want.size());
    if (!want.empty()) ExpectSame(list.back(), want.back(), want.size() - 1);
    size_t i = 0;
    for (TokenStepList::Reader r(list); !r.AtEnd(); r.Next(), ++i) ExpectSame(*r, want[i], i);
    EXPECT_EQ(i, want.size());
    for (size_t j = 0; j < want.size(); j += 1 + j / 5) ExpectSame(list.At(j), want[j], j);
    ExpectFirstReachingPast(list, want);
    // Steps pushed after a splice follow the moved ones.
    const std::vector<TokenStep> more = Walk(130, 99, 0);
    for (const TokenStep& s : more) list.push_back(s);
    for (size_t k = 0; k < more.size(); k += 7) ExpectSame(list.At(want.size() + k), more[k], want.size() + k);
  }
}
