// Applying the editor's edits to the line table: short paths for typing and
// deleting one character, a rebuild of the touched lines for everything else.

#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"
#include "editor/model/Utf32.h"

#include <algorithm>

namespace DerizeVizo {

qint64 LineManager::GetNumberOfAffectedLines(qint64 line, qint64 offset, qint64 length) const {
  if (length == 0) return 1;
  const TextLinePtr l = GetLine(line);
  if (!l || l->DelimiterLength == 0) return 1;
  const qint64 end = offset + length;
  const qint64 lineEnd = l->Offset() + l->Length();
  if (end < lineEnd) return 1;
  if (end == lineEnd) return 2;
  return GetLineNumberForOffset(end, 0) - line + 1;
}

void LineManager::FixOffsets(qint64 firstLine, qint64 startOffset) {
  // The lines from firstLine on follow end to end from startOffset (the end of
  // the line before them); they are laid out as they are next fetched, so
  // typing in a long text does not walk every line after the caret.
  (void)startOffset;
  Invalidate(firstLine);
}

void LineManager::RemoveLine(qint64 index) {
  if (index < 0 || index >= Count()) return;
  RemoveLineSymbols(index, index);
  if (!Lines[static_cast<size_t>(index)]->Visible && CurrentInvisibleLines != 0) CurrentInvisibleLines = -1;
  Invalidate(index);
  Lines.erase(Lines.begin() + index);
  if (index == LongestLineIndex)
    NeedsLongestRescan = true;
  else if (index < LongestLineIndex)
    --LongestLineIndex;
}

void LineManager::RemoveLineSlice(qint64 from, qint64 to) {
  const qint64 count = Count();
  if (from < 0) from += count;
  if (to < 1) to += count;
  from = std::max<qint64>(from, 0);
  to = std::min(to, count);
  if (from >= to) return;
  RemoveLineSymbols(from, to - 1);
  if (LongestLineIndex >= from && LongestLineIndex < to)
    NeedsLongestRescan = true;
  else if (LongestLineIndex >= to)
    LongestLineIndex -= to - from;
  for (qint64 i = from; i < to; ++i) {
    if (!Lines[static_cast<size_t>(i)]->Visible && CurrentInvisibleLines != 0) {
      CurrentInvisibleLines = -1;
      break;
    }
  }
  Invalidate(from);
  Lines.erase(Lines.begin() + from, Lines.begin() + to);
}

void LineManager::Replace(qint64 offset, qint64 length, QStringView text, bool userEdit) {
  // Only the count and the first character matter here: a big paste is not
  // copied again as code points.
  Replace(offset, length, Utf32::Count(text), Utf32::First(text), userEdit);
}

void LineManager::Replace(qint64 offset, qint64 length, qint64 textLength, char32_t first, bool userEdit) {
  if (Lines.empty()) return;
  qint64 n = GetLineNumberForOffset(offset, length);

  // A lone CR ending the line above that now meets an LF at this line's start
  // forms one CR LF line end: describe the same edit from the start of the line
  // above, so that both lines are rebuilt together.
  if (n > 0 && n < Count()) {
    const TextLine& line = *GetLine(n);
    const TextLine& above = *GetLine(n - 1);
    if (above.DelimiterLength == 1 && TextStorage->CharAt(above.EndOffset() - 1) == U'\r' &&
        line.Offset() < TextStorage->Length() && TextStorage->CharAt(line.Offset()) == U'\n') {
      const qint64 start = above.Offset();
      Replace(start, length + (offset - start), (offset - start) + textLength, TextStorage->CharAt(start), userEdit);
      return;
    }
  }

  if (userEdit) LineNeedsIndentation(n);
  const qint64 oldCount = Count();
  TextLinePtr line = GetLine(n);
  if (line) {
    // Edits that touch the two characters of a CR LF line end change the
    // shape of the line, so they take the rebuilding path.
    const bool touchesCrLf = line->DelimiterLength == 2 && ((length == 0 && offset == line->EndOffset() - 1) ||
                                                            (length == 1 && offset >= line->EndOffset() - 2));
    HighlightContextPtr carried;
    if (length > 0) {
      const qint64 k = GetNumberOfAffectedLines(n, offset, length);
      const qint64 lastIndex = std::min(n + k - 1, Count() - 1);
      const TextLinePtr last = GetLine(lastIndex);
      if (k >= 2 && InvisibleLines() >= 1) CurrentInvisibleLines = -1;
      carried = last->Context();
      line->SetLength(last->EndOffset() - line->Offset());
      line->DelimiterLength = last->DelimiterLength;
      RemoveLineSlice(n + 1, n + k);
      if (k == 1)
        line->InvalidateWordsForEdit(line->Length(), offset - line->Offset(), length, textLength);
      else
        line->InvalidateWords();
    }

    const bool oneCharTyped = length == 0 && textLength == 1 && first != U'\r' && first != U'\n' && !touchesCrLf;
    const bool oneCharDeleted = length == 1 && textLength == 0 && !touchesCrLf;

    if (oneCharTyped) {
      RemoveLineSymbols(n, n);
      line->SetLength(line->Length() + 1);
      FixOffsets(n + 1, line->EndOffset());
      line->InvalidateWordsForEdit(line->Length() - 1, offset - line->Offset(), 0, 1);
      NotifyLineChangedRange(n, 1);
      if (line->Length() > LongestLineLength) {
        LongestLineIndex = n;
        LongestLineLength = line->Length();
        NotifyMaxLineLengthChanged(n);
      }
    } else if (oneCharDeleted) {
      RemoveLineSymbols(n, n);
      line->SetLength(line->Length() - 1);
      FixOffsets(n + 1, line->EndOffset());
      // (The words were let go above, with the edit.)
      NotifyLineChangedRange(n, 1);
      if (n == LongestLineIndex) {
        NeedsLongestRescan = true;
      } else if (line->Length() > LongestLineLength) {
        // Joining two lines can make a new longest line.
        LongestLineIndex = n;
        LongestLineLength = line->Length();
        NotifyMaxLineLengthChanged(n);
      }
    } else {
      if (line->Folded && offset == line->EndOffset() - line->DelimiterLength) ToggleLineFolding(n);
      const qint64 newLength = line->Length() - length + textLength;
      const TextLinePtr old = line;
      RemoveLine(n);
      const qint64 created =
          CreateLines(n, old->Offset(), newLength, old->Indent(), old->IsContinuedFromLine(), userEdit);
      if (created > 0) {
        Lines[static_cast<size_t>(n)]->AdoptLine(*old);
        // One line made again from one: it may take over the old line's runs.
        if (created == 1)
          Lines[static_cast<size_t>(n)]->AdoptTokens(*old, length > 0 ? -1 : offset - old->Offset(), textLength);
        if (newLength != 0) FixOffsets(n + created, GetLine(std::max<qint64>(n + created - 1, 0))->EndOffset());
        if (carried) {
          Lines[static_cast<size_t>(n)]->SetContext(carried);
          NotifyLineChangedRange(n, 1);
        }
      }
    }
  }
  if (NeedsLongestRescan) RescanLengths();
  if (Count() != oldCount) {
    // Row caches were filled for the old line numbers.
    if (CurrentInvisibleLines > 0) CurrentInvisibleLines = -1;
    NotifyLineCountChanged();
  }
}

}  // namespace DerizeVizo
