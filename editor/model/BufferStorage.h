#pragma once

// The storage under the gap buffer: an array of characters (UTF-32 code
// points) whose size changes only through SetSize. `Copy` is called on the
// target and may copy between overlapping ranges of one storage.

#include <QtGlobal>

#include <string>
#include <string_view>
#include <memory>

namespace DerizeVizo {

class IBufferStorage {
 public:
  virtual ~IBufferStorage() = default;
  virtual void Copy(const IBufferStorage& source, qint64 sourceOffset, qint64 targetOffset, qint64 count) = 0;
  virtual qint64 Size() const = 0;
  virtual void SetSize(qint64 size) = 0;
  // The characters from offset on, at most up to the end of the storage.
  virtual std::u32string StringValue(qint64 offset, qint64 length) const = 0;
  // Writes exactly `length` characters; text of another length is refused
  // with UnsupportedFormatException.
  virtual void SetStringValue(qint64 offset, qint64 length, std::u32string_view text) = 0;
};

// Four bytes per character, in one block.
class StorageMemoryBlock final : public IBufferStorage {
 public:
  explicit StorageMemoryBlock(qint64 size);

  void Copy(const IBufferStorage& source, qint64 sourceOffset, qint64 targetOffset, qint64 count) override;
  qint64 Size() const override { return mSize; }
  void SetSize(qint64 size) override;
  std::u32string StringValue(qint64 offset, qint64 length) const override;
  void SetStringValue(qint64 offset, qint64 length, std::u32string_view text) override;

  ~StorageMemoryBlock() override;
  StorageMemoryBlock(const StorageMemoryBlock&) = delete;
  StorageMemoryBlock& operator=(const StorageMemoryBlock&) = delete;

  const char32_t* Data() const { return Storage; }
  char32_t* Data() { return Storage; }
  // Changes the size keeping the first cells; a large block grows or shrinks
  // in place where the system can, without copying the text.
  void Resize(qint64 size);

 private:
  // Cells are not cleared when made: every cell the buffer reads was written
  // first. A large block is mapped from the system in huge pages (a page
  // fault costs far more than the copy it guards on this kind of machine).
  char32_t* Storage = nullptr;
  qint64 mSize = 0;
  size_t mMappedBytes = 0;  // 0: the block comes from malloc
};

}  // namespace DerizeVizo
