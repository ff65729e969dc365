#include "editor/model/BufferStorage.h"

#include "editor/model/Exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace DerizeVizo {

void StorageMemoryBlock::Free::operator()(char32_t* p) const { std::free(p); }

StorageMemoryBlock::StorageMemoryBlock(qint64 size) { SetSize(size); }

void StorageMemoryBlock::SetSize(qint64 size) {
  size = std::max<qint64>(size, 0);
  if (size == mSize && Storage) return;
  // The one caller overwrites every cell right afterwards; nothing is kept.
  Storage.reset();
  auto* p = static_cast<char32_t*>(std::malloc(static_cast<size_t>(std::max<qint64>(size, 1)) * sizeof(char32_t)));
  if (!p) throw std::bad_alloc();
  Storage.reset(p);
  mSize = size;
}

void StorageMemoryBlock::Resize(qint64 size) {
  size = std::max<qint64>(size, 0);
  auto* p = static_cast<char32_t*>(
      std::realloc(Storage.release(), static_cast<size_t>(std::max<qint64>(size, 1)) * sizeof(char32_t)));
  if (!p) throw std::bad_alloc();
  Storage.reset(p);
  mSize = size;
}

std::u32string StorageMemoryBlock::StringValue(qint64 offset, qint64 length) const {
  if (length <= 0 || offset >= Size() || offset < 0) return {};
  const qint64 n = std::min(length, Size() - offset);
  return std::u32string(Storage.get() + offset, static_cast<size_t>(n));
}

void StorageMemoryBlock::SetStringValue(qint64 offset, qint64 length, std::u32string_view text) {
  if (length == 0) return;
  if (static_cast<qint64>(text.size()) != length)
    throw UnsupportedFormatException(QStringLiteral("UTF-16 encoded strings are not supported."));
  if (offset < 0 || offset + length > Size())
    throw OutOfBoundsException(QStringLiteral("Tried to write past the end of the buffer storage."));
  std::memcpy(Storage.get() + offset, text.data(), static_cast<size_t>(length) * sizeof(char32_t));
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
    std::memmove(Storage.get() + targetOffset, block->Storage.get() + sourceOffset,
                 static_cast<size_t>(n) * sizeof(char32_t));
  } else {
    const std::u32string chars = source.StringValue(sourceOffset, n);
    std::memmove(Storage.get() + targetOffset, chars.data(), chars.size() * sizeof(char32_t));
  }
}

}  // namespace DerizeVizo
