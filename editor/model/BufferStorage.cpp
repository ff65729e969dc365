#include "editor/model/BufferStorage.h"

#include "base/LargeBuffers.h"

#include "editor/model/Exceptions.h"
#include "editor/model/Utf32.h"
#include "base/Utf8Text.h"

#include <algorithm>
#include <cstring>

namespace DerizeVizo {

namespace {

size_t BytesFor(qint64 size, int cellBytes) {
  return static_cast<size_t>(std::max<qint64>(size, 1)) * static_cast<size_t>(cellBytes);
}

// Copies n characters known to be below 256 into narrow cells.
template <class Char>
void NarrowCopy(Latin1* to, const Char* from, qint64 n) {
  for (qint64 i = 0; i < n; ++i) to[i] = static_cast<Latin1>(from[i]);
}

bool AllNarrow(std::u32string_view text) {
  char32_t high = 0;
  for (const char32_t c : text) high |= c;
  return high < 256;
}

}  // namespace

StorageMemoryBlock::StorageMemoryBlock(qint64 size, bool wide) : mWide(wide) { SetSize(size); }

StorageMemoryBlock::~StorageMemoryBlock() { LargeBuffers::FreeRoom(mStorage, mBytes); }

void StorageMemoryBlock::SetSize(qint64 size) {
  // (In the width the shared text would have had; a mixed block's cells
  // stay narrow, its marks going with the content.)
  if (mShared) Own();
  if (mMixed) {
    mMarks = std::vector<WideMark>();
    mMixed = false;
  }
  size = std::max<qint64>(size, 0);
  const size_t bytes = BytesFor(size, CellBytes());
  if (bytes == mBytes && mStorage) {
    mSize = size;
    return;
  }
  // The callers overwrite every cell right afterwards, so nothing needs
  // keeping; resizing still reuses the pages a large block already has.
  if (mStorage && mBytes >= LargeBuffers::kHugePage && bytes >= LargeBuffers::kHugePage) {
    ResizeBytes(bytes);
    mSize = size;
    return;
  }
  LargeBuffers::FreeRoom(mStorage, mBytes);
  mStorage = nullptr;
  mBytes = 0;
  mSize = 0;
  mStorage = LargeBuffers::AllocateRoom(bytes);
  mBytes = bytes;
  mSize = size;
}

void StorageMemoryBlock::Resize(qint64 size) {
  if (mShared) Own();
  size = std::max<qint64>(size, 0);
  if (mMixed && size < mSize) DropMarks(size, mSize - size);
  ResizeBytes(BytesFor(size, CellBytes()));
  mSize = size;
}

void StorageMemoryBlock::ResizeBytes(size_t bytes) {
  mStorage = LargeBuffers::ResizeRoom(mStorage, mBytes, bytes);
  mBytes = bytes;
}

void StorageMemoryBlock::Widen() {
  if (mShared) Own();
  if (mWide) return;
  const qint64 n = mSize;
  ResizeBytes(BytesFor(n, 4));
  mWide = true;
  // From the last cell back, each byte read before its four bytes are
  // written: cell i's new bytes (4i on) hold only bytes already read.
  const Latin1* from = NarrowData();
  char32_t* to = WideData();
  for (qint64 i = n; i-- > 0;) to[i] = from[i];
  for (const WideMark& mark : mMarks) to[mark.at] = mark.c;
  mMarks = std::vector<WideMark>();
  mMixed = false;
}

void StorageMemoryBlock::Share(QString text) {
  LargeBuffers::FreeRoom(mStorage, mBytes);
  mStorage = nullptr;
  mBytes = 0;
  mWide = false;
  mMarks = std::vector<WideMark>();
  mMixed = false;
  mSize = text.size();
  mUnits = std::move(text);
  mShared = true;
}

void StorageMemoryBlock::Own() {
  if (!mShared) return;
  // Kept alive until the cells are written: the text is read from it.
  const QString units = std::move(mUnits);
  mShared = false;
  mUnits = QString();
  mSize = 0;
  Assign(units);
}

void StorageMemoryBlock::DropMarks(qint64 from, qint64 count) {
  const std::span<const WideMark> within = MarksWithin(mMarks, from, count);
  const auto first = mMarks.begin() + (within.data() - mMarks.data());
  mMarks.erase(first, first + static_cast<std::ptrdiff_t>(within.size()));
}

bool StorageMemoryBlock::KeepMixedFor(qint64 offset, qint64 count, qint64 wider) {
  DropMarks(offset, count);
  if (static_cast<qint64>(mMarks.size()) + wider <= mSize / kCellsPerMark) return true;
  Widen();
  return false;
}

void StorageMemoryBlock::InsertMarks(const std::vector<WideMark>& marks) {
  if (marks.empty()) return;
  const auto at = std::lower_bound(mMarks.begin(), mMarks.end(), marks.front().at,
                                   [](const WideMark& mark, qint64 a) { return mark.at < a; });
  mMarks.insert(at, marks.begin(), marks.end());
}

template <class Char>
void StorageMemoryBlock::WriteMixed(qint64 offset, std::span<const Char> chars) {
  // (The range's marks are gone: the new ones go in at one place, in order.)
  std::vector<WideMark> marks;
  Latin1* d = NarrowData() + offset;
  for (size_t i = 0; i < chars.size(); ++i) {
    const auto c = static_cast<char32_t>(chars[i]);
    if (c > 0xFF) {
      marks.push_back({offset + static_cast<qint64>(i), c});
      d[i] = kWideCell;
    } else {
      d[i] = static_cast<Latin1>(c);
    }
  }
  InsertMarks(marks);
}

bool StorageMemoryBlock::ShareableUnits(QStringView text) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  // A vector-wide look for any surrogate code at all; only text that has
  // some is looked at again for a pair.
  unsigned surrogates = 0;
  for (qsizetype i = 0; i < n; ++i) surrogates |= (p[i] & 0xF800u) == 0xD800u;
  if (surrogates == 0) return true;
  for (qsizetype i = 0; i + 1 < n; ++i)
    if (QChar::isHighSurrogate(p[i]) && QChar::isLowSurrogate(p[i + 1])) return false;
  return true;
}

void StorageMemoryBlock::Assign(QStringView text) {
  // (A view of the shared text itself stays valid: it is let go at the end.)
  const QString shared = std::move(mUnits);
  mShared = false;
  mUnits = QString();
  mMarks = std::vector<WideMark>();
  mMixed = false;
  const qsizetype n = text.size();
  mWide = false;
  SetSize(n);
  // Written narrow while the text allows it, checked a block at a time; a
  // block with a wider unit is written again a character at a time, the
  // few wider characters marked. Past the marks a big text may have (or at
  // the first in a small one), the text is written again, four bytes a cell.
  const qint64 mostMarks = n >= kMixedFrom ? n / kCellsPerMark : 0;
  constexpr qsizetype kBlock = 4096;
  const char16_t* p = text.utf16();
  Latin1* d = NarrowData();
  qint64 out = 0;  // cells written (never more than units read)
  for (qsizetype i = 0; i < n;) {
    const qsizetype end = std::min(n, i + kBlock);
    unsigned high = 0;
    const qint64 shift = i - out;
    for (qsizetype k = i; k < end; ++k) {
      d[k - shift] = static_cast<Latin1>(p[k]);
      high |= p[k];
    }
    if (high <= 0xFF) {
      out += end - i;
      i = end;
      continue;
    }
    qsizetype k = i;
    for (; k < end; ++k) {
      char32_t c = p[k];
      if (c <= 0xFF) {
        d[out++] = static_cast<Latin1>(c);
        continue;
      }
      if (QChar::isHighSurrogate(c) && k + 1 < n && QChar::isLowSurrogate(p[k + 1])) {
        c = QChar::surrogateToUcs4(p[k], p[k + 1]);
        ++k;
      }
      if (static_cast<qint64>(mMarks.size()) >= mostMarks) {
        AssignWide(text);
        return;
      }
      mMarks.push_back({out, c});
      d[out++] = kWideCell;
    }
    i = k;
  }
  FinishMixed(out);
}

void StorageMemoryBlock::FinishMixed(qint64 cells) {
  mMixed = !mMarks.empty();
  mMarks.shrink_to_fit();
  if (cells != mSize) {
    ResizeBytes(BytesFor(cells, 1));
    mSize = cells;
  }
}

void StorageMemoryBlock::AssignWide(QStringView text) {
  mMarks = std::vector<WideMark>();
  mMixed = false;
  mWide = true;
  SetSize(text.size());
  const qint64 written = Utf32::Write(WideData(), text);
  if (written != mSize) Resize(written);
}

void StorageMemoryBlock::Assign(std::u32string_view text) {
  mShared = false;
  mUnits = QString();
  mMarks = std::vector<WideMark>();
  mMixed = false;
  const qint64 n = static_cast<qint64>(text.size());
  qint64 wider = 0;
  for (const char32_t c : text) wider += c > 0xFF;
  const qint64 mostMarks = n >= kMixedFrom ? n / kCellsPerMark : 0;
  mWide = wider > mostMarks;
  SetSize(n);
  if (mWide) {
    if (n) std::memcpy(WideData(), text.data(), static_cast<size_t>(n) * sizeof(char32_t));
    return;
  }
  NarrowCopy(NarrowData(), text.data(), n);
  if (wider == 0) return;
  mMarks.reserve(static_cast<size_t>(wider));
  for (qint64 i = 0; i < n; ++i)
    if (text[static_cast<size_t>(i)] > 0xFF) {
      mMarks.push_back({i, text[static_cast<size_t>(i)]});
      NarrowData()[i] = kWideCell;
    }
  mMixed = true;
}

namespace {

// The length of the UTF-8 sequence that starts with lead byte b and whose
// bytes are all there and well formed (no overlong form, no surrogate, no
// code point past U+10FFFF), with its code point; 0 when there is none.
// Code points a decoder might treat apart (noncharacters, the byte-order
// mark) count as not well formed here: such text is read the usual way.
int Utf8Sequence(const unsigned char* p, const unsigned char* end, char32_t& c) {
  const unsigned b = p[0];
  const auto cont = [&](int i, unsigned low = 0x80, unsigned high = 0xBF) {
    return p + i < end && p[i] >= low && p[i] <= high;
  };
  int length = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    if (!cont(1)) return 0;
    c = ((b & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    const unsigned low = b == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = b == 0xED ? 0x9F : 0xBF;
    if (!cont(1, low, high) || !cont(2)) return 0;
    c = ((b & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    length = 3;
  } else if (b >= 0xF0 && b <= 0xF4) {
    const unsigned low = b == 0xF0 ? 0x90 : 0x80;
    const unsigned high = b == 0xF4 ? 0x8F : 0xBF;
    if (!cont(1, low, high) || !cont(2) || !cont(3)) return 0;
    c = ((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    length = 4;
  } else {
    return 0;
  }
  if (c == 0xFEFF || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return 0;
  return length;
}

}  // namespace

bool StorageMemoryBlock::AssignUtf8(std::string_view utf8) {
  mShared = false;
  mUnits = QString();
  mMarks = std::vector<WideMark>();
  mMixed = false;
  mWide = false;
  const auto n = static_cast<qint64>(utf8.size());
  // A cell at most for every byte.
  SetSize(n);
  const qint64 mostMarks = n >= kMixedFrom ? n / kCellsPerMark : 0;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + n;
  Latin1* d = NarrowData();
  qint64 out = 0;
  while (p < end) {
    // ASCII a word of eight bytes at a time.
    while (end - p >= 8) {
      quint64 word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ull) break;
      std::memcpy(d + out, p, 8);
      out += 8;
      p += 8;
    }
    if (p == end) break;
    if (*p < 0x80) {
      d[out++] = *p++;
      continue;
    }
    char32_t c = 0;
    const int length = Utf8Sequence(p, end, c);
    if (length == 0) {
      mMarks = std::vector<WideMark>();
      SetSize(0);
      return false;
    }
    p += length;
    if (c <= 0xFF) {
      d[out++] = static_cast<Latin1>(c);
      continue;
    }
    if (static_cast<qint64>(mMarks.size()) >= mostMarks) {
      // Too many for marks: four bytes a cell, read the usual way.
      AssignWide(Utf8Text::Decode(utf8));
      return true;
    }
    mMarks.push_back({out, c});
    d[out++] = kWideCell;
  }
  FinishMixed(out);
  return true;
}

void StorageMemoryBlock::Write(qint64 offset, QStringView text) {
  if (mShared) Own();
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  unsigned high = 0;
  if (!mWide)
    for (qsizetype i = 0; i < n; ++i) high |= p[i];
  if (mMixed) {
    // An edit of a mixed text stays mixed while its marks stay few.
    if (high <= 0xFF) {
      DropMarks(offset, n);
      NarrowCopy(NarrowData() + offset, p, n);
      return;
    }
    const std::u32string chars = Utf32::FromQString(text);
    qint64 wider = 0;
    for (const char32_t c : chars) wider += c > 0xFF;
    if (KeepMixedFor(offset, static_cast<qint64>(chars.size()), wider)) {
      WriteMixed(offset, std::span<const char32_t>(chars.data(), chars.size()));
      return;
    }
  }
  if (!mWide && high > 0xFF) Widen();
  if (mWide) {
    Utf32::Write(WideData() + offset, text);
    return;
  }
  NarrowCopy(NarrowData() + offset, p, n);
}

char32_t StorageMemoryBlock::MixedAt(qint64 index) const {
  const Latin1 cell = Narrow()[index];
  if (cell != kWideCell) return cell;
  const std::span<const WideMark> found = MarksWithin(mMarks, index, 1);
  return found.empty() ? cell : found.front().c;
}

TextSpans StorageMemoryBlock::Span(qint64 offset, qint64 count) const {
  TextSpans spans;
  if (mMixed) {
    spans.narrow = false;
    spans.mixed = true;
    spans.narrowPieces.first = std::span<const Latin1>(Narrow() + offset, static_cast<size_t>(count));
    spans.firstMarks = MarksWithin(mMarks, offset, count);
    spans.firstBase = offset;
    return spans;
  }
  if (mShared) {
    spans.narrow = false;
    spans.units = true;
    spans.unitPieces.first = std::span<const char16_t>(Units() + offset, static_cast<size_t>(count));
    return spans;
  }
  spans.narrow = !mWide;
  if (mWide)
    spans.widePieces.first = std::span<const char32_t>(Data() + offset, static_cast<size_t>(count));
  else
    spans.narrowPieces.first = std::span<const Latin1>(Narrow() + offset, static_cast<size_t>(count));
  return spans;
}

std::u32string StorageMemoryBlock::StringValue(qint64 offset, qint64 length) const {
  if (length <= 0 || offset >= Size() || offset < 0) return {};
  const qint64 n = std::min(length, Size() - offset);
  if (mShared) return std::u32string(Units() + offset, Units() + offset + n);
  if (mMixed) {
    std::u32string out;
    AppendTo(out, std::span<const Latin1>(Narrow() + offset, static_cast<size_t>(n)), mMarks, offset);
    return out;
  }
  if (mWide) return std::u32string(Data() + offset, static_cast<size_t>(n));
  return std::u32string(Narrow() + offset, Narrow() + offset + n);
}

void StorageMemoryBlock::SetStringValue(qint64 offset, qint64 length, std::u32string_view text) {
  if (length == 0) return;
  if (static_cast<qint64>(text.size()) != length)
    throw UnsupportedFormatException(QStringLiteral("UTF-16 encoded strings are not supported."));
  if (offset < 0 || offset + length > Size())
    throw OutOfBoundsException(QStringLiteral("Tried to write past the end of the buffer storage."));
  if (mShared) Own();
  if (mMixed) {
    qint64 wider = 0;
    for (const char32_t c : text) wider += c > 0xFF;
    if (KeepMixedFor(offset, length, wider)) {
      WriteMixed(offset, std::span<const char32_t>(text.data(), text.size()));
      return;
    }
  }
  if (!mWide && !AllNarrow(text)) Widen();
  if (mWide) {
    std::memcpy(WideData() + offset, text.data(), static_cast<size_t>(length) * sizeof(char32_t));
  } else {
    NarrowCopy(NarrowData() + offset, text.data(), length);
  }
}

void StorageMemoryBlock::Copy(const IBufferStorage& source, qint64 sourceOffset, qint64 targetOffset, qint64 count) {
  if (source.Size() == 0 || count <= 0) return;
  if (mShared) Own();
  const auto* block = dynamic_cast<const StorageMemoryBlock*>(&source);
  // A shared or mixed source is read as any other storage.
  if (block && (block->mShared || block->mMixed) && block != this) block = nullptr;
  const qint64 available = std::min(count, source.Size() - sourceOffset);
  const qint64 room = std::min(count, Size() - targetOffset);
  const qint64 n = std::min(available, room);
  if (n <= 0) return;
  if (mMixed && block == this) {
    // The cells move, and their marks with them (the gap moving along a
    // mixed text): those of the cells written over go.
    std::memmove(NarrowData() + targetOffset, NarrowData() + sourceOffset, static_cast<size_t>(n));
    const std::span<const WideMark> within = MarksWithin(mMarks, sourceOffset, n);
    std::vector<WideMark> moved(within.begin(), within.end());
    for (WideMark& mark : moved) mark.at += targetOffset - sourceOffset;
    DropMarks(targetOffset, n);
    InsertMarks(moved);
    return;
  }
  if (mMixed) block = nullptr;
  if (!block) {
    const std::u32string chars = source.StringValue(sourceOffset, n);
    SetStringValue(targetOffset, static_cast<qint64>(chars.size()), chars);
    return;
  }
  if (block->mWide && !mWide && !AllNarrow(std::u32string_view(block->Data() + sourceOffset, static_cast<size_t>(n))))
    Widen();  // (never the source: a block of one width is both)
  if (block->mWide == mWide) {
    // memmove: source and target may be the same storage with overlapping ranges.
    const size_t cell = static_cast<size_t>(CellBytes());
    std::memmove(Bytes() + static_cast<size_t>(targetOffset) * cell,
                 static_cast<const unsigned char*>(block->mStorage) + static_cast<size_t>(sourceOffset) * cell,
                 static_cast<size_t>(n) * cell);
  } else if (mWide) {
    const Latin1* s = block->Narrow() + sourceOffset;
    char32_t* d = WideData() + targetOffset;
    for (qint64 i = 0; i < n; ++i) d[i] = s[i];
  } else {
    NarrowCopy(NarrowData() + targetOffset, block->Data() + sourceOffset, n);
  }
}

}  // namespace DerizeVizo
