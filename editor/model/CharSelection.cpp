/*
 * Sorts out how two character ranges lie against each other and uses the answer to add a coloured
 * range to a list free of overlaps. AddSelection compares held ranges with the new one and merges,
 * cuts or removes them before it appends the new one. Held objects are changed in place, so a
 * holder of the pointer sees the cut.
 */
#include "editor/model/CharSelection.h"

#include <algorithm>

namespace DerizeVizo {

CharSelection::CharSelection(qint64 offset, qint64 length, qint64 startLine, qint64 endLine, Color color)
    : DataRange(offset, length), EndLine(endLine), LosesFocus(true), SelectionColor(color), StartLine(startLine) {}

qint64 CharSelection::OverlapsSelection(const CharSelection& other) const {
  const qint64 s0 = Offset();
  const qint64 s1 = EndOffset();
  const qint64 o0 = other.Offset();
  const qint64 o1 = other.EndOffset();
  auto oHolds = [&](qint64 x) { return other.InRange(x); };
  auto sHolds = [&](qint64 x) { return InRange(x); };
  if (s0 == o0 && Length() == other.Length()) return 7;
  if (oHolds(s0) && s1 == o1) return 3;
  if (s0 == o0 && oHolds(s1)) return 6;
  if (sHolds(o0) && !sHolds(o1)) return 1;
  // The first match wins, so the order counts: this 0 to 10 against other 0 to 4 also fits the
  // test for 5, but must answer 4.
  if (oHolds(s0) && !oHolds(s1)) return 4;
  if (oHolds(s0) && oHolds(s1)) return 2;
  if (sHolds(o0) && sHolds(o1)) return 5;
  return 0;
}

CharSelectionPtr CharSelectionManager::AddSelection(const CharSelectionPtr& n) {
  if (!n || n->Length() <= 0) return nullptr;
  for (qint64 i = 0; i < static_cast<qint64>(mSelections.size()); ++i) {
    const CharSelectionPtr e = mSelections[static_cast<size_t>(i)];
    const qint64 code = e->OverlapsSelection(*n);
    if (code == 0) continue;
    if (e->SelectionColor == n->SelectionColor) {
      // Held ranges share no character, so growing n over e cannot make it reach a range already
      // passed.
      const qint64 start = std::min(e->Offset(), n->Offset());
      const qint64 end = std::max(e->EndOffset(), n->EndOffset());
      n->StartLine = std::min(e->StartLine, n->StartLine);
      n->EndLine = std::max(e->EndLine, n->EndLine);
      n->SetOffset(start);
      n->SetLength(end - start);
      mSelections.erase(mSelections.begin() + i);
      --i;
    } else if (code == 1 || code == 5) {
      // n starts inside e after e's start: cut e at n's start; the tail is
      // handled later in this same pass.
      auto tail = std::make_shared<CharSelection>(n->Offset(), e->EndOffset() - n->Offset(), n->StartLine, e->EndLine,
                                                  e->SelectionColor);
      tail->LosesFocus = e->LosesFocus;
      tail->Rounded = e->Rounded;
      // The loop reads the size anew and so meets tail: with e 0 to 10 and n 3 to 5, e becomes 0
      // to 3, and tail 3 to 10 gets code 4 and becomes 5 to 10.
      mSelections.push_back(tail);
      e->SetLength(n->Offset() - e->Offset());
      e->EndLine = n->StartLine;
    } else if (code == 4) {
      const qint64 eEnd = e->EndOffset();
      e->SetLength(eEnd - n->EndOffset());
      e->SetOffset(n->EndOffset());
      e->StartLine = n->EndLine;
    } else {
      // Codes 2, 3, 6 and 7: n covers all of e.
      mSelections.erase(mSelections.begin() + i);
      --i;
    }
  }
  mSelections.push_back(n);
  mSelectionCount = static_cast<qint64>(mSelections.size());
  return n;
}

void CharSelectionManager::Clear() {
  mSelections.clear();
  mSelectionCount = 0;
}

std::vector<CharSelectionPtr> CharSelectionManager::SelectionsForLine(qint64 lineIndex) const {
  std::vector<CharSelectionPtr> result;
  for (const auto& s : mSelections)
    if (s->IsLineIndexInRange(lineIndex)) result.push_back(s);
  return result;
}

}  // namespace DerizeVizo
