#include "editor/model/ClusterSteps.h"

#include "base/GraphemeBreaker.h"

#include <algorithm>
#include <string>

namespace DerizeVizo {
namespace {

// How many characters a backward look reads at once.
constexpr qint64 kChunk = 256;

// The nearest place at or before p where a cluster starts whatever came
// before it, so that a walker started there agrees with one started at the
// text's start.
qint64 SureStart(const GapBuffer& text, qint64 p) {
  while (p > 0) {
    const qint64 from = std::max<qint64>(0, p - kChunk);
    const std::u32string chunk = text.GetText32(from, p - from + 1);  // up to p itself
    for (qint64 i = p - from; i > 0; --i) {
      if (static_cast<size_t>(i) < chunk.size() &&
          GraphemeBreaker::StartsClusterAlways(chunk[static_cast<size_t>(i) - 1], chunk[static_cast<size_t>(i)]))
        return from + i;
    }
    p = from;
  }
  return 0;
}

// Walks the clusters from `start` (a sure start) and calls `seen` with each
// cluster's start until it answers false.
template <typename Seen>
void WalkClusters(const GapBuffer& text, qint64 start, Seen seen) {
  GraphemeBreaker breaker;
  const qint64 length = text.Length();
  for (qint64 at = start; at < length;) {
    const std::u32string chunk = text.GetText32(at, std::min(kChunk, length - at));
    for (char32_t c : chunk) {
      if (breaker.BreakBefore(c) && !seen(at)) return;
      ++at;
    }
  }
  seen(length);
}

}  // namespace

qint64 ClusterStartBefore(const GapBuffer& text, qint64 p) {
  p = std::min(p, text.Length());
  if (p <= 0) return 0;
  qint64 last = SureStart(text, p - 1);
  WalkClusters(text, last, [&](qint64 start) {
    if (start >= p) return false;
    last = start;
    return true;
  });
  return last;
}

qint64 ClusterEndAfter(const GapBuffer& text, qint64 p) {
  const qint64 length = text.Length();
  if (p >= length) return length;
  p = std::max<qint64>(p, 0);
  qint64 end = length;
  WalkClusters(text, SureStart(text, p), [&](qint64 start) {
    if (start <= p) return true;
    end = start;
    return false;
  });
  return end;
}

}  // namespace DerizeVizo
