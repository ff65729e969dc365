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
#include <vector>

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
//
// A big text of which only a few characters are above 255 (one in
// kCellsPerMark at most, as an emoji in each record of a JSON dump) is held
// mixed: narrow cells, each of those few characters a kWideCell there and
// kept beside the cells as a WideMark, in the order of their cells. It reads
// as the text and takes edits as it is (a cell's mark moves with the cell
// and goes when the cell is written over) until an edit would leave more
// marks than one in kCellsPerMark cells: then it widens first.
//
// A big text handed over as a string may instead be held as that string
// (Share), two bytes a character, shared with whoever else holds it: a
// 10 MB paste is then taken in without writing 10 MB of fresh memory. The
// first change of any kind (every non-const function but Share) first turns
// it into cells of its own, as Assign would have made them.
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
  // a lone surrogate code stays one), narrow when all are below 256, mixed
  // when few are not and the text is big enough.
  void Assign(QStringView text);
  void Assign(std::u32string_view text);
  // Holds the characters of UTF-8 bytes, as Utf8Text::Decode reads them,
  // in the same forms as Assign. Only for valid UTF-8: on bytes that are not
  // it answers false, holding nothing.
  bool AssignUtf8(std::string_view utf8);
  // From this size on a text may be held mixed, with a mark for at most one
  // character in kCellsPerMark (a mark takes the room of that many cells).
  static constexpr qint64 kMixedFrom = 4096;
  static constexpr qint64 kCellsPerMark = 16;
  // Holds text itself, without a copy. Only for text in which no two units
  // make a surrogate pair (see ShareableUnits): each unit is one character.
  void Share(QString text);
  bool Shared() const { return mShared; }
  // Cells of its own from now on, each keeping its character (narrow,
  // mixed or wide, as Assign makes them).
  void Own();
  bool Mixed() const { return mMixed; }
  // Whether text can be shared: no unit in it is half of a surrogate pair.
  static bool ShareableUnits(QStringView text);
  // Writes the code points of text from offset on (room for Utf32::Count of
  // them must be there), widening the block first if text needs it.
  void Write(qint64 offset, QStringView text);

  bool Wide() const { return mWide; }
  int CellBytes() const { return mShared ? 2 : mWide ? 4 : 1; }
  // The cells: Narrow() for a narrow or mixed block, Data() for a wide one,
  // Units() for a shared one.
  const Latin1* Narrow() const { return static_cast<const Latin1*>(mStorage); }
  const char32_t* Data() const { return static_cast<const char32_t*>(mStorage); }
  const char16_t* Units() const { return reinterpret_cast<const char16_t*>(mUnits.utf16()); }
  // For writing into the cells: a shared block gets cells of its own first.
  unsigned char* Bytes() {
    if (mShared) Own();
    if (mMixed) Widen();
    return static_cast<unsigned char*>(mStorage);
  }
  char32_t At(qint64 index) const {
    if (mMixed) return MixedAt(index);
    return mShared ? char32_t(Units()[index]) : mWide ? Data()[index] : char32_t(Narrow()[index]);
  }
  // The cells [offset, offset + count) in the block's width.
  TextSpans Span(qint64 offset, qint64 count) const;

  // Changes the size keeping the first cells; a large block grows or shrinks
  // in place where the system can, without copying the text.
  void Resize(qint64 size);
  // Four bytes a cell from now on, every cell keeping its character.
  void Widen();

 private:
  char32_t MixedAt(qint64 index) const;
  // Ends a text written narrow into `cells` cells, with its marks (if any).
  void FinishMixed(qint64 cells);
  // A mixed block's marks among `count` cells from `from` go.
  void DropMarks(qint64 from, qint64 count);
  // Before `count` characters, `wider` of them above 255, are written at
  // offset into a mixed block: drops the marks there and answers true while
  // the block can stay mixed; else widens it and answers false.
  bool KeepMixedFor(qint64 offset, qint64 count, qint64 wider);
  // Marks for cells where none is, in order, all between the same two marks.
  void InsertMarks(const std::vector<WideMark>& marks);
  // Writes characters into a mixed block's cells at offset (after KeepMixedFor).
  template <class Char>
  void WriteMixed(qint64 offset, std::span<const Char> chars);
  // Becomes a wide block holding text.
  void AssignWide(QStringView text);
  void ResizeBytes(size_t bytes);
  char32_t* WideData() { return static_cast<char32_t*>(mStorage); }
  Latin1* NarrowData() { return static_cast<Latin1*>(mStorage); }

  // Cells are not cleared when made: every cell the buffer reads was written
  // first. A large block is in huge pages (LargeBuffers: a page fault costs
  // far more than the copy it guards on a virtual machine).
  void* mStorage = nullptr;
  qint64 mSize = 0;
  bool mWide = false;
  size_t mBytes = 0;  // bytes the block holds now (0: no block)
  // While mShared the characters are mUnits' (mStorage is null).
  QString mUnits;
  bool mShared = false;
  // While mMixed (the cells narrow) the characters above 255, by cell.
  std::vector<WideMark> mMarks;
  bool mMixed = false;
};

}  // namespace DerizeVizo
