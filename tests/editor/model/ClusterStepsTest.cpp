// The caret's cluster steps over the gap buffer: forward and backward they
// stop at the same places, wherever the gap is and wherever the walk starts.

#include "editor/model/ClusterSteps.h"
#include "editor/model/GapBuffer.h"

#include <gtest/gtest.h>

#include <QString>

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
