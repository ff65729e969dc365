#pragma once

// The editor's whole text: characters (Unicode code points) in one storage
// with a movable gap of free cells, one byte a cell while every character is
// below 256 and four once any is not (see StorageMemoryBlock). Every
// position and length is a count of characters, never of bytes or UTF-16
// units. An edit moves the gap to the edit position (copying only the
// characters in between), takes the removed characters into the gap and
// writes the new ones into it. The buffer changes no line end: CR LF is
// stored as two characters.
//
// Contract:
// - GetText returns "" for a length <= 0 or an empty buffer, whatever the offset;
//   a range running past the end yields only the characters that exist.
// - Replace, Insert and GetText check the offset (0..Length) and raise
//   OutOfBoundsException ("Tried to access the buffer at invalid index." ...);
//   a negative length or character index is refused the same way.
// - Remove answers false (changing nothing) for an offset outside 0..Length or an
//   empty buffer.
// - After small edits the gap stays between 32 and 256 cells.
// Not thread-safe: the editor serialises use with its lines lock.

#include "editor/model/BufferStorage.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <string>
#include <string_view>

namespace DerizeVizo {

class PreparedText;

class GapBuffer {
 public:
  GapBuffer();
  virtual ~GapBuffer();
  GapBuffer(const GapBuffer&) = delete;
  GapBuffer& operator=(const GapBuffer&) = delete;

  // Replaces the whole content; the gap is left empty in the middle of the text.
  virtual void SetText(QStringView text);
  void SetText(std::u32string_view text);
  // Takes the characters of a prepared text (its store, where this buffer
  // keeps memory blocks; else a copy of them).
  void SetText(PreparedText& text);

  qint64 Length() const;
  qint64 GapLength() const { return GapEnd() - GapStart; }

  virtual QString GetText(qint64 offset, qint64 length) const;
  std::u32string GetText32(qint64 offset, qint64 length) const;
  // The character at index as text; "" at or past the end.
  virtual QString GetCharAt(qint64 index) const;
  // The character at index as a code point; 0 at or past the end.
  char32_t CharAt(qint64 index) const;

  virtual void Replace(qint64 offset, qint64 length, QStringView text);
  void Replace(qint64 offset, qint64 length, std::u32string_view text);
  void Insert(qint64 offset, QStringView text) { Replace(offset, 0, text); }
  virtual bool Remove(qint64 offset, qint64 length);

  // Read-only, zero-copy view of [offset, offset + length) as at most two
  // pieces (before and after the gap) in the store's width, clamped to the
  // text. Valid until the next change of the buffer.
  using Spans = TextSpans;
  Spans GetSpans(qint64 offset, qint64 length) const;

  // Every character is known to be printable ASCII (space to tilde), CR or
  // LF: measuring a long line in a fixed-pitch font then needs no look at its
  // cells. Only a prepared text whose writer promised it sets this; an edit
  // that puts in anything else clears it. False makes no claim.
  bool PrintableAscii() const { return mPrintableAscii; }
  // How the lines of this text keep a long line's runs (see CompactRuns):
  // packed where they can be (the default), or every run whole, so that a
  // test can set a line kept packed beside the same line kept whole. Lines
  // highlighted afterwards follow it.
  void KeepEveryRunWhole(bool whole) { mEveryRunWhole = whole; }
  bool KeepsEveryRunWhole() const { return mEveryRunWhole; }

 protected:
  virtual void CheckBounds(qint64 index) const;
  virtual void EnsureBufferSize(qint64 required);
  virtual std::unique_ptr<IBufferStorage> GetBufferStorage(qint64 size);
  virtual void PlaceGap(qint64 position);

  qint64 GapEnd() const { return mGapEnd; }
  void SetGapEnd(qint64 value);

  std::unique_ptr<IBufferStorage> Buffer;
  qint64 GapStart = 0;

 private:
  [[noreturn]] void RaiseOutOfBounds(qint64 index) const;
  // The storage as a memory block, or null for another kind of storage.
  const StorageMemoryBlock* Block() const;

  qint64 mGapEnd = 0;
  bool mPrintableAscii = false;
  bool mEveryRunWhole = false;
  mutable std::u32string mSpanCache;                        // only for storages that are not memory blocks
  mutable const IBufferStorage* mKnownStorage = nullptr;    // the storage Block last looked at
  mutable const StorageMemoryBlock* mKnownBlock = nullptr;  // and that storage as a memory block, if it is one
};

}  // namespace DerizeVizo
