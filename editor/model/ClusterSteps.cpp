#include "editor/model/ClusterSteps.h"

#include "base/GraphemeBreaker.h"

#include <algorithm>
#include <string>
#include <vector>

namespace DerizeVizo {
namespace {

// How many characters a look reads at once: a few at first, as most text
// has a sure start right at hand, then whole chunks.
constexpr qint64 kFirstReach = 16;
constexpr qint64 kChunk = 256;
// The most a backward scan reads in one stretch; stretches double up to it,
// so that a long run without a sure start is looked back over a few times,
// not once per chunk.
constexpr qint64 kMostStretch = 1 << 16;

// Where the run of regional indicators just before `end` starts (`end`
// itself when none stands there), read in place a block at a time: a line
// of flags is one run.
qint64 IndicatorRunStart(const GapBuffer& text, qint64 end) {
  constexpr qint64 kBlock = 1 << 14;
  while (end > 0) {
    const qint64 from = std::max<qint64>(0, end - kBlock);
    const qint64 after = text.GetSpans(from, end - from).Visit([](const auto& pieces) -> qint64 {
      // The index after the last character in piece that is no indicator, or -1.
      const auto lastOther = [](const auto& piece) -> qint64 {
        for (size_t i = piece.size(); i-- > 0;) {
          if (!GraphemeBreaker::IsRegionalIndicator(piece[i])) return static_cast<qint64>(i) + 1;
        }
        return -1;
      };
      const qint64 inSecond = lastOther(pieces.second);
      return inSecond >= 0 ? static_cast<qint64>(pieces.first.size()) + inSecond : lastOther(pieces.first);
    });
    if (after >= 0) return from + after;
    end = from;
  }
  return 0;
}

// The nearest place at or before p where a cluster starts whatever came
// before it, so that a walker started there agrees with one started at the
// text's start. Inside a run of regional indicators that is the run's first
// or any second one after it: the run is counted back to its start, a
// comparison a character, rather than walked.
qint64 SureStart(const GapBuffer& text, qint64 p) {
  qint64 reach = kFirstReach;
  while (p > 0) {
    const qint64 from = std::max<qint64>(0, p - reach);
    const std::u32string chunk = text.GetText32(from, p - from + 1);  // up to p itself
    qint64 next = from;
    for (qint64 i = std::min<qint64>(p - from, static_cast<qint64>(chunk.size()) - 1); i > 0; --i) {
      const char32_t before = chunk[static_cast<size_t>(i) - 1], c = chunk[static_cast<size_t>(i)];
      if (GraphemeBreaker::StartsClusterAlways(before, c)) return from + i;
      if (GraphemeBreaker::IsRegionalIndicator(before) && GraphemeBreaker::IsRegionalIndicator(c)) {
        const qint64 at = from + i;
        const qint64 first = IndicatorRunStart(text, at);
        // Flags pair up from the run's first indicator, whatever joined it
        // to what stands before the run.
        if (at - first >= 2) return first + (at - first) / 2 * 2;
        next = first;
        break;
      }
    }
    p = next;
    reach = kChunk;
  }
  return 0;
}

// The cluster starts from a sure start on, one at a time.
class Boundaries {
 public:
  Boundaries(const GapBuffer& text, qint64 from) : mText(text), mAt(from), mLength(text.Length()) {}

  // The next cluster start (the first is `from` itself); Length() once past
  // the last, and from then on.
  qint64 Next() {
    while (mAt < mLength) {
      if (mRead == mChunk.size()) {
        mChunk = mText.GetText32(mAt, std::min(kChunk, mLength - mAt));
        mRead = 0;
      }
      const qint64 at = mAt++;
      if (mBreaker.BreakBefore(mChunk[mRead++])) return at;
    }
    return mLength;
  }

 private:
  const GapBuffer& mText;
  qint64 mAt;
  const qint64 mLength;
  GraphemeBreaker mBreaker;
  std::u32string mChunk;
  size_t mRead = 0;
};

// The base character of the cluster [start, end): its first character that
// is not a prefixed sign (or the last, if all are); 0 for an empty range.
char32_t BaseOf(const GapBuffer& text, qint64 start, qint64 end) {
  for (qint64 i = start; i < end; ++i) {
    const char32_t c = text.CharAt(i);
    if (i + 1 == end || !GraphemeBreaker::IsPrefix(c)) return c;
  }
  return 0;
}

// Whether the cluster [start, end) goes whole under Backspace.
bool GoesWhole(const GapBuffer& text, qint64 start, qint64 end) {
  const char32_t first = text.CharAt(start);
  if (first == U'\r' || GraphemeBreaker::IsEmojiBase(BaseOf(text, start, end))) return true;
  // A keycap or a symbol asked to show as emoji.
  for (qint64 i = start + 1; i < end; ++i) {
    const char32_t c = text.CharAt(i);
    if (c == 0xFE0F || c == 0x20E3) return true;
  }
  return false;
}

}  // namespace

qint64 ClusterStartBefore(const GapBuffer& text, qint64 p) {
  p = std::min(p, text.Length());
  if (p <= 0) return 0;
  const qint64 from = SureStart(text, p - 1);
  Boundaries walk(text, from);
  qint64 last = from;
  for (qint64 start = walk.Next(); start < p; start = walk.Next()) last = start;
  return last;
}

qint64 ClusterEndAfter(const GapBuffer& text, qint64 p) {
  const qint64 length = text.Length();
  if (p >= length) return length;
  p = std::max<qint64>(p, 0);
  Boundaries walk(text, SureStart(text, p));
  qint64 start = walk.Next();
  while (start <= p) start = walk.Next();
  return start;
}

qint64 ClusterStartAt(const GapBuffer& text, qint64 p) {
  if (p <= 0) return 0;
  if (p >= text.Length()) return text.Length();
  return ClusterStartBefore(text, p + 1);
}

char32_t ClusterBaseAt(const GapBuffer& text, qint64 p) {
  if (p < 0 || p >= text.Length()) return 0;
  const qint64 start = ClusterStartAt(text, p);
  return BaseOf(text, start, ClusterEndAfter(text, start));
}

qint64 BackspaceStart(const GapBuffer& text, qint64 p) {
  p = std::min(p, text.Length());
  if (p <= 0) return 0;
  const qint64 start = ClusterStartBefore(text, p);
  if (p - start < 2 || GoesWhole(text, start, p)) return start;
  return BoundaryAfterRemoval(text, p - 1, p) ? p - 1 : start;
}

bool BoundaryAfterRemoval(const GapBuffer& text, qint64 from, qint64 to) {
  const qint64 length = text.Length();
  if (from <= 0 || to >= length) return true;
  // A sure start before `from` is one in the text without [from, to) too:
  // nothing before `from` changes.
  GraphemeBreaker breaker;
  for (qint64 at = SureStart(text, from - 1); at < from;) {
    const std::u32string chunk = text.GetText32(at, std::min(kChunk, from - at));
    for (char32_t c : chunk) breaker.BreakBefore(c);
    at += static_cast<qint64>(chunk.size());
  }
  return breaker.BreakBefore(text.CharAt(to));
}

qint64 NextClusterWhere(const GapBuffer& text, qint64 offset, qint64 end, const ClusterTest& stop) {
  const qint64 length = text.Length();
  if (offset + 1 >= end || offset >= length) return end;
  Boundaries walk(text, offset < 0 ? 0 : SureStart(text, offset));
  qint64 start = walk.Next();
  while (start <= offset) start = walk.Next();
  while (start < end) {
    // At the text's end a scan sees no character, which stops some.
    if (start == length) return stop(0) ? length : end;
    const qint64 next = walk.Next();
    if (stop(BaseOf(text, start, next))) return start;
    start = next;
  }
  return end;
}

qint64 PreviousClusterWhere(const GapBuffer& text, qint64 offset, const ClusterTest& stop) {
  if (offset <= 1) return 0;
  const qint64 length = text.Length();
  qint64 to = offset - 1 >= length ? length : ClusterStartAt(text, offset - 1);
  std::vector<qint64> starts;
  for (qint64 stretch = kChunk; to > 0; stretch = std::min(stretch * 2, kMostStretch)) {
    const qint64 from = SureStart(text, std::max<qint64>(0, to - stretch));
    starts.clear();
    Boundaries walk(text, from);
    for (qint64 start = walk.Next(); start < to; start = walk.Next()) starts.push_back(start);
    for (size_t i = starts.size(); i-- > 0;) {
      const qint64 end = i + 1 < starts.size() ? starts[i + 1] : to;
      if (stop(BaseOf(text, starts[i], end))) return end;
    }
    to = from;
  }
  return 0;
}

}  // namespace DerizeVizo
