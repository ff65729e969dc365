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
// goes over the line from its start (or from a row start, in the state it
// had there), so a run cut at the cluster bound is cut where a caret
// stepping through it finds the cuts too.
class RowReader {
 public:
  RowReader(const GapBuffer& buffer, qint64 offset, qint64 length, qint64 window, qint64 from,
            const GraphemeBreaker& clusters)
      : mBuffer(buffer),
        mOffset(offset),
        mLength(length),
        mWindow(window),
        mFrom(from),
        mFromBreaker(clusters),
        mBreaker(clusters) {}

  // The row's start, counted from the line's.
  qint64 From() const { return mFrom; }
  // Characters from the row's start to the line's end.
  qint64 Rest() const { return mLength - mFrom; }
  // The characters read from the row's start on.
  const std::u32string& Row() const { return mRow; }
  // The cluster walker before the row's first character.
  const GraphemeBreaker& ClustersAtFrom() const { return mFromBreaker; }
  // How far the line has been read, one more once its end was reached:
  // nothing after that can have changed where a row ended.
  qint64 Reach() const {
    const qint64 read = mFrom + static_cast<qint64>(mRow.size());
    return read >= mLength ? mLength + 1 : read;
  }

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
    // (The walker at the next start is the one at this start fed the row
    // again: cheaper than keeping one for every character read.)
    for (qint64 i = 0; i < count; ++i) mFromBreaker.BreakBefore(mRow[static_cast<size_t>(i)]);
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
  GraphemeBreaker mFromBreaker;        // the walker before the row's first character
  GraphemeBreaker mBreaker;            // the walker after the last character read
};

// Where one row ended: how far the walk read to place its end, and the
// next row's start (-1 at the line's end) with the cluster walker there.
struct RowEnd {
  qint64 reach = 0;
  qint64 next = -1;
  GraphemeBreaker clusters;
};

// How many clusters a row that holds joining characters is cut back by, at
// most, when it is measured as drawn and overflows.
constexpr int kMostShrinkSteps = 32;

// Cuts the line into rows from the row at `from` on (the cluster walker as
// it stood there) and tells `ended` where each row ends, until it returns
// false or the line ends.
template <class Ended>
void WalkRows(const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width, const QString& tabText,
              qint64 from, const GraphemeBreaker& clusters, Ended&& ended) {
  width = std::max(width, 1.0);
  const double tabWidth = g.TextWidth(tabText);
  // Characters are read a window at a time, about what a row holds, so that
  // a row's work follows its own length, never the line's.
  const double typical = std::max(1.0, g.TextWidth(QStringLiteral("n")));
  const size_t window = static_cast<size_t>(std::ceil(width / typical)) + 8;
  RowReader reader(buffer, offset, length, static_cast<qint64>(window), from, clusters);
  const std::u32string& row = reader.Row();
  const auto endRow = [&](qint64 cut) {
    RowEnd end;
    end.reach = reader.Reach();
    reader.Advance(cut);
    if (reader.Rest() > 0) {
      end.next = reader.From();
      end.clusters = reader.ClustersAtFrom();
    }
    return ended(end) && end.next >= 0;
  };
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
    // and, if it overflows, cut back a cluster at a time, up to a bound:
    // to the widest of those cuts that fits. Rows grow wider cluster by
    // cluster, so the cuts are tried by halving, each measured at most once.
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
      if (cut <= 1 || drawn(cut) <= width) return cut;
      // The cuts a cluster at a time back from `cut`; the last is taken
      // when none before it fits.
      std::vector<qint64> cuts{cut};
      while (static_cast<int>(cuts.size()) <= kMostShrinkSteps && cuts.back() > 1) {
        qint64 back = cuts.back() - 1;
        while (back > 0 && !reader.StartsCluster(back)) --back;
        if (back == 0) break;
        cuts.push_back(back);
      }
      if (cuts.size() == 1) return cut;
      // (The row mostly overflows by the one cluster its widths alone did
      // not count in full: the next cut back is tried first.)
      if (drawn(cuts[1]) <= width) return cuts[1];
      size_t lo = 2, hi = cuts.size() - 1;  // cuts[0] and cuts[1] overflow
      if (lo > hi) return cuts.back();
      while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (drawn(cuts[mid]) <= width)
          hi = mid;
        else
          lo = mid + 1;
      }
      return cuts[lo];
    };
    if (fit < 0) {
      const qint64 rest = reader.Rest();
      const qint64 cut = shrinkToFit(rest);
      if (!endRow(cut)) return;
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
    if (!endRow(cut)) return;
  }
}

}  // namespace

LineRows NoRowsYet() {
  LineRows rows;
  rows.starts.push_back(0);
  rows.walks.push_back({});
  rows.complete = false;
  return rows;
}

namespace {

// Goes on with rows from their last start until `enough` says so, the line
// ends or `joins` (asked of each row's end first) has given them their
// rest: true once they reach the line's end.
template <class Joins>
bool GoOn(LineRows& rows, const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
          const QString& tabText, const RowsEnough& enough, Joins&& joins) {
  if (rows.complete) return true;
  if (length <= 0) {
    rows.walks.back().reach = 1;  // (an empty line is its own line end)
    rows.complete = true;
    return true;
  }
  WalkRows(buffer, offset, length, g, width, tabText, rows.starts.back(), rows.walks.back().clusters,
           [&](const RowEnd& end) {
             rows.walks.back().reach = end.reach;
             if (end.next < 0) {
               rows.complete = true;
               return false;
             }
             if (joins(end)) return false;
             rows.starts.push_back(end.next);
             rows.walks.push_back({end.clusters, 0});
             return !enough || !enough(rows);
           });
  return rows.complete;
}

}  // namespace

bool ContinueRows(LineRows& rows, const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
                  const QString& tabText, const RowsEnough& enough) {
  return GoOn(rows, buffer, offset, length, g, width, tabText, enough, [](const RowEnd&) { return false; });
}

LineRows WrapRows(const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
                  const QString& tabText) {
  LineRows rows = NoRowsYet();
  ContinueRows(rows, buffer, offset, length, g, width, tabText, nullptr);
  return rows;
}

void RewrapRows(LineRows& rows, const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
                const QString& tabText, qint64 at, qint64 removed, qint64 inserted, const RowsEnough& enough) {
  if (rows.starts.empty() || rows.walks.size() != rows.starts.size()) {
    rows = NoRowsYet();
    ContinueRows(rows, buffer, offset, length, g, width, tabText, enough);
    return;
  }
  const qint64 shift = inserted - removed;
  // The first row whose end the walk placed after reading into the edit;
  // the rows before it and its start stand. (A row whose end is not placed
  // yet read nothing that counts.)
  const size_t placed = static_cast<size_t>(rows.Known());
  const auto first = std::find_if(rows.walks.begin(), rows.walks.begin() + static_cast<std::ptrdiff_t>(placed),
                                  [&](const LineRows::Walk& w) { return w.reach > at; });
  // An edit past every placed row leaves them all standing; what follows
  // them is worked out when it is asked for.
  if (!rows.complete && first == rows.walks.begin() + static_cast<std::ptrdiff_t>(placed)) return;
  const size_t from =
      first == rows.walks.end() ? rows.walks.size() - 1 : static_cast<size_t>(first - rows.walks.begin());
  LineRows old = std::move(rows);
  rows.starts.assign(old.starts.begin(), old.starts.begin() + static_cast<std::ptrdiff_t>(from) + 1);
  rows.walks.assign(old.walks.begin(), old.walks.begin() + static_cast<std::ptrdiff_t>(from) + 1);
  rows.complete = false;
  GoOn(rows, buffer, offset, length, g, width, tabText, enough, [&](const RowEnd& end) {
    // Past the edit, a row that starts where an old one did, with the
    // walker as it was there, is followed by the old rows (and goes on from
    // where they stopped, if they did).
    if (end.next < at + inserted) return false;
    const auto same = std::lower_bound(old.starts.begin() + static_cast<std::ptrdiff_t>(from) + 1, old.starts.end(),
                                       end.next - shift);
    const auto j = static_cast<size_t>(same - old.starts.begin());
    if (same == old.starts.end() || *same != end.next - shift || !(old.walks[j].clusters == end.clusters)) return false;
    for (size_t k = j; k < old.starts.size(); ++k) {
      rows.starts.push_back(old.starts[k] + shift);
      const bool open = !old.complete && k + 1 == old.starts.size();
      rows.walks.push_back({old.walks[k].clusters, open ? 0 : old.walks[k].reach + shift});
    }
    rows.complete = old.complete;
    return true;
  });
}

std::vector<qint64> RowStarts(const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
                              const QString& tabText) {
  return WrapRows(buffer, offset, length, g, width, tabText).starts;
}

}  // namespace DerizeVizo
