#include "editor/model/BufferStorage.h"

#include "editor/model/Exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace DerizeVizo {

namespace {

// Blocks from this size on are mapped directly, in whole huge pages.
constexpr size_t kMapFrom = 4u << 20;
constexpr size_t kHugePage = 2u << 20;

size_t MappedLength(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

char32_t* MapBlock(size_t length) {
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  madvise(p, length, MADV_HUGEPAGE);
  return static_cast<char32_t*>(p);
}

void FreeBlock(char32_t* p, size_t mapped) {
  if (mapped)
    munmap(p, mapped);
  else
    std::free(p);
}

size_t BytesFor(qint64 size) { return static_cast<size_t>(std::max<qint64>(size, 1)) * sizeof(char32_t); }

// A fresh block for bytes: mapped from kMapFrom on (mapped says how much was
// mapped), else from the heap (mapped 0).
char32_t* NewBlock(size_t bytes, size_t& mapped) {
  if (bytes >= kMapFrom) {
    mapped = MappedLength(bytes);
    return MapBlock(mapped);
  }
  mapped = 0;
  auto* p = static_cast<char32_t*>(std::malloc(bytes));
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

StorageMemoryBlock::StorageMemoryBlock(qint64 size) { SetSize(size); }

StorageMemoryBlock::~StorageMemoryBlock() { FreeBlock(Storage, mMappedBytes); }

void StorageMemoryBlock::SetSize(qint64 size) {
  size = std::max<qint64>(size, 0);
  if (size == mSize && Storage) return;
  // The one caller overwrites every cell right afterwards, so nothing needs
  // keeping; resizing still reuses the pages a large block already has.
  if (mMappedBytes && BytesFor(size) >= kMapFrom) {
    Resize(size);
    return;
  }
  FreeBlock(Storage, mMappedBytes);
  Storage = nullptr;
  mMappedBytes = 0;
  mSize = 0;
  size_t mapped = 0;
  Storage = NewBlock(BytesFor(size), mapped);
  mMappedBytes = mapped;
  mSize = size;
}

void StorageMemoryBlock::Resize(qint64 size) {
  size = std::max<qint64>(size, 0);
  const size_t bytes = BytesFor(size);
  if (mMappedBytes && bytes >= kMapFrom) {
    const size_t length = MappedLength(bytes);
    if (length != mMappedBytes) {
      void* p = mremap(Storage, mMappedBytes, length, MREMAP_MAYMOVE);
      if (p == MAP_FAILED) throw std::bad_alloc();
      madvise(p, length, MADV_HUGEPAGE);
      Storage = static_cast<char32_t*>(p);
      mMappedBytes = length;
    }
  } else if (!mMappedBytes && bytes < kMapFrom) {
    auto* p = static_cast<char32_t*>(std::realloc(Storage, bytes));
    if (!p) throw std::bad_alloc();
    Storage = p;
  } else {
    // Crossing between a small and a large block: a fresh block and one copy.
    const size_t keep = std::min(bytes, BytesFor(mSize));
    size_t mapped = 0;
    char32_t* fresh = NewBlock(bytes, mapped);
    if (Storage) std::memcpy(fresh, Storage, keep);
    FreeBlock(Storage, mMappedBytes);
    Storage = fresh;
    mMappedBytes = mapped;
  }
  mSize = size;
}

std::u32string StorageMemoryBlock::StringValue(qint64 offset, qint64 length) const {
  if (length <= 0 || offset >= Size() || offset < 0) return {};
  const qint64 n = std::min(length, Size() - offset);
  return std::u32string(Storage + offset, static_cast<size_t>(n));
}

void StorageMemoryBlock::SetStringValue(qint64 offset, qint64 length, std::u32string_view text) {
  if (length == 0) return;
  if (static_cast<qint64>(text.size()) != length)
    throw UnsupportedFormatException(QStringLiteral("UTF-16 encoded strings are not supported."));
  if (offset < 0 || offset + length > Size())
    throw OutOfBoundsException(QStringLiteral("Tried to write past the end of the buffer storage."));
  std::memcpy(Storage + offset, text.data(), static_cast<size_t>(length) * sizeof(char32_t));
}

void StorageMemoryBlock::Copy(const IBufferStorage& source, qint64 sourceOffset, qint64 targetOffset, qint64 count) {
  if (source.Size() == 0 || count <= 0) return;
  const auto* block = dynamic_cast<const StorageMemoryBlock*>(&source);
  const qint64 available = std::min(count, source.Size() - sourceOffset);
  const qint64 room = std::min(count, Size() - targetOffset);
  const qint64 n = std::min(available, room);
  if (n <= 0) return;
  if (block) {
    // memmove: source and target may be the same storage with overlapping ranges.
    std::memmove(Storage + targetOffset, block->Storage + sourceOffset,
                 static_cast<size_t>(n) * sizeof(char32_t));
  } else {
    const std::u32string chars = source.StringValue(sourceOffset, n);
    std::memmove(Storage + targetOffset, chars.data(), chars.size() * sizeof(char32_t));
  }
}

}  // namespace DerizeVizo
