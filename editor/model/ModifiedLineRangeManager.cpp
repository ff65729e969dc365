/*
 * Keeps a sorted vector of line ranges, each running from Offset up to but not including
 * EndOffset. AddRange merges whatever overlaps or touches the new lines, while the removing
 * methods shrink, split or drop ranges, so order and gaps hold between calls. The mutex must be
 * re-entrant because RemoveNextLine calls RemoveLine while holding it.
 */
#include "editor/model/ModifiedLineRangeManager.h"

#include <algorithm>

namespace DerizeVizo {

void ModifiedLineRangeManager::AddRange(qint64 firstLine, qint64 count) {
  if (count <= 0) return;
  std::lock_guard lock(mLock);
  const qint64 end = firstLine + count;
  // Passes over only the ranges that end before firstLine; one ending exactly there touches and is
  // merged. With [2,5) and [8,10) waiting, adding 3 lines from 5 first gives [2,8), and the loop
  // below then absorbs [8,10) to make [2,10).
  size_t i = 0;
  while (i < mRanges.size() && mRanges[i].EndOffset() < firstLine) ++i;
  if (i == mRanges.size() || mRanges[i].Offset() > end) {
    mRanges.insert(mRanges.begin() + static_cast<qsizetype>(i), DataRange(firstLine, count));
    return;
  }
  DataRange& r = mRanges[i];
  const qint64 newStart = std::min(r.Offset(), firstLine);
  qint64 newEnd = std::max(r.EndOffset(), end);
  while (i + 1 < mRanges.size() && mRanges[i + 1].Offset() <= newEnd) {
    newEnd = std::max(newEnd, mRanges[i + 1].EndOffset());
    mRanges.erase(mRanges.begin() + static_cast<qsizetype>(i) + 1);
  }
  mRanges[i] = DataRange(newStart, newEnd - newStart);
}

bool ModifiedLineRangeManager::RemoveLine(qint64 line) {
  std::lock_guard lock(mLock);
  for (size_t i = 0; i < mRanges.size(); ++i) {
    DataRange& r = mRanges[i];
    // The ranges are sorted, so once one starts past the line, no later one can hold it.
    if (line < r.Offset()) return false;
    if (r.EndOffset() <= line) continue;
    if (line == r.Offset()) {
      r.SetLength(r.Length() - 1);
      r.SetOffset(line + 1);
      if (r.Length() == 0) mRanges.erase(mRanges.begin() + static_cast<qsizetype>(i));
    } else if (line == r.EndOffset() - 1) {
      r.SetLength(r.Length() - 1);
      if (r.Length() == 0) mRanges.erase(mRanges.begin() + static_cast<qsizetype>(i));
    } else {
      // Read before SetLength moves the end. Removing 5 from [3,9) leaves [3,5) and inserts [6,9);
      // neither part is empty, as the first and last lines are handled above.
      const qint64 oldEnd = r.EndOffset();
      r.SetLength(line - r.Offset());
      mRanges.insert(mRanges.begin() + static_cast<qsizetype>(i) + 1, DataRange(line + 1, oldEnd - line - 1));
    }
    return true;
  }
  return false;
}

bool ModifiedLineRangeManager::RemoveNextLine(qint64& line) {
  std::lock_guard lock(mLock);
  if (mRanges.empty()) return false;
  line = mRanges.front().Offset();
  RemoveLine(line);
  return true;
}

bool ModifiedLineRangeManager::TakeLines(qint64 most, qint64& first, qint64& count) {
  std::lock_guard lock(mLock);
  if (mRanges.empty()) return false;
  DataRange& r = mRanges.front();
  first = r.Offset();
  // With [4,10) waiting and most at 4, this takes 4 lines from 4 and leaves [8,10). Only the first
  // range is used, so fewer than most may come back while others still wait.
  count = std::min(r.Length(), std::max<qint64>(1, most));
  if (count == r.Length()) {
    mRanges.erase(mRanges.begin());
  } else {
    r.SetOffset(first + count);
    r.SetLength(r.Length() - count);
  }
  return true;
}

void ModifiedLineRangeManager::Clear() {
  std::lock_guard lock(mLock);
  mRanges.clear();
}

qint64 ModifiedLineRangeManager::RangeCount() const {
  std::lock_guard lock(mLock);
  return static_cast<qint64>(mRanges.size());
}

std::vector<DataRange> ModifiedLineRangeManager::Ranges() const {
  std::lock_guard lock(mLock);
  return mRanges;
}

}  // namespace DerizeVizo
