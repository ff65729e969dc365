#include "editor/model/RowBreaks.h"

#include "editor/model/GlyphWidths.h"
#include "editor/model/Graphics.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace DerizeVizo {
namespace {

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

bool RegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// Whether a row may not end before text[p]: p is inside a cluster.
bool InsideCluster(const std::u32string& text, size_t p) {
  if (p == 0 || p >= text.size()) return false;
  if (text[p - 1] == 0x200D) return true;  // the character a joiner joins
  if (RegionalIndicator(text[p])) {
    // Indicators pair from the first of a run: p is inside a flag when an
    // odd number of them stand before it.
    size_t before = 0;
    while (before < p && RegionalIndicator(text[p - 1 - before])) ++before;
    return before % 2 == 1;
  }
  return GlyphWidths::ShapingOf(text[p]) == GlyphWidths::Shaping::Joining;
}

TextSpans WideSpans(const std::u32string& text, size_t from, size_t count) {
  TextSpans spans;
  spans.narrow = false;
  spans.units = false;
  spans.widePieces = {std::span<const char32_t>(text.data() + from, count), {}};
  return spans;
}

}  // namespace

std::vector<qint64> RowStarts(const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
                              const QString& tabText) {
  std::vector<qint64> starts{0};
  width = std::max(width, 1.0);
  const double tabWidth = g.TextWidth(tabText);
  // Characters are read a window at a time, about what a row holds, so that
  // a row's work follows its own length, never the line's.
  const double typical = std::max(1.0, g.TextWidth(QStringLiteral("n")));
  const qint64 window = static_cast<qint64>(std::ceil(width / typical)) + 8;
  std::u32string row;  // the characters from the row's start read so far
  qint64 from = 0;
  while (from < length) {
    row.clear();
    double used = 0;
    qint64 fit = -1;  // the first character that ends past the width; -1: the rest fits
    while (fit < 0 && from + static_cast<qint64>(row.size()) < length) {
      const size_t have = row.size();
      const qint64 more = std::min(window, length - from - static_cast<qint64>(have));
      row += buffer.GetText32(offset + from + static_cast<qint64>(have), more);
      for (size_t i = have; i < row.size() && fit < 0;) {
        if (row[i] == U'\t') {
          if (used + tabWidth > width) fit = static_cast<qint64>(i);
          used += tabWidth;
          ++i;
          continue;
        }
        const size_t end = std::min(row.find(U'\t', i), row.size());
        const TextSpans stretch = WideSpans(row, i, end - i);
        const qint64 in = g.IndexAt(stretch, width - used, true);
        if (in < static_cast<qint64>(end - i)) {
          fit = static_cast<qint64>(i) + in;
        } else {
          used += g.TextWidth(stretch, true);
          i = end;
        }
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
        while (back > 0 && InsideCluster(row, static_cast<size_t>(back))) --back;
        if (back == 0) break;
        cut = back;
      }
      return cut;
    };
    if (fit < 0) {
      const qint64 rest = length - from;
      const qint64 cut = shrinkToFit(rest);
      if (cut == rest) break;
      from += cut;
      starts.push_back(from);
      continue;
    }
    // After the last blank that starts inside the width, with the blanks
    // right after it; else before the first character that passes it.
    qint64 cut = 0;
    for (qint64 b = fit; b >= 0; --b) {
      if (IsBlank(row[static_cast<size_t>(b)])) {
        cut = b + 1;
        break;
      }
    }
    if (cut > 0) {
      while (from + cut < length) {
        const char32_t c =
            static_cast<size_t>(cut) < row.size() ? row[static_cast<size_t>(cut)] : buffer.CharAt(offset + from + cut);
        if (!IsBlank(c)) break;
        ++cut;
      }
    } else {
      cut = fit;
      while (cut > 0 && InsideCluster(row, static_cast<size_t>(cut))) --cut;
      if (cut == 0) {
        // One cluster wider than the row: it stands alone.
        cut = 1;
        while (from + cut < length) {
          if (static_cast<size_t>(cut) >= row.size()) row += buffer.GetText32(offset + from + cut, window);
          if (!InsideCluster(row, static_cast<size_t>(cut))) break;
          ++cut;
        }
      } else {
        cut = shrinkToFit(cut);
      }
    }
    from += cut;
    if (from < length) starts.push_back(from);
  }
  return starts;
}

}  // namespace DerizeVizo
