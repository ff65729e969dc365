// The caret's cluster steps over the gap buffer: forward and backward they
// stop at the same places, wherever the gap is and wherever the walk starts;
// what Backspace takes and where the word scans stop are cluster
// boundaries of the text as it is after them.

#include "base/GraphemeBreaker.h"
#include "editor/model/ClusterSteps.h"
#include "editor/model/GapBuffer.h"

#include <gtest/gtest.h>

#include <QChar>
#include <QString>

#include <random>
#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

std::vector<qint64> Forward(const GapBuffer& text) {
  std::vector<qint64> stops{0};
  while (stops.back() < text.Length()) stops.push_back(ClusterEndAfter(text, stops.back()));
  return stops;
}

std::vector<qint64> Backward(const GapBuffer& text) {
  std::vector<qint64> stops{text.Length()};
  while (stops.front() > 0) stops.insert(stops.begin(), ClusterStartBefore(text, stops.front()));
  return stops;
}

struct StopsCase {
  const char* name;
  QString text;
  std::vector<qint64> stops;  // in characters
};

TEST(ClusterSteps, StopBetweenClustersBothWays) {
  const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs;  // five characters
  const StopsCase cases[] = {
      {"letters and line ends", u"ab\rc"_qs, {0, 1, 2, 3, 4}},
      {"CR LF is one step", u"a\r\nb"_qs, {0, 1, 3, 4}},
      {"a letter with its marks", u"e\u0301\u0323x"_qs, {0, 3, 4}},
      {"marks at the start and after a line end", u"\u0301\u0301\r\u0301a"_qs, {0, 2, 3, 4, 5}},
      {"a joined emoji and skin tones", u"a"_qs + family + u"\U0001F44D\U0001F3FD"_qs, {0, 1, 6, 8}},
      {"flags pair up", u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1E6"_qs, {0, 2, 4, 5}},
      {"Hangul from jamo", u"\u1100\u1161\u11A8\u1100\u1161\uAC00\u11A8"_qs, {0, 3, 5, 7}},
      {"a conjunct and a vowel sign", u"\u0915\u094D\u0937\u093F\u0915"_qs, {0, 4, 5}},
  };
  for (const StopsCase& c : cases) {
    SCOPED_TRACE(c.name);
    GapBuffer text;
    text.SetText(c.text);
    EXPECT_EQ(Forward(text), c.stops);
    EXPECT_EQ(Backward(text), c.stops);
    // From inside a cluster, a step goes to its ends.
    for (size_t i = 0; i + 1 < c.stops.size(); ++i) {
      for (qint64 p = c.stops[i] + 1; p < c.stops[i + 1]; ++p) {
        EXPECT_EQ(ClusterEndAfter(text, p), c.stops[i + 1]) << p;
        EXPECT_EQ(ClusterStartBefore(text, p + 1), c.stops[i]) << p;
      }
    }
  }
}

// A run of marks is cut at the bound counted from its base, whether the
// steps come from its start or its end and wherever the gap stands.
TEST(ClusterSteps, ARunOfMarksStepsInBoundedClusters) {
  GapBuffer text;
  text.SetText(u"x"_qs + QString(1000, QChar(0x0301)) + u" y"_qs);
  text.Replace(500, 0, QString(3, QChar(0x0301)));  // the gap inside the run
  ASSERT_EQ(text.Length(), 1006);
  std::vector<qint64> stops;
  for (qint64 p = 0; p < 1004; p += 32) stops.push_back(p);
  stops.insert(stops.end(), {1004, 1005, 1006});
  EXPECT_EQ(Forward(text), stops);
  EXPECT_EQ(Backward(text), stops);
  EXPECT_EQ(ClusterStartBefore(text, 700), 672);
  EXPECT_EQ(ClusterEndAfter(text, 700), 704);
}

// Where clusters start in s, by one walk from its start (and its end).
std::vector<bool> BoundariesOf(const std::u32string& s) {
  std::vector<bool> at(s.size() + 1, true);
  GraphemeBreaker breaker;
  for (size_t i = 0; i < s.size(); ++i) at[i] = breaker.BreakBefore(s[i]);
  return at;
}

// A text of the characters whose clusters hang on what stands far before
// them (runs of flag halves, marks, joined pictographs, jamo, conjuncts,
// prefixed signs), in a buffer whose gap stands at a random place.
std::u32string RandomText(std::mt19937& random) {
  static const char32_t kDrawn[] = {U'a',   U' ',   U'\r',  U'\n',  0x0301, 0x200D, 0x1F468, 0xFE0F, 0x1100,
                                    0x1161, 0x11A8, 0xAC00, 0x0915, 0x094D, 0x0937, 0x0600,  0x0007};
  std::u32string s;
  const int length = std::uniform_int_distribution<int>(1, 60)(random);
  while (static_cast<int>(s.size()) < length) {
    if (random() % 4 == 0) {
      s.append(random() % 40 + 1, static_cast<char32_t>(0x1F1E6 + random() % 3));  // a run of flag halves
    } else {
      s += kDrawn[random() % std::size(kDrawn)];
    }
  }
  return s;
}

void SetWithGapAt(GapBuffer& text, const std::u32string& s, size_t gap) {
  text.SetText(s.substr(0, gap) + s.substr(gap + 1));
  text.Replace(static_cast<qint64>(gap), 0, s.substr(gap, 1));
}

TEST(ClusterSteps, AgreeWithAWalkFromTheStart) {
  std::mt19937 random(79);
  for (int round = 0; round < 400; ++round) {
    const std::u32string s = RandomText(random);
    SCOPED_TRACE(QString::fromStdU32String(s).toStdString());
    GapBuffer text;
    SetWithGapAt(text, s, random() % s.size());
    const qint64 n = static_cast<qint64>(s.size());
    const std::vector<bool> at = BoundariesOf(s);
    for (qint64 p = 0; p <= n; ++p) {
      qint64 before = p > 0 ? p - 1 : 0, after = std::min(p + 1, n), here = p;
      while (!at[static_cast<size_t>(before)]) --before;
      while (!at[static_cast<size_t>(after)]) ++after;
      while (!at[static_cast<size_t>(here)]) --here;
      ASSERT_EQ(ClusterStartBefore(text, p), before) << p;
      ASSERT_EQ(ClusterEndAfter(text, p), after) << p;
      ASSERT_EQ(ClusterStartAt(text, p), here) << p;
      // Removing up to three characters from p: does p stay a boundary?
      for (qint64 to = p + 1; to <= std::min(p + 3, n); ++to) {
        const std::u32string rest = s.substr(0, static_cast<size_t>(p)) + s.substr(static_cast<size_t>(to));
        ASSERT_EQ(BoundaryAfterRemoval(text, p, to), BoundariesOf(rest)[static_cast<size_t>(p)]) << p << " " << to;
      }
      // Backspace takes part of the cluster before p, and a part only where
      // the caret then stands between clusters.
      if (p > 0 && at[static_cast<size_t>(p)]) {
        const qint64 from = BackspaceStart(text, p);
        ASSERT_GE(from, before) << p;
        ASSERT_LT(from, p) << p;
        if (from > before) {
          const std::u32string rest = s.substr(0, static_cast<size_t>(from)) + s.substr(static_cast<size_t>(p));
          ASSERT_TRUE(BoundariesOf(rest)[static_cast<size_t>(from)]) << p;
        }
      }
    }
  }
}

TEST(ClusterSteps, BackspaceTakesAWholeEmojiAndALettersLastPart) {
  const struct {
    const char* name;
    QString text;
    qint64 caret, start;
  } cases[] = {
      {"the second of two flags", u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"_qs, 4, 2},
      {"the first of two flags", u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"_qs, 2, 0},
      {"a lone flag half after a flag", u"\U0001F1EB\U0001F1F7\U0001F1E9"_qs, 3, 2},
      {"a joined family", u"a\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs, 6, 1},
      {"a skin tone's emoji", u"\U0001F44D\U0001F3FD"_qs, 2, 0},
      {"a keycap", u"1\uFE0F\u20E3"_qs, 3, 0},
      {"a CR LF line end", u"ab\r\n"_qs, 4, 2},
      {"a letter's last mark", u"xe\u0301\u0323"_qs, 4, 3},
      {"a conjunct's last consonant", u"\u0915\u094D\u0937"_qs, 3, 2},
      {"a conjunct whose virama would take the next consonant", u"\u0915\u094D\u0937\u0915"_qs, 3, 0},
      {"a trailing jamo", u"\u1100\u1161\u11A8\u1100"_qs, 3, 2},
      {"a syllable whose rest would take the next vowel", u"\u1100\u1161\u11A8\u1161"_qs, 3, 0},
      {"the letter after a prefixed sign", u"\u0600a"_qs, 2, 1},
      {"nothing before the text", u"ab"_qs, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GapBuffer text;
    text.SetText(c.text);
    EXPECT_EQ(BackspaceStart(text, c.caret), c.start);
  }
}

// Word scans over clusters, stopping at whatever is not a letter or a digit.
bool NotALetter(char32_t c) { return !QChar::isLetterOrNumber(c); }

TEST(ClusterSteps, ScansStopOnlyBetweenClustersByTheirBase) {
  const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs;
  const struct {
    const char* name;
    QString text;
    std::vector<qint64> forward, backward;  // the stops of repeated scans from either end
  } cases[] = {
      {"letters with marks", u"cafe\u0301 nai\u0308ve"_qs, {0, 5, 12}, {0, 6, 12}},
      {"flags between letters", u"ab\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EAcd"_qs, {0, 2, 4, 8}, {0, 4, 6, 8}},
      {"a joined family", u"x"_qs + family + u"y"_qs, {0, 1, 7}, {0, 6, 7}},
      {"a conjunct and a vowel sign", u"\u0928\u092E\u0938\u094D\u0924\u0947 x"_qs, {0, 6, 8}, {0, 7, 8}},
      {"a prefixed sign takes its digit's class", u"a \u06001"_qs, {0, 1, 4}, {0, 2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GapBuffer text;
    text.SetText(c.text);
    std::vector<qint64> forward{0};
    while (forward.back() < text.Length())
      forward.push_back(NextClusterWhere(text, forward.back(), text.Length(), NotALetter));
    std::vector<qint64> backward{text.Length()};
    while (backward.front() > 0)
      backward.insert(backward.begin(), PreviousClusterWhere(text, backward.front(), NotALetter));
    EXPECT_EQ(forward, c.forward);
    EXPECT_EQ(backward, c.backward);
  }
}

TEST(ClusterSteps, ScansAtTheirEnds) {
  GapBuffer text;
  text.SetText(u"e\u0301  "_qs);
  const auto blank = [](char32_t c) { return c == U' '; };
  const auto notBlank = [](char32_t c) { return c != U' '; };
  EXPECT_EQ(NextClusterWhere(text, -1, text.Length(), notBlank), 0);  // from before the text, the first cluster counts
  EXPECT_EQ(NextClusterWhere(text, 0, text.Length(), blank), 2);
  EXPECT_EQ(NextClusterWhere(text, 1, text.Length(), blank), 2);  // from inside a cluster, past its end
  EXPECT_EQ(NextClusterWhere(text, 2, 3, notBlank), 3);           // the end given
  EXPECT_EQ(NextClusterWhere(text, 2, 9, notBlank), 4);           // past the text, no character stops a scan
  EXPECT_EQ(NextClusterWhere(text, 4, text.Length(), notBlank), 4);
  EXPECT_EQ(PreviousClusterWhere(text, 9, blank), 4);  // from past the end, the last cluster counts
  EXPECT_EQ(PreviousClusterWhere(text, 4, blank), 3);
  EXPECT_EQ(PreviousClusterWhere(text, 3, notBlank), 2);
  EXPECT_EQ(PreviousClusterWhere(text, 2, notBlank), 0);  // the cluster before the caret is passed over
  EXPECT_EQ(PreviousClusterWhere(text, 1, notBlank), 0);
}

// Long runs with no sure start inside: a backward scan reads them in
// stretches and still stops where a walk from the start does, and an odd
// run of flag halves pairs from its first.
TEST(ClusterSteps, ScansBackOverLongRunsInStretches) {
  for (const QString& unit : {u"\u0301"_qs, u"\U0001F1EB"_qs}) {
    SCOPED_TRACE(unit.toStdString());
    GapBuffer text;
    text.SetText(u"a"_qs + unit.repeated(2998) + u"b"_qs);
    text.Replace(1500, 0, unit);  // the gap inside the run
    const std::vector<bool> at = BoundariesOf(text.GetText32(0, text.Length()));
    std::vector<qint64> want;
    for (size_t i = 0; i < at.size(); ++i)
      if (at[i]) want.push_back(static_cast<qint64>(i));
    std::vector<qint64> backward{text.Length()};
    while (backward.front() > 0)
      backward.insert(backward.begin(), PreviousClusterWhere(text, backward.front(), [](char32_t) { return true; }));
    EXPECT_EQ(backward, want);
    EXPECT_EQ(PreviousClusterWhere(text, text.Length(), [](char32_t c) { return c == U'a'; }), want[1]);
    EXPECT_EQ(NextClusterWhere(text, 0, text.Length(), [](char32_t c) { return c == U'b'; }), text.Length() - 1);
  }
}

TEST(ClusterSteps, OutsideTheText) {
  GapBuffer text;
  EXPECT_EQ(ClusterStartBefore(text, 0), 0);
  EXPECT_EQ(ClusterEndAfter(text, 0), 0);
  text.SetText(u"ab"_qs);
  EXPECT_EQ(ClusterStartBefore(text, -3), 0);
  EXPECT_EQ(ClusterStartBefore(text, 9), 1);
  EXPECT_EQ(ClusterEndAfter(text, 9), 2);
  EXPECT_EQ(ClusterEndAfter(text, -3), 1);
}

}  // namespace
