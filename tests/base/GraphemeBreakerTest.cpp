#include "base/GraphemeBreaker.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace {

// A case is written as code points in hex with the answer between them:
// "÷" a boundary, "×" none, the way Unicode's own test lines read.
struct Case {
  std::u32string text;
  std::vector<bool> breaks;  // before each character
};

Case Parse(const QString& line) {
  Case c;
  bool brk = false;
  for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (word == QStringLiteral("÷") || word == QStringLiteral("×")) {
      brk = word == QStringLiteral("÷");
    } else {
      c.text.push_back(static_cast<char32_t>(word.toUInt(nullptr, 16)));
      c.breaks.push_back(brk);
    }
  }
  return c;
}

std::vector<bool> Walk(const std::u32string& text) {
  GraphemeBreaker breaker;
  std::vector<bool> breaks;
  for (char32_t c : text) breaks.push_back(breaker.BreakBefore(c));
  return breaks;
}

std::string Show(const std::u32string& text, const std::vector<bool>& breaks) {
  QString out;
  for (size_t i = 0; i < text.size(); ++i)
    out += (breaks[i] ? QStringLiteral("÷ ") : QStringLiteral("× ")) + QString::number(text[i], 16).toUpper() + ' ';
  return (out + QStringLiteral("÷")).toStdString();
}

TEST(GraphemeBreaker, FollowsTheClusterRules) {
  const char* const cases[] = {
      // line ends and controls
      "÷ 000D × 000A ÷",
      "÷ 000A ÷ 000D ÷",
      "÷ 0061 ÷ 000D × 000A ÷ 0062 ÷",
      "÷ 0061 ÷ 0000 ÷ 0062 ÷",
      "÷ 0061 ÷ 2028 ÷ 0301 ÷",
      "÷ 0061 ÷ 00AD ÷ 0062 ÷",
      // marks, with and without a base
      "÷ 0061 × 0301 × 0323 ÷ 0062 ÷",
      "÷ 0301 × 0301 ÷ 0061 ÷",
      "÷ 0031 × 093F ÷ 000A ÷",
      "÷ 0020 × 0308 ÷ 0020 ÷",
      "÷ FFFD × 07A8 ÷",
      "÷ 0001 ÷ 0301 × 0301 ÷",
      "÷ 000A ÷ 0301 ÷ 0061 ÷",
      "÷ 0061 × 200C ÷ 0062 ÷",
      "÷ 0061 × FE0F ÷ 0062 ÷",
      "÷ 0031 × FE0F × 20E3 ÷ 0032 ÷",
      "÷ 0915 × 093F ÷ 0916 ÷",
      "÷ 0E01 × 0E33 ÷ 0E02 ÷",
      "÷ 0BA4 × 0BBE ÷ 0BA4 ÷",
      "÷ 1780 × 17B6 ÷ 1781 ÷",
      // prefixed signs hold on to what follows, but not to a control
      "÷ 0600 × 0661 ÷ 0662 ÷",
      "÷ 0600 × 0031 ÷ 0032 ÷",
      "÷ 0600 × 0600 × 0031 ÷",
      "÷ 0600 × 0020 ÷ 0020 ÷",
      "÷ 0600 ÷ 000A ÷",
      "÷ 0061 ÷ 0600 × 0062 ÷",
      // Hangul: conjoining jamo and precomposed syllables
      "÷ 1100 × 1161 × 11A8 ÷ 1100 × 1161 ÷",
      "÷ 1100 × 1100 × 1161 × 11A8 × 11A8 ÷ 1161 ÷",
      "÷ AC00 × 11A8 ÷ AC01 × 11A8 ÷ AC00 × 1161 ÷",
      "÷ AC01 ÷ 1161 ÷ 1100 × AC00 ÷ 1100 × AC01 ÷",
      "÷ 11A8 ÷ 1161 ÷ 1100 ÷ 11A8 ÷ AC00 ÷ 1100 ÷",
      "÷ A960 × D7B0 × D7CB ÷ A97C × 1160 × D7FB ÷",
      "÷ 1100 × 1161 × 0301 ÷ 0061 ÷",
      // emoji: modifiers, joiner sequences, flags, tags
      "÷ 1F468 × 200D × 1F469 × 200D × 1F467 × 200D × 1F466 ÷ 1F468 ÷",
      "÷ 1F469 × 1F3FD × 200D × 1F52C ÷ 1F44D × 1F3FB ÷",
      "÷ 1F9D1 × 1F3FB × 200D × 1F91D × 200D × 1F9D1 × 1F3FF ÷",
      "÷ 2764 × FE0F × 200D × 1F525 ÷",
      "÷ 1F6D1 × 0308 × 200D × 1F6D1 ÷",
      "÷ 0061 × 200D ÷ 1F6D1 ÷",
      "÷ 1F6D1 × 200D ÷ 0061 ÷",
      "÷ 1F6D1 × 200D × 200D ÷ 1F6D1 ÷",
      "÷ 2701 × 200D × 2701 ÷",
      "÷ 1F3F3 × FE0F × 200D × 1F308 ÷",
      "÷ 1F3F4 × E0067 × E0062 × E0065 × E006E × E0067 × E007F ÷ 0061 ÷",
      "÷ 1F1FA × 1F1F8 ÷ 1F1EB × 1F1F7 ÷ 1F1E6 ÷",
      "÷ 0061 ÷ 1F1E6 × 1F1E7 ÷ 1F1E8 ÷ 0062 ÷",
      "÷ 1F1E6 × 1F1E7 × 200D ÷ 1F1E8 ÷ 0062 ÷",
      "÷ 1F1E6 × 0308 ÷ 1F1E7 ÷",
      // Indic conjuncts: a virama joins two consonants, not a consonant to a letter
      "÷ 0915 × 094D × 0937 ÷ 0915 ÷",
      "÷ 0915 × 094D × 200D × 0937 ÷",
      "÷ 0915 × 093C × 094D × 0924 × 094D × 0930 × 093F ÷",
      "÷ 0061 × 094D ÷ 0937 ÷",
      "÷ 0915 × 093F ÷ 0937 ÷",
      "÷ 0995 × 09CD × 09B7 ÷",
      "÷ 0915 × 094D ÷ 0061 ÷",
  };
  for (const char* text : cases) {
    const Case c = Parse(QString::fromUtf8(text));
    EXPECT_EQ(Show(c.text, Walk(c.text)), Show(c.text, c.breaks)) << text;
  }
}

TEST(GraphemeBreaker, ResetStartsAFreshCluster) {
  GraphemeBreaker breaker;
  EXPECT_TRUE(breaker.BreakBefore(U'a'));
  EXPECT_FALSE(breaker.BreakBefore(0x0301));
  breaker.Reset();
  EXPECT_TRUE(breaker.BreakBefore(0x0301));
  EXPECT_FALSE(breaker.BreakBefore(0x0301));
  breaker.Reset();
  EXPECT_TRUE(breaker.BreakBefore(0x1F1E6));
  EXPECT_FALSE(breaker.BreakBefore(0x1F1E7));
}

// A run longer than any real text is cut into clusters of the bound, however
// it is joined; ordinary boundaries after it fall where they did.
TEST(GraphemeBreaker, CutsLongRunsAtTheBound) {
  constexpr int kMost = GraphemeBreaker::kMostInCluster;
  struct Run {
    std::u32string text;
    size_t runEnd;  // the run is text[0, runEnd)
  };
  std::u32string marks = U"a" + std::u32string(999, 0x0301);
  std::u32string jamo(100, 0x1100);
  std::u32string joined;
  for (int i = 0; i < 40; ++i) joined += U"\U0001F468\u200D";
  joined += U"\U0001F466";
  const Run runs[] = {{marks + U"b", marks.size()}, {jamo + U"x", jamo.size()}, {joined + U"y", joined.size()}};
  for (const Run& run : runs) {
    const std::vector<bool> breaks = Walk(run.text);
    for (size_t i = 0; i < run.runEnd; ++i) EXPECT_EQ(breaks[i], i % kMost == 0) << i;
    EXPECT_TRUE(breaks[run.runEnd]);
  }
  // CR LF stays one cluster right at the bound.
  const std::u32string atBound = std::u32string(U"a") + std::u32string(kMost - 1, 0x0301) + U"\r\n";
  const std::vector<bool> breaks = Walk(atBound);
  EXPECT_TRUE(breaks[kMost]);
  EXPECT_FALSE(breaks[kMost + 1]);
}

// Where StartsClusterAlways holds, a walker started there agrees with one fed
// from the start, and a boundary is there; a run of marks has no such place.
TEST(GraphemeBreaker, RestartingWhereABoundaryIsCertainAgrees) {
  const std::u32string texts[] = {
      U"ab\r\ncd \u0301x\u0600y",
      U"\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F44D\U0001F3FB\U0001F1FA\U0001F1F8\U0001F1EB\U0001F1F7"
      U"\U0001F1E6",
      U"\u1100\u1161\u11A8\uAC00\u11A8\uAC01\u1161\u1100\uAC00",
      U"\u0915\u094D\u0937\u093F\u0915\u093C\u094D\u200D\u0924 a\u094D\u0937",
      U"a" + std::u32string(100, 0x0301) + U"b\u0301c",
  };
  for (const std::u32string& text : texts) {
    const std::vector<bool> whole = Walk(text);
    for (size_t s = 1; s < text.size(); ++s) {
      if (!GraphemeBreaker::StartsClusterAlways(text[s - 1], text[s])) continue;
      EXPECT_TRUE(whole[s]) << s;
      const std::vector<bool> rest = Walk(text.substr(s));
      EXPECT_EQ(rest, std::vector<bool>(whole.begin() + s, whole.end())) << s;
    }
  }
  const std::u32string marks = U"a" + std::u32string(100, 0x0301);
  for (size_t s = 1; s < marks.size(); ++s) EXPECT_FALSE(GraphemeBreaker::StartsClusterAlways(marks[s - 1], marks[s]));
  EXPECT_TRUE(GraphemeBreaker::StartsClusterAlways(U'a', U'b'));
  EXPECT_TRUE(GraphemeBreaker::StartsClusterAlways(0x0301, U'\n'));
  EXPECT_FALSE(GraphemeBreaker::StartsClusterAlways(U'\r', U'\n'));
  EXPECT_FALSE(GraphemeBreaker::StartsClusterAlways(0x0600, U'a'));
  EXPECT_FALSE(GraphemeBreaker::StartsClusterAlways(0x1F1E6, 0x1F1E7));
  EXPECT_FALSE(GraphemeBreaker::StartsClusterAlways(0x200D, 0x1F466));
}

}  // namespace
