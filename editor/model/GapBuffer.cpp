/*
 * Keeps text as cells in one storage with a movable run of unused cells, the gap. A logical index
 * below GapStart is the cell of the same number, and later ones lie GapLength() cells further on.
 * Edits go through Replace, which checks the offset, moves the gap there, makes room, widens the
 * gap over the removed characters and writes the new ones at its start. Readers translate
 * positions across the gap. Memory blocks are handled directly in their own width, other storages
 * through 32-bit strings.
 */
#include "editor/model/GapBuffer.h"

#include "editor/model/PreparedText.h"

#include "editor/model/Exceptions.h"
#include "editor/model/Utf32.h"

#include <algorithm>
#include <cstring>

namespace DerizeVizo {

GapBuffer::GapBuffer() : Buffer(nullptr) {
  // A virtual call made during construction runs GapBuffer's own version, so a subclass's override
  // of GetBufferStorage does not supply this first storage.
  Buffer = GetBufferStorage(0);
  GapStart = 0;
  mGapEnd = 0;
}

GapBuffer::~GapBuffer() = default;

qint64 GapBuffer::Length() const { return Buffer->Size() - GapLength(); }

void GapBuffer::SetGapEnd(qint64 value) { mGapEnd = std::min(value, Buffer->Size()); }

void GapBuffer::RaiseOutOfBounds(qint64 index) const {
  throw OutOfBoundsException(QStringLiteral("Tried to access the buffer at invalid index.\nLogic length = ") +
                             QString::number(Length()) + QStringLiteral(", index = ") + QString::number(index));
}

void GapBuffer::CheckBounds(qint64 index) const {
  // An index equal to Length() passes, so that text can be inserted at the very end.
  if (index < 0 || index > Length()) RaiseOutOfBounds(index);
}

std::unique_ptr<IBufferStorage> GapBuffer::GetBufferStorage(qint64 size) {
  return std::make_unique<StorageMemoryBlock>(size);
}

const StorageMemoryBlock* GapBuffer::Block() const {
  // Read for every word measured or painted: the storage's kind is looked up
  // once per storage object, not at every read.
  if (Buffer.get() != mKnownStorage) {
    mKnownStorage = Buffer.get();
    mKnownBlock = dynamic_cast<const StorageMemoryBlock*>(mKnownStorage);
  }
  return mKnownBlock;
}

namespace {

// Empty text yields true, which lets a pure removal keep the buffer's flag.
template <class Char>
bool AllPrintableAscii(const Char* at, const Char* end) {
  // One running test in the characters' own width: a big paste is checked
  // a vector at a time.
  bool outside = false;
  for (; at != end; ++at) {
    const auto c = static_cast<char32_t>(*at);
    outside |= (c < 0x20 || c > 0x7E) && c != U'\r' && c != U'\n';
  }
  return !outside;
}

}  // namespace

void GapBuffer::SetText(QStringView text) {
  mPrintableAscii = false;
  if (auto* block = dynamic_cast<StorageMemoryBlock*>(Buffer.get())) {
    // Straight into the storage, in one pass over the text, in the width the
    // text allows.
    block->Assign(text);
    // The block's size is used instead of text.size(), because a surrogate pair is two UTF-16
    // units but one character.
    GapStart = block->Size() / 2;
    mGapEnd = GapStart;
    return;
  }
  SetText(std::u32string_view(Utf32::FromQString(text)));
}

void GapBuffer::SetText(std::u32string_view text) {
  mPrintableAscii = false;
  const qint64 n = static_cast<qint64>(text.size());
  if (auto* block = dynamic_cast<StorageMemoryBlock*>(Buffer.get())) {
    block->Assign(text);
  } else {
    Buffer->SetSize(n);
    Buffer->SetStringValue(0, n, text);
  }
  GapStart = n / 2;
  mGapEnd = n / 2;
}

// Moving the store out leaves the prepared text without one. The length is read beforehand, and a
// missing store is treated as empty text.
void GapBuffer::SetText(PreparedText& text) {
  const qint64 n = text.mLength;
  if (dynamic_cast<StorageMemoryBlock*>(Buffer.get()) != nullptr && text.mStorage) {
    Buffer = std::move(text.mStorage);
    GapStart = n / 2;
    mGapEnd = n / 2;
    mPrintableAscii = text.mPrintableAscii;
    return;
  }
  SetText(text.mStorage ? std::u32string_view(text.mStorage->StringValue(0, n)) : std::u32string_view());
  // Must follow SetText, which clears the flag.
  mPrintableAscii = text.mPrintableAscii;
}

// With twelve characters and a gap over cells 4 to 9, GetSpans(2, 5) ends at index 7: the first
// piece is cells 2 and 3, the second is three cells from cell 10.
GapBuffer::Spans GapBuffer::GetSpans(qint64 offset, qint64 length) const {
  Spans spans;
  const qint64 total = Length();
  if (length <= 0 || total == 0) return spans;
  offset = std::clamp<qint64>(offset, 0, total);
  const qint64 end = std::min(offset + length, total);
  if (end <= offset) return spans;
  const StorageMemoryBlock* block = Block();
  if (!block) {
    // The pieces returned here point into this shared cache, so even another GetSpans call on such
    // a storage invalidates them.
    mSpanCache.clear();
    if (offset < GapStart) {
      mSpanCache += Buffer->StringValue(offset, std::min(end, GapStart) - offset);
      if (end > GapStart) mSpanCache += Buffer->StringValue(GapEnd(), end - GapStart);
    } else {
      mSpanCache += Buffer->StringValue(offset + GapLength(), end - offset);
    }
    spans.narrow = false;
    spans.widePieces.first = mSpanCache;
    return spans;
  }
  if (end <= GapStart) return block->Span(offset, end - offset);
  if (offset >= GapStart) return block->Span(offset + GapLength(), end - offset);
  spans = block->Span(offset, GapStart - offset);
  const TextSpans after = block->Span(GapEnd(), end - GapStart);
  spans.narrowPieces.second = after.narrowPieces.first;
  spans.unitPieces.second = after.unitPieces.first;
  spans.widePieces.second = after.widePieces.first;
  spans.secondMarks = after.firstMarks;
  spans.secondBase = after.firstBase;
  return spans;
}

QString GapBuffer::GetText(qint64 offset, qint64 length) const {
  if (length <= 0 || Length() == 0) return QString();
  CheckBounds(offset);
  QString out;
  AppendTo(out, GetSpans(offset, length));
  return out;
}

std::u32string GapBuffer::GetText32(qint64 offset, qint64 length) const {
  if (length <= 0 || Length() == 0) return {};
  CheckBounds(offset);
  const Spans spans = GetSpans(offset, length);
  std::u32string out;
  out.reserve(static_cast<size_t>(spans.size()));
  spans.Visit([&](const auto& pieces) {
    out.append(pieces.first.begin(), pieces.first.end());
    out.append(pieces.second.begin(), pieces.second.end());
  });
  return out;
}

char32_t GapBuffer::CharAt(qint64 index) const {
  if (index < 0) RaiseOutOfBounds(index);
  if (index >= Length()) return 0;
  const qint64 at = index < GapStart ? index : index + GapLength();
  if (const StorageMemoryBlock* block = Block()) return block->At(at);
  const std::u32string c = Buffer->StringValue(at, 1);
  return c.empty() ? 0 : c[0];
}

QString GapBuffer::GetCharAt(qint64 index) const {
  if (index < 0) RaiseOutOfBounds(index);
  // CharAt answers 0 past the end, which would become a one-character NUL string here; testing
  // first keeps that apart from a NUL really stored in the text.
  if (index >= Length()) return QString();
  const char32_t c = CharAt(index);
  return Utf32::ToQString(std::u32string_view(&c, 1));
}

// With the gap over cells 4 to 9, moving it to 2 copies cells 2 and 3 to 8 and 9, and the gap
// becomes cells 2 to 7. Source and target overlap when n exceeds the gap length.
void GapBuffer::PlaceGap(qint64 position) {
  if (position == GapStart && GapLength() >= 1) return;
  if (Buffer->Size() == 0) return;
  if (position < GapStart) {
    const qint64 n = GapStart - position;
    // The n characters just before the gap move to just after it.
    Buffer->Copy(*Buffer, position, position + GapLength(), n);
    GapStart = position;
    mGapEnd -= n;
  } else if (position > GapStart) {
    const qint64 n = position - GapStart;
    Buffer->Copy(*Buffer, GapEnd(), GapStart, n);
    GapStart = position;
    mGapEnd += n;
  }
}

// Sizes the gap before an edit. A gap of 10 with 1 required grows to 256; one of 300 shrinks to
// 32; 32 to 256 cells are left alone if they suffice. The wide band avoids resizing at each
// keystroke.
void GapBuffer::EnsureBufferSize(qint64 required) {
  const qint64 g = GapLength();
  qint64 newGap;
  if (g < required || g < 32)
    newGap = std::max<qint64>(required, 256);
  else if (g > 256)
    newGap = std::max<qint64>(required, 32);
  else
    return;
  const qint64 delta = newGap - g;
  if (auto* block = dynamic_cast<StorageMemoryBlock*>(Buffer.get())) {
    block->Own();
    // Same layout as a fresh storage (text before the gap in place, text after
    // it at the end), made by resizing in place and moving only the tail
    // (in the block's own width, a mixed block's marks moving along).
    const qint64 oldSize = block->Size();
    const qint64 tail = oldSize - GapEnd();
    // Growing resizes first so that the tail's new cells exist; shrinking moves the tail first,
    // since resizing would cut it off. Both need the old gap end, updated afterwards.
    if (delta > 0) {
      block->Resize(oldSize + delta);
      block->Copy(*block, GapEnd(), GapEnd() + delta, tail);
    } else {
      block->Copy(*block, GapEnd(), GapEnd() + delta, tail);
      block->Resize(oldSize + delta);
    }
    mGapEnd += delta;
    return;
  }
  std::unique_ptr<IBufferStorage> old = std::move(Buffer);
  std::unique_ptr<IBufferStorage> fresh = GetBufferStorage(old->Size() + delta);
  fresh->Copy(*old, 0, 0, GapStart);
  fresh->Copy(*old, GapEnd(), fresh->Size() - (old->Size() - GapEnd()), old->Size() - GapEnd());
  Buffer = std::move(fresh);
  // Block compares addresses alone, and a later storage could be given the freed one's address.
  mKnownStorage = nullptr;
  mGapEnd += delta;
}

void GapBuffer::Replace(qint64 offset, qint64 length, QStringView text) {
  // Checking just the inserted text is enough, as removing characters cannot break the promise.
  // Once false, the flag needs no scan.
  if (mPrintableAscii) mPrintableAscii = AllPrintableAscii(text.utf16(), text.utf16() + text.size());
  if (dynamic_cast<StorageMemoryBlock*>(Buffer.get()) == nullptr) {
    Replace(offset, length, std::u32string_view(Utf32::FromQString(text)));
    return;
  }
  // Written straight into the gap in the store's width: a big paste makes
  // no copy of itself at four bytes a character.
  const qint64 n = Utf32::Count(text);
  CheckBounds(offset);
  if (length < 0) RaiseOutOfBounds(offset + length);
  PlaceGap(offset);
  EnsureBufferSize(n);
  // The gap already sits at offset, so the characters to remove follow it directly and widening
  // the gap drops them. Replacing three characters by two with a gap of 100 widens it to 103, then
  // leaves 101.
  SetGapEnd(GapEnd() + length);  // clamps: a length past the end removes to the end
  static_cast<StorageMemoryBlock&>(*Buffer).Write(GapStart, text);
  GapStart += n;
}

void GapBuffer::Replace(qint64 offset, qint64 length, std::u32string_view text) {
  if (mPrintableAscii) mPrintableAscii = AllPrintableAscii(text.data(), text.data() + text.size());
  const qint64 n = static_cast<qint64>(text.size());
  CheckBounds(offset);
  if (length < 0) RaiseOutOfBounds(offset + length);
  PlaceGap(offset);
  EnsureBufferSize(n);
  SetGapEnd(GapEnd() + length);  // clamps: a length past the end removes to the end
  Buffer->SetStringValue(offset, n, text);
  GapStart += n;
}

// Calls the non-virtual 32-bit Replace, so a subclass overriding the QStringView one does not see
// removals there. A negative length at a valid offset still throws, and removing at the very end
// returns true with the text unchanged.
bool GapBuffer::Remove(qint64 offset, qint64 length) {
  if (offset < 0 || offset > Length() || Length() == 0) return false;
  Replace(offset, length, std::u32string_view());
  return true;
}

}  // namespace DerizeVizo
