// Soft wrap keeps grapheme clusters whole: rows start only where the
// cluster walker starts a cluster, on text where a row could be cut inside
// one (Hangul jamo, marks, emoji sequences, conjuncts), at many widths.

#include "base/GraphemeBreaker.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/RowBreaks.h"
#include "tests/editor/model/PaintSurface.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

std::vector<bool> ClusterStarts(const std::u32string& text) {
  GraphemeBreaker breaker;
  std::vector<bool> starts;
  for (char32_t c : text) starts.push_back(breaker.BreakBefore(c));
  return starts;
}

// Korean written in conjoining jamo: syllables of a leading consonant, a
// vowel and now and then a final consonant, in words of two to four.
QString JamoText(int syllables) {
  QString text;
  for (int i = 0; i < syllables; ++i) {
    text += QChar(0x1100 + i % 19);
    text += QChar(0x1161 + i % 21);
    if (i % 3 == 0) text += QChar(0x11A8 + i % 27);
    if (i % 4 == 3) text += QLatin1Char(' ');
  }
  return text;
}

bool VowelOrFinal(char32_t c) { return (c >= 0x1160 && c <= 0x11FF) || (c >= 0xD7B0 && c <= 0xD7FF); }

TEST(RowClusters, RowsStartOnlyWhereClustersStart) {
  const QString family = u"\U0001F468\U0001F3FD\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs;
  const QString texts[] = {
      JamoText(400),
      JamoText(400).remove(QLatin1Char(' ')),
      QString(u"\uAC00\u11A8\uAC01\u11A8\u11A8 "_qs).repeated(60),
      (u"e\u0301\u0323a\u0308 \u0301b"_qs).repeated(60),
      (family + u"\U0001F1EB\U0001F1F7\U0001F3F3\uFE0F\u200D\U0001F308x"_qs).repeated(40),
      (u"\u0915\u094D\u0937\u093F \u0926\u094D\u200D\u0935"_qs).repeated(60),
  };
  PaintSurface s;
  for (const QString& text : texts) {
    GapBuffer buffer;
    buffer.SetText(text);
    const std::u32string chars = buffer.GetText32(0, buffer.Length());
    const std::vector<bool> clusters = ClusterStarts(chars);
    for (double width : {13.0, 41.0, 97.0, 300.0}) {
      SCOPED_TRACE(width);
      const std::vector<qint64> starts = RowStarts(buffer, 0, buffer.Length(), *s.g, width, u"    "_qs);
      ASSERT_FALSE(starts.empty());
      EXPECT_EQ(starts.front(), 0);
      for (size_t i = 1; i < starts.size(); ++i) {
        ASSERT_GT(starts[i], starts[i - 1]);
        ASSERT_LT(starts[i], buffer.Length());
        EXPECT_TRUE(clusters[static_cast<size_t>(starts[i])]) << "row " << i << " starts at " << starts[i];
        EXPECT_FALSE(VowelOrFinal(chars[static_cast<size_t>(starts[i])])) << starts[i];
      }
      if (width == 300.0 && text.size() > 500) {
        EXPECT_GT(starts.size(), 3u);
      }
    }
  }
}

// A blank that marks sit on is the base of their cluster, not a place to
// end a row after.
TEST(RowClusters, AMarkOnABlankKeepsItsBlank) {
  PaintSurface s;
  GapBuffer buffer;
  buffer.SetText(u"aaaa \u0301bbbb cc"_qs);
  const double width = s.g->TextWidth(u"aaaa bb"_qs);
  const std::vector<qint64> starts = RowStarts(buffer, 0, buffer.Length(), *s.g, width, u"    "_qs);
  for (qint64 start : starts) EXPECT_NE(start, 5);  // between the blank and its mark
}

// A million marks on one base: a run no real text has is cut into clusters
// of the bound, and rows start only at those cuts.
TEST(RowClusters, AMillionMarksWrapAtTheBound) {
  PaintSurface s;
  GapBuffer buffer;
  buffer.SetText(u"a"_qs + QString(1000000, QChar(0x0301)) + u" tail"_qs);
  const std::vector<qint64> starts = RowStarts(buffer, 0, buffer.Length(), *s.g, 300, u"    "_qs);
  for (qint64 start : starts) {
    if (start <= 1000000) {
      EXPECT_EQ(start % GraphemeBreaker::kMostInCluster, 0) << start;
    }
  }
}

}  // namespace
