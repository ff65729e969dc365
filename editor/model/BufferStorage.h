#pragma once

// The storage under the gap buffer: an array of characters whose size
// changes only through SetSize. `Copy` is called on the target and may copy
// between overlapping ranges of one storage. Every size, offset and count is
// a count of characters (code points).

#include "editor/model/TextSpans.h"

#include <QStringView>
#include <QtGlobal>

#include <memory>
#include <string>
#include <string_view>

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

// One block of cells, each one byte (narrow: every character held is below
// 256) or four bytes (wide: any code point). Text is a quarter of the memory
// while it allows it, which for the big generated outputs the editor shows
// (JSON, XML, Base64) is nearly always. The block widens itself, in place,
// the first time a wider character is written into it; it becomes narrow
// again only when it is given a whole new text (Assign).
class StorageMemoryBlock final : public IBufferStorage {
 public:
  explicit StorageMemoryBlock(qint64 size = 0, bool wide = false);

  void Copy(const IBufferStorage& source, qint64 sourceOffset, qint64 targetOffset, qint64 count) override;
  qint64 Size() const override { return mSize; }
  // Size in cells of the present width; the cells' content is not kept.
  void SetSize(qint64 size) override;
  std::u32string StringValue(qint64 offset, qint64 length) const override;
  void SetStringValue(qint64 offset, qint64 length, std::u32string_view text) override;

  ~StorageMemoryBlock() override;
  StorageMemoryBlock(const StorageMemoryBlock&) = delete;
  StorageMemoryBlock& operator=(const StorageMemoryBlock&) = delete;

  // Holds exactly the characters of text (a surrogate pair is one character,
  // a lone surrogate code stays one), narrow when all are below 256.
  void Assign(QStringView text);
  void Assign(std::u32string_view text);
  // Writes the code points of text from offset on (room for Utf32::Count of
  // them must be there), widening the block first if text needs it.
  void Write(qint64 offset, QStringView text);

  bool Wide() const { return mWide; }
  int CellBytes() const { return mWide ? 4 : 1; }
  // The cells: Narrow() for a narrow block, Data() for a wide one.
  const Latin1* Narrow() const { return static_cast<const Latin1*>(mStorage); }
  const char32_t* Data() const { return static_cast<const char32_t*>(mStorage); }
  unsigned char* Bytes() { return static_cast<unsigned char*>(mStorage); }
  char32_t At(qint64 index) const { return mWide ? Data()[index] : char32_t(Narrow()[index]); }
  // The cells [offset, offset + count) in the block's width.
  TextSpans Span(qint64 offset, qint64 count) const;

  // Changes the size keeping the first cells; a large block grows or shrinks
  // in place where the system can, without copying the text.
  void Resize(qint64 size);
  // Four bytes a cell from now on, every cell keeping its character.
  void Widen();

 private:
  void ResizeBytes(size_t bytes);
  char32_t* WideData() { return static_cast<char32_t*>(mStorage); }
  Latin1* NarrowData() { return static_cast<Latin1*>(mStorage); }

  // Cells are not cleared when made: every cell the buffer reads was written
  // first. A large block is mapped from the system in huge pages (a page
  // fault costs far more than the copy it guards on this kind of machine).
  void* mStorage = nullptr;
  qint64 mSize = 0;
  bool mWide = false;
  size_t mBytes = 0;        // bytes the block holds now
  size_t mMappedBytes = 0;  // 0: the block comes from malloc
};

}  // namespace DerizeVizo
