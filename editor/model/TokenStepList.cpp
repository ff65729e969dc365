#include "editor/model/TokenStepList.h"

#include "base/LargeBuffers.h"

namespace DerizeVizo {

namespace {

// A step's first byte: its flags, then which fields follow from the step
// before without a byte of their own.
constexpr quint8 kFlagBits = TokenStep::kOpen | TokenStep::kEmptyAtNext;
constexpr quint8 kStartsAtEnd = 1 << 2;        // start == the step before's end
constexpr quint8 kEndsAfterMatch = 1 << 3;     // end == start + length
constexpr quint8 kNextAtEnd = 1 << 4;          // next == end
constexpr quint8 kSamePlaceholder = 1 << 5;    // firstPlaceholder == the step before's
constexpr quint8 kOneRunOn = 1 << 6;           // firstRun == the step before's + 1
constexpr quint8 kSameContext = 1 << 7;        // context == the step before's

quint64 ZigZag(qint64 v) { return (static_cast<quint64>(v) << 1) ^ static_cast<quint64>(v >> 63); }
qint64 UnZigZag(quint64 v) { return static_cast<qint64>(v >> 1) ^ -static_cast<qint64>(v & 1); }

void PutNumber(std::vector<quint8>& bytes, qint64 value) {
  quint64 v = ZigZag(value);
  while (v >= 0x80) {
    bytes.push_back(static_cast<quint8>(v | 0x80));
    v >>= 7;
  }
  bytes.push_back(static_cast<quint8>(v));
}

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

void TokenStepList::push_back(const TokenStep& step) {
  Q_ASSERT((step.flags & ~kFlagBits) == 0);
  const TokenStep& p = mLast;  // all zero before the first step
  if (mCount % kCheckpoint == 0) mCheckpoints.push_back({mBytes.size(), p});
  const qint64 start = step.start, length = step.length, end = step.end, next = step.next;
  quint8 head = step.flags & kFlagBits;
  if (start == p.end) head |= kStartsAtEnd;
  if (end == start + length) head |= kEndsAfterMatch;
  if (next == end) head |= kNextAtEnd;
  if (step.firstPlaceholder == p.firstPlaceholder) head |= kSamePlaceholder;
  if (static_cast<qint64>(step.firstRun) == static_cast<qint64>(p.firstRun) + 1) head |= kOneRunOn;
  if (step.context == p.context) head |= kSameContext;
  mBytes.push_back(head);
  if (!(head & kStartsAtEnd)) PutNumber(mBytes, start - p.end);
  PutNumber(mBytes, length);
  if (!(head & kEndsAfterMatch)) PutNumber(mBytes, end - (start + length));
  if (!(head & kNextAtEnd)) PutNumber(mBytes, next - end);
  if (!(head & kSamePlaceholder)) PutNumber(mBytes, static_cast<qint64>(step.firstPlaceholder) - p.firstPlaceholder);
  if (!(head & kOneRunOn)) PutNumber(mBytes, static_cast<qint64>(step.firstRun) - p.firstRun);
  if (!(head & kSameContext)) PutNumber(mBytes, static_cast<qint64>(step.context) - p.context);
  PutNumber(mBytes, static_cast<qint64>(step.reach) - p.reach);
  mLast = step;
  ++mCount;
}

size_t TokenStepList::Read(size_t position, const TokenStep& p, TokenStep& step) const {
  const quint8* bytes = mBytes.data();
  const quint8 head = bytes[position++];
  const qint64 start = (head & kStartsAtEnd) ? p.end : p.end + GetNumber(bytes, position);
  const qint64 length = GetNumber(bytes, position);
  const qint64 end = (head & kEndsAfterMatch) ? start + length : start + length + GetNumber(bytes, position);
  const qint64 next = (head & kNextAtEnd) ? end : end + GetNumber(bytes, position);
  const qint64 firstPlaceholder = (head & kSamePlaceholder) ? p.firstPlaceholder : p.firstPlaceholder + GetNumber(bytes, position);
  const qint64 firstRun = (head & kOneRunOn) ? static_cast<qint64>(p.firstRun) + 1 : p.firstRun + GetNumber(bytes, position);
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

TokenStep TokenStepList::At(size_t index) const {
  if (index + 1 == mCount) return mLast;
  return *Reader(*this, index);
}

void TokenStepList::MakeRoomAhead(qsizetype covered, qsizetype total) {
  if (covered <= 0 || covered >= total || mBytes.empty()) return;
  const double ratio = static_cast<double>(total) / static_cast<double>(covered);
  const double expected = static_cast<double>(mBytes.size()) * ratio;
  if (static_cast<double>(mBytes.capacity()) < expected) {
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
    mPosition = list.mBytes.size();
    return;
  }
  const Checkpoint& c = list.mCheckpoints[index / kCheckpoint];
  mIndex = index / kCheckpoint * kCheckpoint;
  mPosition = list.Read(c.position, c.previous, mStep);
  while (mIndex < index) {
    const TokenStep previous = mStep;
    mPosition = list.Read(mPosition, previous, mStep);
    ++mIndex;
  }
}

void TokenStepList::Reader::Next() {
  if (++mIndex >= mList->mCount) return;
  const TokenStep previous = mStep;
  mPosition = mList->Read(mPosition, previous, mStep);
}

}  // namespace DerizeVizo
