// Soft wrap keeps grapheme clusters whole: rows start only where the
// cluster walker starts a cluster, on text where a row could be cut inside
// one (Hangul jamo, marks, emoji sequences, conjuncts), at many widths.

#include "base/GraphemeBreaker.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/RowBreaks.h"
#include "tests/editor/model/PaintSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>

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

namespace {

int RightmostInk(const QImage& image) {
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixelColor(x, y).lightness() < 200) return x;
  return -1;
}

}  // namespace

// Marks past the cluster bound on a base, in scripts whose fonts draw a
// broken cluster wider than its marks (a dotted circle, a box): each cut
// cluster is measured as it is drawn, alone, so the rows are as many as the
// clusters' measured widths fill, and no row of several clusters draws past
// its area.
TEST(RowClusters, CutClustersWrapAsTheyAreDrawn) {
  constexpr double kWidth = 300;
  for (const QString& name : {u"Menlo"_qs, u"System"_qs}) {
    for (const char16_t mark : {u'\u0301', u'\u093F', u'\u0E31', u'\u20DD'}) {
      for (const QString& base : {u"a"_qs, u"\u0915"_qs}) {
        SCOPED_TRACE(name.toStdString() + ": " + base.toStdString() + " + U+" +
                     QString::number(mark, 16).toStdString());
        GapBuffer buffer;
        buffer.SetText(base + QString(1000, QChar(mark)));
        PaintSurface s(600, 30);
        s.g->SetFont(name, 12, false, false, false);
        const std::u32string chars = buffer.GetText32(0, buffer.Length());
        const std::vector<bool> clusters = ClusterStarts(chars);
        // The rows a greedy fill of the clusters' own widths makes.
        size_t expected = 1;
        double used = 0;
        for (size_t i = 0; i < chars.size();) {
          size_t end = i + 1;
          while (end < chars.size() && !clusters[end]) ++end;
          const double w = s.g->TextWidth(buffer.GetSpans(static_cast<qint64>(i), static_cast<qint64>(end - i)), true);
          if (used > 0 && used + w > kWidth) {
            ++expected;
            used = 0;
          }
          used += w;
          i = end;
        }
        const std::vector<qint64> starts = RowStarts(buffer, 0, buffer.Length(), *s.g, kWidth, u"    "_qs);
        EXPECT_EQ(starts.size(), expected);
        for (size_t r = 0; r < starts.size(); ++r) {
          const qint64 end = r + 1 < starts.size() ? starts[r + 1] : buffer.Length();
          const bool oneCluster = std::count(clusters.begin() + starts[r], clusters.begin() + end, true) == 1;
          if (oneCluster) continue;
          const auto row = buffer.GetSpans(starts[r], end - starts[r]);
          EXPECT_LE(s.g->TextWidth(row, true), kWidth) << "row " << r;
          PaintSurface drawn(600, 30);
          drawn.g->SetFont(name, 12, false, false, false);
          drawn.g->SetDrawingColor(kBlack);
          drawn.g->DrawVisibleText(row, 0, 20, true);
          EXPECT_LT(RightmostInk(drawn.image), kWidth) << "row " << r;
        }
      }
    }
  }
}
