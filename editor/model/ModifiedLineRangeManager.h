#pragma once

// The lines that wait to be highlighted, as ordered ranges of line indices
// that never overlap or touch. The editor adds the lines of every edit; the
// highlighter takes them out, the lines on screen first, then lowest first.
// Every operation takes the list's own re-entrant lock (never held while
// anything else is locked from inside it).

#include "editor/model/DataRange.h"

#include <mutex>
#include <vector>

namespace DerizeVizo {

class ModifiedLineRangeManager {
 public:
  // Marks count lines from firstLine as waiting; a count of 0 or less changes nothing.
  void AddRange(qint64 firstLine, qint64 count);
  // Unmarks one line; true when it was waiting.
  bool RemoveLine(qint64 line);
  // Takes the lowest waiting line; false when nothing waits.
  bool RemoveNextLine(qint64& line);
  // Takes the lowest waiting line and those that follow it without a gap,
  // at most `most` (at least 1): `count` lines from `first`. False when
  // nothing waits (first and count unchanged).
  bool TakeLines(qint64 most, qint64& first, qint64& count);
  void Clear();
  qint64 RangeCount() const;
  std::vector<DataRange> Ranges() const;

 private:
  mutable std::recursive_mutex mLock;
  std::vector<DataRange> mRanges;
};

}  // namespace DerizeVizo
