#include "editor/model/BufferStorage.h"

#include "editor/model/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace DerizeVizo {

StorageMemoryBlock::StorageMemoryBlock(qint64 size) : Storage(static_cast<size_t>(std::max<qint64>(size, 0))) {}

void StorageMemoryBlock::SetSize(qint64 size) { Storage.resize(static_cast<size_t>(std::max<qint64>(size, 0))); }

std::u32string StorageMemoryBlock::StringValue(qint64 offset, qint64 length) const {
  if (length <= 0 || offset >= Size() || offset < 0) return {};
  const qint64 n = std::min(length, Size() - offset);
  return std::u32string(Storage.data() + offset, static_cast<size_t>(n));
}

void StorageMemoryBlock::SetStringValue(qint64 offset, qint64 length, std::u32string_view text) {
  if (length == 0) return;
  if (static_cast<qint64>(text.size()) != length)
    throw UnsupportedFormatException(QStringLiteral("UTF-16 encoded strings are not supported."));
  if (offset < 0 || offset + length > Size())
    throw OutOfBoundsException(QStringLiteral("Tried to write past the end of the buffer storage."));
  std::memcpy(Storage.data() + offset, text.data(), static_cast<size_t>(length) * sizeof(char32_t));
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
    std::memmove(Storage.data() + targetOffset, block->Storage.data() + sourceOffset,
                 static_cast<size_t>(n) * sizeof(char32_t));
  } else {
    const std::u32string chars = source.StringValue(sourceOffset, n);
    std::memmove(Storage.data() + targetOffset, chars.data(), chars.size() * sizeof(char32_t));
  }
}

}  // namespace DerizeVizo
