/*
 * Packs steps into a stream of bytes, each as its differences from the step before it, and reads
 * them back. Write and Read mirror each other: a head byte tells which fields can be worked out,
 * and the others follow as variable-length numbers in one fixed order. Since a step cannot be
 * decoded without its predecessor, a checkpoint holds that predecessor with a byte position, and a
 * Reader starts from the nearest checkpoint at or before its index. push_back and Splice keep
 * bytes, checkpoints, count and last step in accord, and FirstReachingPast uses the checkpoints'
 * notes to pass over whole blocks.
 */
#include "editor/model/TokenStepList.h"

#include "base/LargeBuffers.h"

#include <algorithm>
#include <iterator>

namespace DerizeVizo {

namespace {

// A step's first byte: its flags, then which fields follow from the step
// before without a byte of their own.
constexpr quint8 kFlagBits = TokenStep::kOpen | TokenStep::kEmptyAtNext;
constexpr quint8 kStartsAtEnd = 1 << 2;      // start == the step before's end
constexpr quint8 kEndsAfterMatch = 1 << 3;   // end == start + length
constexpr quint8 kNextAtEnd = 1 << 4;        // next == end
constexpr quint8 kSamePlaceholder = 1 << 5;  // firstPlaceholder == the step before's
constexpr quint8 kOneRunOn = 1 << 6;         // firstRun == the step before's + 1
constexpr quint8 kSameContext = 1 << 7;      // context == the step before's

// Folds the sign into the lowest bit, so that small differences either way stay small: 0, -1, 1,
// -2 become 0, 1, 2, 3. Unfolded, a negative difference would take ten bytes in PutNumber.
quint64 ZigZag(qint64 v) { return (static_cast<quint64>(v) << 1) ^ static_cast<quint64>(v >> 63); }
qint64 UnZigZag(quint64 v) { return static_cast<qint64>(v >> 1) ^ -static_cast<qint64>(v & 1); }

// Seven bits a byte, lowest first, with the top bit set on each byte but the last: 300 folds to
// 600 and is written as 0xD8 0x04.
void PutNumber(std::vector<quint8>& bytes, qint64 value) {
  quint64 v = ZigZag(value);
  while (v >= 0x80) {
    bytes.push_back(static_cast<quint8>(v | 0x80));
    v >>= 7;
  }
  bytes.push_back(static_cast<quint8>(v));
}

// Leaves `position` just after the number, which is how Read gets from field to field.
qint64 GetNumber(const quint8* bytes, size_t& position) {
  quint64 v = 0;
  int shift = 0;
  quint8 b;
  do {
    b = bytes[position++];
    v |= static_cast<quint64>(b & 0x7F) << shift;
    shift += 7;
  } while (b & 0x80);
  return UnZigZag(v);
}

}  // namespace

void TokenStepList::clear() {
  mBytes.clear();
  mCheckpoints.clear();
  mCount = 0;
  mLast = TokenStep{};
}

// A typical step takes three bytes: if it starts at p.end, is 3 long, ends and continues right
// after the match, has the next run, the same placeholder and context, no flags and a reach 5
// further on, it becomes 0xFC, 0x06, 0x0A. A change to the order of the fields here must be made
// in Read too.
void TokenStepList::Write(std::vector<quint8>& bytes, const TokenStep& p, const TokenStep& step) {
  Q_ASSERT((step.flags & ~kFlagBits) == 0);
  const qint64 start = step.start, length = step.length, end = step.end, next = step.next;
  quint8 head = step.flags & kFlagBits;
  if (start == p.end) head |= kStartsAtEnd;
  if (end == start + length) head |= kEndsAfterMatch;
  if (next == end) head |= kNextAtEnd;
  if (step.firstPlaceholder == p.firstPlaceholder) head |= kSamePlaceholder;
  if (static_cast<qint64>(step.firstRun) == static_cast<qint64>(p.firstRun) + 1) head |= kOneRunOn;
  if (step.context == p.context) head |= kSameContext;
  bytes.push_back(head);
  if (!(head & kStartsAtEnd)) PutNumber(bytes, start - p.end);
  PutNumber(bytes, length);
  if (!(head & kEndsAfterMatch)) PutNumber(bytes, end - (start + length));
  if (!(head & kNextAtEnd)) PutNumber(bytes, next - end);
  if (!(head & kSamePlaceholder)) PutNumber(bytes, static_cast<qint64>(step.firstPlaceholder) - p.firstPlaceholder);
  if (!(head & kOneRunOn)) PutNumber(bytes, static_cast<qint64>(step.firstRun) - p.firstRun);
  if (!(head & kSameContext)) PutNumber(bytes, static_cast<qint64>(step.context) - p.context);
  PutNumber(bytes, static_cast<qint64>(step.reach) - p.reach);
}

void TokenStepList::push_back(const TokenStep& step) {
  // The checkpoint is taken before the step is written, while mBytes.size() is still the step's
  // first byte and mLast its predecessor.
  if (mCheckpoints.empty() || mCount - mCheckpoints.back().index >= kCheckpoint)
    mCheckpoints.push_back({mCount, mBytes.size(), mLast, step.reach, false});
  Checkpoint& block = mCheckpoints.back();
  block.reach = std::max(block.reach, step.reach);
  block.open = block.open || (step.flags & TokenStep::kOpen);
  Write(mBytes, mLast, step);
  mLast = step;
  ++mCount;
}

void TokenStepList::Splice(size_t from, size_t to, const std::vector<TokenStep>& steps, qint32 delta, qint32 runShift,
                           qint32 placeholderShift) {
  from = std::min(from, mCount);
  to = std::clamp(to, from, mCount);
  // Length, context and flags stay as they are. Moved steps all shift by the same amounts, so the
  // differences between neighbours, and with them their bytes, do not change.
  auto moved = [&](TokenStep s) {
    s.start += delta;
    s.end += delta;
    s.next += delta;
    s.reach += delta;
    s.firstRun += runShift;
    s.firstPlaceholder += placeholderShift;
    return s;
  };
  const TokenStep before = from > 0 ? At(from - 1) : TokenStep{};
  const size_t cut = from < mCount ? Reader(*this, from).Start() : mBytes.size();
  // The first step after the replaced ones is written again after the new
  // ones; the steps after it follow it as they did, so their bytes stay.
  const bool tail = to < mCount;
  const Reader first(*this, to);
  const size_t keep = tail ? first.End() : mBytes.size();
  const size_t newCount = mCount - (to - from) + steps.size();

  // The new steps (and the first after them) with their checkpoints.
  std::vector<quint8> written;
  std::vector<Checkpoint> marks;
  // Checkpoints before `from` stay with their notes, which may still count steps now taken out; a
  // noted reach is therefore only an upper bound.
  std::vector<Checkpoint>::iterator kept = std::lower_bound(mCheckpoints.begin(), mCheckpoints.end(), from,
                                                            [](const Checkpoint& c, size_t i) { return c.index < i; });
  // (A checkpoint is put at the first step written: the block before it
  // then covers no step it did not cover.)
  size_t lastMark = 0;
  bool marked = false;
  TokenStep previous = before;
  size_t index = from;
  auto note = [&](const TokenStep& s) {
    marks.back().reach = std::max(marks.back().reach, s.reach);
    marks.back().open = marks.back().open || (s.flags & TokenStep::kOpen);
  };
  auto write = [&](const TokenStep& s) {
    if (!marked || index - lastMark >= kCheckpoint) {
      // The position is where the step will lie in mBytes once `written` has been put in at `cut`.
      marks.push_back({index, cut + written.size(), previous, s.reach, false});
      lastMark = index;
      marked = true;
    }
    note(s);
    Write(written, previous, s);
    previous = s;
    ++index;
  };
  for (const TokenStep& s : steps) write(s);
  if (tail) {
    write(moved(*first));
    // The steps after it up to the next checkpoint join the last block written.
    const auto next = std::upper_bound(mCheckpoints.begin(), mCheckpoints.end(), to,
                                       [](size_t i, const Checkpoint& c) { return i < c.index; });
    const size_t end = next != mCheckpoints.end() ? next->index : mCount;
    // This decodes the old bytes, so it has to run before mBytes is changed below.
    Reader r = first;
    for (r.Next(); r.Index() < end; r.Next()) note(moved(*r));
  }

  // The checkpoints after the first moved step move with it.
  const size_t shiftIndex = from + steps.size();  // a step's new index is its old one - to + shiftIndex
  // With cut at 1000, keep at 1060 and 40 bytes written, the bytes from 1060 on move to 1040, a
  // shift of -20.
  const qint64 shiftBytes = static_cast<qint64>(cut + written.size()) - static_cast<qint64>(keep);
  std::vector<Checkpoint> after;
  for (auto c = std::upper_bound(mCheckpoints.begin(), mCheckpoints.end(), to,
                                 [](size_t i, const Checkpoint&c) { return i < c.index; });
       tail && c != mCheckpoints.end(); ++c) {
    // Replacing steps 100 to 109 by three makes shiftIndex 103, so a checkpoint at 128 goes to
    // 121. The step before it was moved as well, so its saved copy must be too.
    after.push_back({c->index - to + shiftIndex, static_cast<size_t>(static_cast<qint64>(c->position) + shiftBytes),
                     moved(c->previous), c->reach + delta, c->open});
  }
  mCheckpoints.erase(kept, mCheckpoints.end());
  mCheckpoints.insert(mCheckpoints.end(), marks.begin(), marks.end());
  mCheckpoints.insert(mCheckpoints.end(), after.begin(), after.end());

  // The bytes: those before, the new ones, those after (moved once).
  const size_t removed = keep - cut;
  if (written.size() <= removed) {
    std::copy(written.begin(), written.end(), mBytes.begin() + static_cast<std::ptrdiff_t>(cut));
    mBytes.erase(mBytes.begin() + static_cast<std::ptrdiff_t>(cut + written.size()),
                 mBytes.begin() + static_cast<std::ptrdiff_t>(keep));
  } else {
    std::copy(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(removed),
              mBytes.begin() + static_cast<std::ptrdiff_t>(cut));
    mBytes.insert(mBytes.begin() + static_cast<std::ptrdiff_t>(keep),
                  written.begin() + static_cast<std::ptrdiff_t>(removed), written.end());
  }
  // push_back encodes the next step against mLast and At answers from it, so it must match the
  // final step of the new list.
  mLast = tail ? moved(mLast) : !steps.empty() ? steps.back() : before;
  mCount = newCount;
  if (mCount == 0) clear();
}

// Each number is read in a statement of its own, which fixes the order in which `position`
// advances. Sums are made in 64 bits and narrowed at the end.
size_t TokenStepList::Read(size_t position, const TokenStep& p, TokenStep& step) const {
  const quint8* bytes = mBytes.data();
  const quint8 head = bytes[position++];
  const qint64 start = (head & kStartsAtEnd) ? p.end : p.end + GetNumber(bytes, position);
  const qint64 length = GetNumber(bytes, position);
  const qint64 end = (head & kEndsAfterMatch) ? start + length : start + length + GetNumber(bytes, position);
  const qint64 next = (head & kNextAtEnd) ? end : end + GetNumber(bytes, position);
  const qint64 firstPlaceholder =
      (head & kSamePlaceholder) ? p.firstPlaceholder : p.firstPlaceholder + GetNumber(bytes, position);
  const qint64 firstRun =
      (head & kOneRunOn) ? static_cast<qint64>(p.firstRun) + 1 : p.firstRun + GetNumber(bytes, position);
  const qint64 context = (head & kSameContext) ? p.context : p.context + GetNumber(bytes, position);
  const qint64 reach = p.reach + GetNumber(bytes, position);
  step.start = static_cast<qint32>(start);
  step.length = static_cast<qint32>(length);
  step.end = static_cast<qint32>(end);
  step.next = static_cast<qint32>(next);
  step.firstRun = static_cast<qint32>(firstRun);
  step.firstPlaceholder = static_cast<qint32>(firstPlaceholder);
  step.context = static_cast<qint32>(context);
  step.flags = head & kFlagBits;
  step.reach = static_cast<qint32>(reach);
  return position;
}

// A block is skipped unread when its noted reach is within the limit and it has no open step. With
// limit 100 and blocks noted 80 and 130, the first is skipped and the second decoded until a step
// reaches past 100; if none does, the search goes on with the next block.
size_t TokenStepList::FirstReachingPast(qint64 limit) const {
  qint64 reach = 0;
  for (size_t c = 0; c < mCheckpoints.size(); ++c) {
    const Checkpoint& block = mCheckpoints[c];
    if (std::max<qint64>(reach, block.reach) <= limit && !block.open) {
      reach = std::max<qint64>(reach, block.reach);
      continue;
    }
    // Somewhere in this block, or (the block's notes being generous) later.
    const size_t end = c + 1 < mCheckpoints.size() ? mCheckpoints[c + 1].index : mCount;
    for (Reader r(*this, block.index); r.Index() < end; r.Next()) {
      reach = std::max<qint64>(reach, r->reach);
      if (reach > limit || (r->flags & TokenStep::kOpen)) return r.Index();
    }
  }
  return mCount;
}

TokenStep TokenStepList::At(size_t index) const {
  // The last step needs no decoding. An index past the end gives an all-zero step, since the
  // Reader then reads none.
  if (index + 1 == mCount) return mLast;
  return *Reader(*this, index);
}

void TokenStepList::MakeRoomAhead(qsizetype covered, qsizetype total) {
  if (covered <= 0 || covered >= total || mBytes.empty()) return;
  const double ratio = static_cast<double>(total) / static_cast<double>(covered);
  const double expected = static_cast<double>(mBytes.size()) * ratio;
  if (static_cast<double>(mBytes.capacity()) < expected) {
    // If a tenth of the line took 1000 bytes, 10000 are expected in all and room for 12564 is
    // reserved.
    mBytes.reserve(static_cast<size_t>(expected * 1.25) + 64);
    LargeBuffers::AdviseHugePages(mBytes.data() + mBytes.size(), mBytes.capacity() - mBytes.size());
  }
  const double checkpoints = static_cast<double>(mCheckpoints.size()) * ratio;
  if (static_cast<double>(mCheckpoints.capacity()) < checkpoints)
    mCheckpoints.reserve(static_cast<size_t>(checkpoints * 1.25) + 4);
}

TokenStepList::Reader::Reader(const TokenStepList& list, size_t index) : mList(&list) {
  if (index >= list.mCount) {
    mIndex = list.mCount;
    mStart = mPosition = list.mBytes.size();
    return;
  }
  // A list with steps has a checkpoint at index 0, so there is one to step back to. For step 150
  // and checkpoints at 0, 64 and 128, step 128 is decoded from its saved predecessor and the 22
  // after it in turn.
  const auto c = std::prev(std::upper_bound(list.mCheckpoints.begin(), list.mCheckpoints.end(), index,
                                            [](size_t i, const Checkpoint& c) { return i < c.index; }));
  mIndex = c->index;
  mStart = c->position;
  mPosition = list.Read(mStart, c->previous, mStep);
  while (mIndex < index) {
    const TokenStep previous = mStep;
    mStart = mPosition;
    mPosition = list.Read(mStart, previous, mStep);
    ++mIndex;
  }
}

void TokenStepList::Reader::Next() {
  if (++mIndex >= mList->mCount) {
    // At the end Start gives the end of the bytes, as for a Reader made there, while the step last
    // read stays in place.
    mStart = mPosition;
    return;
  }
  const TokenStep previous = mStep;
  mStart = mPosition;
  mPosition = mList->Read(mStart, previous, mStep);
}

}  // namespace DerizeVizo
