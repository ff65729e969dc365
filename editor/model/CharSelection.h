#pragma once

// A coloured range of characters and the first and last line it touches:
// the editor's highlighted ranges, a matching bracket, word backgrounds.
// CharSelectionManager keeps ranges that never share a character: a new range
// takes over what it covers of ranges of another colour (cutting one in two
// when it falls inside it) and absorbs overlapping ranges of its own colour.
// Ranges that only touch stay separate.

#include "editor/model/Colors.h"
#include "editor/model/DataRange.h"

#include <memory>
#include <vector>

namespace DerizeVizo {

class CharSelection : public DataRange {
 public:
  CharSelection(qint64 offset, qint64 length, qint64 startLine, qint64 endLine, Color color);

  bool IsLineIndexInRange(qint64 lineIndex) const { return StartLine <= lineIndex && lineIndex <= EndLine; }
  // How this range lies against the other: 7 same range, 3 trailing part,
  // 6 leading part, 1 other starts inside this one and runs to its end or
  // beyond, 4 this starts inside the other and runs beyond it, 2 strictly
  // inside the other, 5 other strictly inside this, 0 nothing in common.
  qint64 OverlapsSelection(const CharSelection& other) const;

  qint64 EndLine = 0;
  bool LosesFocus = true;
  bool Rounded = false;
  Color SelectionColor = kBlack;
  qint64 StartLine = 0;
};

using CharSelectionPtr = std::shared_ptr<CharSelection>;

class CharSelectionManager {
 public:
  // Adjusts the held ranges, adds `selection` (the object itself) and returns
  // it; a range of length 0 or less is refused with null.
  CharSelectionPtr AddSelection(const CharSelectionPtr& selection);
  void Clear();
  // A new list of the held ranges that touch the line, in list order.
  std::vector<CharSelectionPtr> SelectionsForLine(qint64 lineIndex) const;
  qint64 SelectionCount() const { return mSelectionCount; }
  const std::vector<CharSelectionPtr>& Selections() const { return mSelections; }

 private:
  qint64 mSelectionCount = 0;
  std::vector<CharSelectionPtr> mSelections;
};

}  // namespace DerizeVizo
