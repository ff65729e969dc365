#include "editor/model/LineManager.h"

#include "base/LargeBuffers.h"

#include "editor/model/Exceptions.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/MessageCentre.h"
#include "editor/model/PreparedText.h"
#include "editor/model/RecordDisposal.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DerizeVizo {

LineManager::LineManager(std::shared_ptr<GapBuffer> buffer, qint64 tabWidth) : TextStorage(std::move(buffer)) {
  NeedsLongestRescan = false;
  LineEnding = QStringLiteral("\r");
  mTabwidth = tabWidth;
}

LineManager::~LineManager() = default;

MessageType LineManager::SelfType() const {
  if (auto self = weak_from_this().lock()) return MessageType::Of(std::shared_ptr<const void>(self));
  return MessageType::Of(static_cast<const void*>(this));
}

void LineManager::Send(Notice kind, const QVariant& value, const QVariant& extra) {
  auto message = Message::Notice(SelfType(), kind);
  if (value.isValid()) message->AddInfo(Message::kValue, value);
  if (extra.isValid()) message->AddInfo(Message::kExtra, extra);
  MessageCentre::SendMessage(message);
}

void LineManager::NotifyLineChangedRange(qint64 firstLine, qint64 count) {
  if (count <= 0) return;
  Send(Notice::LinesChanged, QVariant::fromValue<qint64>(firstLine), QVariant::fromValue<qint64>(count));
}

void LineManager::NotifyLineCountChanged() { Send(Notice::LineCountChanged, QVariant::fromValue<qint64>(Count())); }

void LineManager::NotifyMaxLineLengthChanged(qint64 lineIndex) {
  Send(Notice::LongestLineChanged, QVariant::fromValue<qint64>(lineIndex));
}

qint64 LineManager::TextLength() const { return TextStorage->Length(); }

void LineManager::Validate(qint64 index) const {
  if (index < mValidLines) return;
  index = std::min(index, Count() - 1);
  qint64 running = mValidLines > 0 ? Lines[static_cast<size_t>(mValidLines - 1)]->EndOffset() : 0;
  for (qint64 i = mValidLines; i <= index; ++i) {
    TextLine& line = *Lines[static_cast<size_t>(i)];
    line.SetOffset(running);
    running += line.Length();
  }
  mValidLines = std::max(mValidLines, index + 1);
}

TextLinePtr LineManager::GetLine(qint64 index) const {
  if (index < 0 || index >= Count()) return nullptr;
  Validate(index);
  return Lines[static_cast<size_t>(index)];
}

const TextLinePtr& LineManager::LineAt(qint64 index) const {
  if (index < 0 || index >= Count())
    throw OutOfBoundsException(
        QStringLiteral("Line index %1 is outside the %2 lines of the text.").arg(index).arg(Count()));
  Validate(index);
  return Lines[static_cast<size_t>(index)];
}

TextLinePtr LineManager::GetLongestLine() const { return GetLine(LongestLineIndex); }

void LineManager::SetTabWidth(qint64 tabWidth) {
  mTabwidth = tabWidth;
  for (const auto& line : Lines) line->SetTabWidth(tabWidth);
}

void LineManager::ClearDirtyLines() {
  for (const auto& line : Lines) line->IsDirty = false;
}

void LineManager::MarkAllLinesAsChanged() { NotifyLineChangedRange(0, Count()); }

// --- building lines ---------------------------------------------------------

namespace {

// The index of the first CR or LF at or after `from` in text, or text.size().
// Lines of prose are a few dozen characters long, so the search must be fast
// to its first hit as well as over long stretches: 32 bytes are compared at
// a time and the hit is read off the comparison's mask.
template <class Char>
size_t NextLineBreak(std::span<const Char> text, size_t from) {
  const Char* p = text.data();
  const size_t n = text.size();
  size_t i = from;
#if defined(__SSE2__)
  constexpr size_t kLanes = 16 / sizeof(Char);
  auto equal = [](__m128i a, __m128i b) {
    if constexpr (sizeof(Char) == 1)
      return _mm_cmpeq_epi8(a, b);
    else if constexpr (sizeof(Char) == 2)
      return _mm_cmpeq_epi16(a, b);
    else
      return _mm_cmpeq_epi32(a, b);
  };
  auto splat = [](int c) {
    if constexpr (sizeof(Char) == 1)
      return _mm_set1_epi8(static_cast<char>(c));
    else if constexpr (sizeof(Char) == 2)
      return _mm_set1_epi16(static_cast<short>(c));
    else
      return _mm_set1_epi32(c);
  };
  const __m128i cr = splat('\r'), lf = splat('\n');
  auto hits = [&](const Char* at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // One mask bit per byte: a character of k bytes sets k bits.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(equal(v, cr), equal(v, lf))));
  };
  for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
    const unsigned low = hits(p + i), high = hits(p + i + kLanes);
    if ((low | high) == 0) continue;
    const unsigned both = low | (high << 16);
    return i + static_cast<size_t>(std::countr_zero(both)) / sizeof(Char);
  }
#endif
  for (; i < n; ++i)
    if (p[i] == U'\r' || p[i] == U'\n') return i;
  return n;
}

// How many lines end in text: CR LF counts once. `crBefore` says the text
// follows a CR, so that a leading LF completes that line end.
template <class Char>
qint64 CountLineEnds(std::span<const Char> text, bool crBefore) {
  qint64 count = 0;
  for (size_t i = NextLineBreak(text, 0); i < text.size(); i = NextLineBreak(text, i + 1)) {
    if (text[i] == U'\n' && (i > 0 ? text[i - 1] == U'\r' : crBefore)) continue;
    ++count;
  }
  return count;
}

}  // namespace

// (Line ends are ASCII: a mixed store is read in its cells.)
template <class Each>
void LineManager::FindLineLengths(qint64 offset, qint64 length, Each&& each) {
  const GapBuffer::Spans spans = TextStorage->GetSpans(offset, length);
  spans.VisitCells([&](const auto& pieces) { FindLineLengths(pieces, each); });
}

template <class Pieces, class Each>
void LineManager::FindLineLengths(const Pieces& spans, Each& each) {
  const qint64 n = spans.size();
  if (n == 0) return;
  const QString remembered = LineEnding;
  bool found = false;
  const qint64 firstSize = static_cast<qint64>(spans.first.size());
  auto at = [&](qint64 i) -> char32_t { return spans[i]; };
  auto next = [&](qint64 i) -> qint64 {
    if (i < firstSize) {
      const qint64 j = static_cast<qint64>(NextLineBreak(spans.first, static_cast<size_t>(i)));
      if (j < firstSize) return j;
      i = firstSize;
    }
    return firstSize + static_cast<qint64>(NextLineBreak(spans.second, static_cast<size_t>(i - firstSize)));
  };
  auto note = [&](const char* ending) {
    if (!found) {
      LineEnding = QString::fromLatin1(ending);
      found = true;
    }
  };
  qint64 start = 0;
  for (qint64 i = next(0); i < n; i = next(i + 1)) {
    if (at(i) == U'\r') {
      if (i + 1 < n && at(i + 1) == U'\n') {
        note("\r\n");
        each(i + 2 - start, qint64(2));
        ++i;
      } else {
        note("\r");
        each(i + 1 - start, qint64(1));
      }
    } else {
      note("\n");
      each(i + 1 - start, qint64(1));
    }
    start = i + 1;
  }
  each(n - start, qint64(0));
  if (!found) LineEnding = remembered;
}

void LineManager::NoteLongest(qint64 index) {
  const TextLinePtr& line = Lines[static_cast<size_t>(index)];
  if (line->Length() > LongestLineLength) {
    LongestLineIndex = index;
    LongestLineLength = line->Length();
    NotifyMaxLineLengthChanged(index);
  }
}

void LineManager::AppendLine(const TextLinePtr& line) {
  Lines.push_back(line);
  NoteLongest(Count() - 1);
}

void LineManager::InsertLine(qint64 index, const TextLinePtr& line) {
  Invalidate(index);
  Lines.insert(Lines.begin() + index, line);
  // The recorded longest line moves with the lines inserted before it.
  if (LongestLineIndex >= index) ++LongestLineIndex;
  NoteLongest(index);
}

qint64 LineManager::CreateLines(qint64 firstLine, qint64 offset, qint64 length, qint64 indent, qint64 continuedFrom,
                                bool markDirty) {
  const bool linesFollow = firstLine < Count();
  // Lines made at the end of the table go straight into it.
  const bool atEnd = firstLine >= Count();
  TextLineList made;
  TextLineList& target = atEnd ? Lines : made;
  const size_t before = target.size();
  {
    // The table is sized once for the lines about to be made: growing it by
    // doubling would copy it again and again and, at its last step, hold the
    // old and the new copy at once (tens of MB for millions of lines). Room
    // is at least doubled, so that lines added one by one stay linear.
    const qint64 ends = TextStorage->GetSpans(offset, length).VisitCells([](const auto& pieces) {
      const bool crEndsFirst = !pieces.first.empty() && pieces.first.back() == U'\r';
      return CountLineEnds(pieces.first, false) + CountLineEnds(pieces.second, crEndsFirst);
    });
    const size_t needed = before + static_cast<size_t>(ends) + 1;
    if (needed > target.capacity())
      target.reserve(std::max(needed, target.empty() ? size_t(0) : target.capacity() * 2));
  }
  qint64 sum = 0;
  // The first of the longest new lines, found as they are made.
  qint64 longest = -1;
  qint64 longestLength = -1;
  auto make = [&](qint64 lineLength, qint64 delimiter) {
    auto line = MakeTextLine(offset + sum, lineLength, delimiter, mTabwidth, indent, continuedFrom);
    if (markDirty) line->IsDirty = true;
    if (lineLength > longestLength) {
      longestLength = lineLength;
      longest = static_cast<qint64>(target.size() - before);
    }
    target.push_back(std::move(line));
    sum += lineLength;
  };
  FindLineLengths(offset, length, [&](qint64 lineLength, qint64 delimiter) {
    // The rest after the last line end is made below, and only when no line follows.
    if (delimiter > 0) make(lineLength, delimiter);
  });
  if (!linesFollow) make(length - sum, 0);
  const qint64 count = static_cast<qint64>(target.size() - before);
  // The new lines' offsets are right when the line before them is.
  const bool followsValidLine = firstLine <= mValidLines;
  Invalidate(firstLine);
  if (!atEnd) {
    // One insertion for the whole batch keeps large pastes linear.
    Lines.insert(Lines.begin() + firstLine, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    if (LongestLineIndex >= firstLine) LongestLineIndex += count;
  }
  if (followsValidLine) mValidLines = firstLine + count;
  // Only the first of the longest new lines can become the longest line
  // (a line must be longer than the longest so far): one notice, not one
  // for every line that was the longest for a moment.
  if (longest >= 0) NoteLongest(firstLine + longest);
  NotifyLineChangedRange(firstLine, count);
  return count;
}

void LineManager::Clear() {
  // Records from this many on go away to be dropped: fewer are dropped here
  // faster than handed over.
  constexpr size_t kDropAwayFrom = 16384;
  if (RecordsPlain && Lines.size() >= kDropAwayFrom) {
    // Plain records hold no symbols: nothing to report, nothing to read.
    RecordDisposal::DropAway(std::move(Lines));
    Lines = TextLineList();
  } else {
    if (!Lines.empty()) RemoveLineSymbols(0, Count() - 1);
    Lines.clear();
  }
  mValidLines = 0;
  LongestLineIndex = -1;
  LongestLineLength = 0;
  LineEnding = QStringLiteral("\r");
  CurrentInvisibleLines = -1;
  mFirstLineForIndentation = 0;
  mLastLineForIndentation = -1;
}

void LineManager::SetText(qint64 length) {
  Clear();
  CreateLines(0, 0, length, 0, -1, false);
  NotifyLineCountChanged();
  NotifyMaxLineLengthChanged(LongestLineIndex);
}

void LineManager::PrepareLines(PreparedText& text) {
  text.mStorage->Span(0, text.mLength).VisitCells([&](const auto& pieces) { PrepareLines(text, pieces.first); });
}

void LineManager::PrepareLines(PreparedText& text, QStringView units) {
  PrepareLines(text, std::span<const char16_t>(units.utf16(), static_cast<size_t>(units.size())));
}

template <class Char>
void LineManager::PrepareLines(PreparedText& text, std::span<const Char> chars) {
  TextLineList& lines = text.mLines;
  lines.clear();
  // The text is not read twice over: the list is sized from the line ends
  // of a first stretch, with some to spare (lines shorter further on only
  // make it grow), no larger than a line a character.
  constexpr size_t kSample = size_t(1) << 16;
  const size_t n = chars.size();
  const size_t sampled = std::min(n, kSample);
  size_t count = static_cast<size_t>(CountLineEnds(chars.first(sampled), false)) + 1;
  if (sampled < n)
    count = std::min(n + 1, static_cast<size_t>(double(count) * (double(n) / double(sampled)) * 1.125) + 1);
  lines.reserve(count);
  text.mLongestIndex = -1;
  text.mLongestLength = 0;
  text.mLineEnding.clear();
  qint64 start = 0;
  // A fault a page as the list fills would cost more than its records: the
  // list's pages for the next stretch of records are asked for in one call.
  // Never more than a stretch ahead, nor many more records than the
  // characters left hold at the rate seen so far, so that little memory is
  // made ready for nothing.
  constexpr size_t kAhead = size_t(1) << 16;
  const auto prepareAhead = [&] {
    const size_t made = lines.size();
    size_t wanted = std::min(count, kAhead);
    if (made > 0 && start > 0)
      wanted =
          std::min(kAhead, static_cast<size_t>(double(n - size_t(start)) * double(made) / double(start) * 1.125) + 1);
    const size_t to = std::min(lines.capacity(), made + wanted);
    if (to > made) LargeBuffers::FaultIn(lines.data() + made, (to - made) * sizeof(TextLinePtr));
  };
  prepareAhead();
  auto make = [&](qint64 end, qint64 delimiter) {
    const qint64 length = end - start;
    if (length > text.mLongestLength) {
      text.mLongestLength = length;
      text.mLongestIndex = static_cast<qint64>(lines.size());
    }
    lines.push_back(MakeTextLine(start, length, delimiter, text.mTabWidth, 0, -1));
    start = end;
    if (lines.size() % kAhead == 0) prepareAhead();
  };
  for (size_t i = NextLineBreak(chars, 0); i < n; i = NextLineBreak(chars, i + 1)) {
    const char* ending = "\n";
    if (chars[i] == U'\r') {
      if (i + 1 < n && chars[i + 1] == U'\n') {
        ending = "\r\n";
        ++i;
      } else {
        ending = "\r";
      }
    }
    if (text.mLineEnding.isEmpty()) text.mLineEnding = QString::fromLatin1(ending);
    make(static_cast<qint64>(i) + 1, qstrlen(ending));
  }
  make(static_cast<qint64>(n), 0);
}

void LineManager::SetText(PreparedText& text) {
  Clear();
  Lines = std::move(text.mLines);
  text.mLines.clear();
  // A tab width changed while the text was made applies to it too.
  if (text.mTabWidth != mTabwidth)
    for (const auto& line : Lines) line->SetTabWidth(mTabwidth);
  mValidLines = Count();
  LongestLineIndex = text.mLongestIndex;
  LongestLineLength = text.mLongestLength;
  if (!text.mLineEnding.isEmpty()) LineEnding = text.mLineEnding;
  if (LongestLineIndex >= 0) NotifyMaxLineLengthChanged(LongestLineIndex);
  NotifyLineChangedRange(0, Count());
  NotifyLineCountChanged();
  NotifyMaxLineLengthChanged(LongestLineIndex);
}

void LineManager::RescanLengths() {
  LongestLineIndex = -1;
  LongestLineLength = -1;
  for (qint64 i = 0, n = Count(); i < n; ++i) {
    const qint64 len = Lines[static_cast<size_t>(i)]->Length();
    if (len > LongestLineLength) {
      LongestLineLength = len;
      LongestLineIndex = i;
    }
  }
  NeedsLongestRescan = false;
  if (LongestLineIndex >= 0) NotifyMaxLineLengthChanged(LongestLineIndex);
}

// --- lookups ----------------------------------------------------------------

qint64 LineManager::FindLineNumberForOffset(qint64 offset) const {
  if (Lines.empty()) return -1;
  // Bring offsets up to date as far as the line that holds the offset.
  while (mValidLines < Count() &&
         (mValidLines == 0 || Lines[static_cast<size_t>(mValidLines - 1)]->EndOffset() <= offset))
    Validate(mValidLines);
  qint64 low = 0;
  qint64 high = mValidLines - 1;
  while (low < high) {
    const qint64 middle = (low + high) / 2;
    const qint64 start = Lines[static_cast<size_t>(middle)]->Offset();
    if (offset < start)
      high = middle - 1;
    else if (offset > start)
      low = middle + 1;
    else
      return middle;
  }
  if (low > mValidLines - 1) low = mValidLines - 1;
  if (low > 0 && offset < Lines[static_cast<size_t>(low)]->Offset()) return low - 1;
  if (low == 0 && offset < Lines[0]->Offset()) return -1;
  return low;
}

qint64 LineManager::GetLineNumberForOffset(qint64 offset, qint64 extra) const {
  if (offset == 0) return 0;
  if (offset == TextLength() + extra) {
    if (Lines.empty()) return 0;
    return Lines.back()->DelimiterLength == 0 ? Count() - 1 : Count();
  }
  return FindLineNumberForOffset(offset);
}

TextLineList LineManager::LinesInRange(qint64 offset, qint64 length) const {
  TextLineList result;
  qint64 n = GetLineNumberForOffset(offset, length);
  if (n < 0 || n >= Count()) return result;
  qint64 rest = length + offset - GetLine(n)->Offset();
  while (rest >= 0) {
    const TextLinePtr line = GetLine(n);
    result.push_back(line);
    ++n;
    if (n >= Count()) break;
    rest -= line->Length();
  }
  return result;
}

std::vector<TextLineAttributesPtr> LineManager::GetAttributesOfLinesInRange(qint64 offset, qint64 length) const {
  std::vector<TextLineAttributesPtr> records;
  for (const auto& line : LinesInRange(offset, length)) records.push_back(line->GetAttributes());
  return records;
}

void LineManager::SetAttributesOfLinesInRange(qint64 offset, qint64 length,
                                              const std::vector<TextLineAttributesPtr>& records) {
  const TextLineList lines = LinesInRange(offset, length);
  const size_t n = std::min(lines.size(), records.size());
  for (size_t i = 0; i < n; ++i) lines[i]->SetAttributes(records[i]);
}

// --- auto-indentation range ---------------------------------------------------

void LineManager::LineNeedsIndentation(qint64 line) {
  TextLinePtr l = GetLine(line);
  if (!l) return;
  mFirstLineForIndentation = std::min(mFirstLineForIndentation, line);
  mLastLineForIndentation = std::max(mLastLineForIndentation, line);
  l->NeedsIndentation = true;
}

void LineManager::LineIsIndented(qint64 line) {
  if (line == mFirstLineForIndentation) mFirstLineForIndentation = line + 1;
}

void LineManager::IndentationFinished() {
  mFirstLineForIndentation = Count();
  mLastLineForIndentation = -1;
}

// --- symbols-removed notice ---------------------------------------------------

void LineManager::RemoveLineSymbols(qint64 firstLine, qint64 lastLine) {
  firstLine = std::max<qint64>(firstLine, 0);
  lastLine = std::min(lastLine, Count() - 1);
  if (firstLine > lastLine) return;
  // Offsets brought up to date once for the range, and the records read in
  // place: a table of a million lines is cleared without a count taken and
  // dropped per line.
  Validate(lastLine);
  TextLineList lines;
  for (qint64 i = firstLine; i <= lastLine; ++i) {
    const TextLinePtr& line = Lines[static_cast<size_t>(i)];
    if (line->LineSymbols()) lines.push_back(line);
  }
  if (lines.empty()) return;
  auto message = Message::Notice(SelfType(), Notice::SymbolsRemoved);
  message->AddInfo(Message::kValue, QVariant::fromValue(lines));
  if (lastLine - firstLine <= 2)
    MessageCentre::SendMessage(message);
  else
    MessageCentre::QueueMessage(message);
}

}  // namespace DerizeVizo
