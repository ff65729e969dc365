// Folding blocks of lines and mapping between visible rows and line indices.

#include "editor/model/LineManager.h"

#include <vector>

namespace DerizeVizo {

// `force` skips the test that the line still starts a block. The highlighter passes it so that a
// folded line whose opening was edited away can still be checked.
qint64 LineManager::NextBlockEndLine(qint64 lineIndex, bool force) {
  const TextLinePtr line = GetLine(lineIndex);
  if (!line) return -1;
  if (!force && !line->IsBlockStart()) return -1;
  return BlockPartnerLine(lineIndex, line->BlockStartRule().get(), true);
}

qint64 LineManager::PreviousBlockStartLine(qint64 lineIndex, bool force) {
  const TextLinePtr line = GetLine(lineIndex);
  if (!line) return -1;
  if (!force && !line->IsBlockEnd()) return -1;
  return BlockPartnerLine(lineIndex, line->BlockEndRule().get(), false);
}

qint64 LineManager::BlockPartnerLine(qint64 lineIndex, const RegEx* rule, bool forward) {
  // Walking away from the line, a line that closes (forward: ends, backward:
  // starts) a block at depth 0 is the partner; blocks of the same rule in
  // between nest. A line that does both leaves the depth as it is.
  qint64 depth = 0;
  const qint64 step = forward ? 1 : -1;
  for (qint64 i = lineIndex + step, last = Count() - 1; forward ? i <= last : i >= 0; i += step) {
    const TextLine* l = Lines[static_cast<size_t>(i)].get();
    if (!l) continue;
    const bool isEnd = l->IsBlockEnd(rule);
    const bool isStart = l->IsBlockStart(rule);
    const bool closes = forward ? isEnd : isStart;
    const bool opens = forward ? isStart : isEnd;
    if (closes && depth == 0) return i;
    if (opens && !closes)
      ++depth;
    else if (closes && !opens)
      --depth;
  }
  return -1;
}

// Returns the block's start line, or -1 with nothing changed when no complete block is found. The
// fold state is kept on the start line alone, so toggling from the end line first looks up the
// start.
qint64 LineManager::ToggleLineFolding(qint64 lineIndex) {
  const TextLinePtr line = GetLine(lineIndex);
  if (!line) return -1;
  if (!line->IsBlockStart() && !line->IsBlockEnd()) return -1;
  qint64 start;
  qint64 end;
  const RegEx* rule;
  // A line that both ends one block and starts another toggles the one it starts.
  if (line->IsBlockStart()) {
    start = lineIndex;
    end = NextBlockEndLine(lineIndex, false);
    if (end < 0) return -1;
    rule = line->BlockStartRule().get();
  } else {
    start = PreviousBlockStartLine(lineIndex, false);
    if (start < 0) return -1;
    rule = line->BlockEndRule().get();
    end = lineIndex;
  }
  TextLine& startLine = *Lines[static_cast<size_t>(start)];
  startLine.Folded = !startLine.Folded;
  const bool folding = startLine.Folded;
  if (folding) {
    // The start line stays visible to carry the fold; the end line is hidden with the rest.
    for (qint64 i = start + 1; i <= end; ++i) Lines[static_cast<size_t>(i)]->Visible = false;
  } else {
    // Nested blocks of the same rule that are still folded stay hidden, and
    // everything inside a hidden block stays hidden.
    std::vector<bool> stack{true};
    for (qint64 i = start + 1; i <= end; ++i) {
      TextLine& l = *Lines[static_cast<size_t>(i)];
      // Set before the stack changes, so a nested start line shows as its surroundings do and an
      // end line as its block does. Opening 2 to 8 with 4 to 6 still folded shows 3, 4, 7 and 8.
      l.Visible = stack.back();
      const bool isStart = l.IsBlockStart(rule);
      const bool isEnd = l.IsBlockEnd(rule);
      if (isStart && !isEnd) {
        stack.push_back(!l.Folded && stack.back());
      } else if (isEnd && !isStart) {
        // The toggled block's own end finds only the bottom entry, which must stay for `back()` to
        // be valid.
        if (stack.size() > 1) stack.pop_back();
      }
    }
  }
  // Marks the count stale; the recount also empties the row caches, so every change to `Visible`
  // needs this.
  CurrentInvisibleLines = -1;
  NotifyLineCountChanged();
  return start;
}

// Blocks inside an already folded one are folded too, so opening the outer one later leaves them
// closed.
void LineManager::FoldAll() {
  const qint64 last = Count() - 1;
  for (qint64 i = 0; i <= last; ++i) {
    const TextLinePtr line = GetLine(i);
    if (line && line->IsBlockStart() && !line->Folded) ToggleLineFolding(i);
  }
}

void LineManager::UnfoldAll() {
  const qint64 before = Count() - InvisibleLines();
  for (const auto& line : Lines) {
    line->Folded = false;
    line->Visible = true;
  }
  CurrentInvisibleLines = -1;
  if (Count() - InvisibleLines() != before) NotifyLineCountChanged();
}

// Works outward: an inner fold is opened while its start line is still hidden, so when the outer
// one opens, the inner lines show as well.
void LineManager::RevealLine(qint64 lineIndex) {
  for (qint64 i = lineIndex; i >= 0; --i) {
    if (LineAt(i)->Folded) ToggleLineFolding(i);
    if (LineAt(i)->Visible) break;
  }
}

bool LineManager::ShowLinesOfALostFold(qint64 lineIndex) {
  const TextLinePtr line = GetLine(lineIndex);
  if (!line || !line->Visible) return false;
  if (line->Folded && line->IsBlockStart()) return false;
  // A fold whose opening line was edited away (its bracket deleted, say)
  // would otherwise keep its lines hidden with no mark left to open them.
  bool changed = line->Folded;
  line->Folded = false;
  for (qint64 i = lineIndex + 1, n = Count(); i < n;) {
    TextLine& l = *Lines[static_cast<size_t>(i)];
    if (l.Visible) break;
    l.Visible = true;
    changed = true;
    const qint64 end = l.Folded && l.IsBlockStart() ? NextBlockEndLine(i, false) : -1;
    // An inner fold that still has its start and end keeps its lines hidden: only its start line
    // is shown, and the walk resumes after its end.
    i = end > i ? end + 1 : i + 1;
  }
  if (!changed) return false;
  CurrentInvisibleLines = -1;
  NotifyLineCountChanged();
  return true;
}

// Looks downward first, then upward when everything below is hidden; -1 if no line is visible.
qint64 LineManager::NextVisibleLine(qint64 lineIndex) {
  if (InvisibleLines() == 0) return lineIndex;
  for (qint64 i = lineIndex, n = Count(); i < n; ++i)
    if (LineAt(i)->Visible) return i;
  return PreviousVisibleLine(lineIndex);
}

qint64 LineManager::PreviousVisibleLine(qint64 lineIndex) {
  if (InvisibleLines() == 0) return lineIndex;
  for (qint64 i = lineIndex; i >= 0; --i)
    if (LineAt(i)->Visible) return i;
  return -1;
}

qint64 LineManager::InvisibleLines() {
  if (CurrentInvisibleLines < 0) CurrentInvisibleLines = CalculateInvisibleLines();
  return CurrentInvisibleLines;
}

qint64 LineManager::CalculateInvisibleLines() {
  NeededCache.clear();
  VisibleCache.clear();
  qint64 hidden = 0;
  for (const auto& line : Lines)
    if (!line->Visible) ++hidden;
  return hidden;
}

qint64 LineManager::GetNumberOfLinesNeededToView(qint64 row) {
  // Must come before the cache lookup, since a pending recount clears old entries.
  if (InvisibleLines() == 0) return row;
  auto cached = NeededCache.constFind(row);
  if (cached != NeededCache.constEnd()) return cached.value();
  qint64 visible = 0;
  for (qint64 i = 0, n = Count(); i < n; ++i) {
    if (Lines[static_cast<size_t>(i)]->Visible) ++visible;
    if (visible > row) {
      NeededCache.insert(row, i);
      return i;
    }
  }
  NeededCache.insert(row, Count() - 1);
  return Count() - 1;
}

qint64 LineManager::GetNumberOfVisibleLinesUpToLine(qint64 lineIndex) {
  if (InvisibleLines() == 0) return lineIndex;
  auto cached = VisibleCache.constFind(lineIndex);
  if (cached != VisibleCache.constEnd()) return cached.value();
  qint64 hidden = 0;
  for (qint64 i = 0; i <= lineIndex; ++i)
    if (!LineAt(i)->Visible) ++hidden;
  VisibleCache.insert(lineIndex, lineIndex - hidden);
  return lineIndex - hidden;
}

}  // namespace DerizeVizo
