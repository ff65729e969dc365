#include "editor/model/RowBreaks.h"

#include "base/GraphemeBreaker.h"
#include "editor/model/GlyphWidths.h"
#include "editor/model/Graphics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace DerizeVizo {
namespace {

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

TextSpans WideSpans(const std::u32string& text, size_t from, size_t count) {
  TextSpans spans;
  spans.narrow = false;
  spans.units = false;
  spans.widePieces = {std::span<const char32_t>(text.data() + from, count), {}};
  return spans;
}

// The line's characters from the present row's start on, read a window at a
// time as the row needs them, each marked where a cluster starts. One walker
// goes over the line once from its start, so a run cut at the cluster bound
// is cut where a caret stepping through it finds the cuts too.
class RowReader {
 public:
  RowReader(const GapBuffer& buffer, qint64 offset, qint64 length, qint64 window)
      : mBuffer(buffer), mOffset(offset), mLength(length), mWindow(window) {}

  // The row's start, counted from the line's.
  qint64 From() const { return mFrom; }
  // Characters from the row's start to the line's end.
  qint64 Rest() const { return mLength - mFrom; }
  // The characters read from the row's start on.
  const std::u32string& Row() const { return mRow; }

  // Reads one more window; false at the line's end.
  bool ReadMore() {
    const qint64 have = mFrom + static_cast<qint64>(mRow.size());
    if (have >= mLength) return false;
    const std::u32string more = mBuffer.GetText32(mOffset + have, std::min(mWindow, mLength - have));
    for (char32_t c : more) mStarts.push_back(mBreaker.BreakBefore(c));
    mRow += more;
    return true;
  }
  // The row's character i (i below Rest()).
  char32_t At(qint64 i) {
    while (static_cast<size_t>(i) >= mRow.size() && ReadMore()) {
    }
    return mRow[static_cast<size_t>(i)];
  }
  // Whether a row may end before the row's character i: a cluster starts
  // there, or the line ends.
  bool StartsCluster(qint64 i) {
    if (i >= Rest()) return true;
    At(i);
    return mStarts[static_cast<size_t>(i)];
  }
  // The next row starts `count` characters on (at a cluster's start).
  void Advance(qint64 count) {
    mRow.erase(0, static_cast<size_t>(count));
    mStarts.erase(mStarts.begin(), mStarts.begin() + count);
    mFrom += count;
  }

 private:
  const GapBuffer& mBuffer;
  const qint64 mOffset;
  const qint64 mLength;
  const qint64 mWindow;
  qint64 mFrom = 0;
  std::u32string mRow;
  std::vector<unsigned char> mStarts;  // parallel to mRow: whether a cluster starts there
  GraphemeBreaker mBreaker;
};

}  // namespace

std::vector<qint64> RowStarts(const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
                              const QString& tabText) {
  std::vector<qint64> starts{0};
  width = std::max(width, 1.0);
  const double tabWidth = g.TextWidth(tabText);
  // Characters are read a window at a time, about what a row holds, so that
  // a row's work follows its own length, never the line's.
  const double typical = std::max(1.0, g.TextWidth(QStringLiteral("n")));
  const size_t window = static_cast<size_t>(std::ceil(width / typical)) + 8;
  RowReader reader(buffer, offset, length, static_cast<qint64>(window));
  const std::u32string& row = reader.Row();
  while (reader.Rest() > 0) {
    double used = 0;
    qint64 fit = -1;  // the first character that ends past the width; -1: the rest fits
    // Measured a window's slice at a time from the row's start, each slice
    // read whole first, however much was read ahead for the row before:
    // where a measured stretch ends changes how it is shaped.
    for (size_t i = 0; fit < 0 && static_cast<qint64>(i) < reader.Rest();) {
      const size_t slice = (i / window + 1) * window;
      reader.At(std::min(static_cast<qint64>(slice), reader.Rest()) - 1);
      if (row[i] == U'\t') {
        if (used + tabWidth > width) fit = static_cast<qint64>(i);
        used += tabWidth;
        ++i;
        continue;
      }
      const size_t end = std::min({row.find(U'\t', i), row.size(), slice});
      const TextSpans stretch = WideSpans(row, i, end - i);
      const qint64 in = g.IndexAt(stretch, width - used, true);
      if (in < static_cast<qint64>(end - i)) {
        fit = static_cast<qint64>(i) + in;
      } else {
        used += g.TextWidth(stretch, true);
        i = end;
      }
    }
    // Characters shaped with the ones before them (marks, joiners, flags)
    // are estimated alone above; a row that holds any is measured as drawn
    // and, if it overflows, cut back a cluster at a time.
    const auto shrinkToFit = [&](qint64 cut) {
      const auto joining = [](char32_t c) { return GlyphWidths::ShapingOf(c) == GlyphWidths::Shaping::Joining; };
      if (std::none_of(row.begin(), row.begin() + cut, joining)) return cut;
      const auto drawn = [&](qint64 n) {
        double w = 0;
        for (qint64 i = 0; i < n;) {
          const size_t tab = row.find(U'\t', static_cast<size_t>(i));
          const qint64 end = tab == std::u32string::npos ? n : std::min(static_cast<qint64>(tab), n);
          if (end > i) w += g.TextWidth(WideSpans(row, static_cast<size_t>(i), static_cast<size_t>(end - i)), true);
          if (end < n) w += tabWidth;
          i = end + 1;
        }
        return w;
      };
      for (int steps = 0; cut > 1 && steps < 32 && drawn(cut) > width; ++steps) {
        qint64 back = cut - 1;
        while (back > 0 && !reader.StartsCluster(back)) --back;
        if (back == 0) break;
        cut = back;
      }
      return cut;
    };
    if (fit < 0) {
      const qint64 rest = reader.Rest();
      const qint64 cut = shrinkToFit(rest);
      if (cut == rest) break;
      reader.Advance(cut);
      starts.push_back(reader.From());
      continue;
    }
    // After the last blank that starts inside the width, with the blanks
    // right after it; else before the first character that passes it. A
    // blank that marks or a joiner hold on to is no blank here: it is the
    // base of their cluster.
    qint64 cut = 0;
    for (qint64 b = fit; b >= 0; --b) {
      if (IsBlank(row[static_cast<size_t>(b)]) && reader.StartsCluster(b + 1)) {
        cut = b + 1;
        break;
      }
    }
    if (cut > 0) {
      while (cut < reader.Rest() && IsBlank(reader.At(cut)) && reader.StartsCluster(cut + 1)) ++cut;
    } else {
      cut = fit;
      while (cut > 0 && !reader.StartsCluster(cut)) --cut;
      if (cut == 0) {
        // One cluster wider than the row: it stands alone.
        cut = 1;
        while (!reader.StartsCluster(cut)) ++cut;
      } else {
        cut = shrinkToFit(cut);
      }
    }
    reader.Advance(cut);
    if (reader.Rest() > 0) starts.push_back(reader.From());
  }
  return starts;
}

}  // namespace DerizeVizo
