#include "editor/model/KeptScan.h"

#include "editor/model/RegEx.h"

#include <algorithm>
#include <limits>

namespace DerizeVizo {

bool KeptScan::Whole(RegEx& rule, QStringView text) {
  mStretches.clear();
  mSize = -1;
  mFound = rule.Matches(text, true);
  mMatchAt = -1;
  return mFound;
}

qsizetype KeptScan::Advance(RegEx& rule, QStringView text, qsizetype s, qsizetype until) {
  const qsizetype n = text.size();
  qsizetype window = kWindow;
  while (s < until && s <= n) {
    const qsizetype cut = s + window < n ? s + window : n;
    const bool whole = cut == n;
    // What a stretch searched whole read includes where the text ends.
    const qsizetype read = whole ? n + 1 : cut;
    qsizetype at = s;
    switch (rule.SearchCut(text, s, cut, at)) {
      case RegEx::CutOutcome::Failed:
        return -1;
      case RegEx::CutOutcome::Found:
        if (at > s) mStretches.push_back({s, at, read});
        mFound = true;
        mMatchAt = at;
        mMatchCut = read;
        return at;
      case RegEx::CutOutcome::NoMatch:
        mStretches.push_back({s, whole ? n + 1 : cut, read});
        if (whole) return n + 1;
        s = cut;
        window = kWindow;
        break;
      case RegEx::CutOutcome::Partial:
        if (at > s) {
          mStretches.push_back({s, at, read});
          s = at;
          window = kWindow;
        } else {
          // The first start itself looks further: a wider cut.
          window *= 64;
        }
        break;
    }
  }
  return s;
}

bool KeptScan::Scan(RegEx& rule, QStringView text) {
  if (rule.ActsOnWholeSearch()) return Whole(rule, text);
  mStretches.clear();
  mFound = false;
  mMatchAt = -1;
  mSize = text.size();
  if (Advance(rule, text, 0, std::numeric_limits<qsizetype>::max()) < 0) return Whole(rule, text);
  return mFound;
}

bool KeptScan::Rescan(RegEx& rule, QStringView text, qsizetype prefix, qsizetype suffix) {
  const qsizetype n = text.size(), oldN = mSize;
  if (oldN < 0 || prefix < 0 || suffix < 0 || prefix + suffix > std::min(oldN, n) || rule.ActsOnWholeSearch())
    return Scan(rule, text);
  const int lookbehind = rule.MaxLookbehind();
  if (lookbehind < 0) return Scan(rule, text);
  // (One more than the lookbehind: a start also tells by the character
  // before it whether a line begins there.)
  const qsizetype behind = lookbehind + 1;
  const qsizetype oldSuffixAt = oldN - suffix, delta = n - oldN;

  std::vector<Stretch> old = std::move(mStretches);
  const bool oldFound = mFound;
  const qsizetype oldMatchAt = mMatchAt, oldMatchCut = mMatchCut;
  mStretches.clear();
  mFound = false;
  mMatchAt = -1;
  mSize = n;
  // What read only text before the edit stays.
  size_t kept = 0;
  while (kept < old.size() && old[kept].cut <= prefix) mStretches.push_back(old[kept++]);
  if (kept == old.size() && oldFound && oldMatchCut <= prefix) {
    mFound = true;
    mMatchAt = oldMatchAt;
    mMatchCut = oldMatchCut;
    return true;
  }
  const qsizetype resume = mStretches.empty() ? 0 : mStretches.back().to;
  // From here on a start reads only characters that were there before, moved.
  const qsizetype same = oldSuffixAt + delta + behind;
  qsizetype reached = Advance(rule, text, resume, same);
  if (reached < 0) return Whole(rule, text);
  if (mFound || reached > n) return mFound;
  const qsizetype oldFrom = reached - delta;
  if (oldFound && oldMatchAt < oldFrom) {
    // The match the last scan stopped at lay where the text changed: the
    // starts after it were never tried.
    reached = Advance(rule, text, reached, std::numeric_limits<qsizetype>::max());
    if (reached < 0) return Whole(rule, text);
    return mFound;
  }
  if (!oldFound && (old.empty() || old.back().to != oldN + 1)) return Scan(rule, text);
  for (const Stretch& s : old) {
    if (s.to <= oldFrom) continue;
    mStretches.push_back({std::max(s.from, oldFrom) + delta, s.to + delta, s.cut + delta});
  }
  if (oldFound) {
    mFound = true;
    mMatchAt = oldMatchAt + delta;
    mMatchCut = oldMatchCut + delta;
  }
  return mFound;
}

}  // namespace DerizeVizo
