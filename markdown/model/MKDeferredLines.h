#pragma once

// The lines of a code or HTML block, kept as where each one's text starts in
// its source line until the block is written, for a document that is parsed
// whole before any of it is written.
//
// A text block per line costs a node and a copy of the line's text. A
// deferred line costs two bytes while the block's lines follow one another
// in the array of source lines, as a block's lines do, and start within
// their first few thousand characters; otherwise 16 bytes. MakeTextBlocks
// later appends to the owner exactly the text blocks that adding the lines
// one by one would have made.

#include "markdown/model/TextLine.h"

#include <memory>
#include <vector>

namespace DuvavozeZiz {

class MKBlock;
class MKTextBlock;

class MKDeferredLines {
 public:
  // The rest of `line` from `startIndex`, `phantomSpaces` columns of a tab
  // before it (MKException for a negative or an unreasonably large number).
  void Add(const TextLine& line, qint64 startIndex, qint64 phantomSpaces);
  bool IsEmpty() const { return Size() == 0; }
  size_t Size() const { return mWide ? mWide->size() : mPacked.size(); }
  // The text block of the line at `index`, under `owner`, not yet appended.
  std::shared_ptr<MKTextBlock> TextBlock(MKBlock& owner, size_t index) const;
  // The text of the line at `index` from its start, and its phantom spaces:
  // the Contents and PhantomSpaces its text block would have.
  LineText Text(size_t index) const;
  qint64 PhantomSpaces(size_t index) const { return qint64(Entry(index).PhantomSpaces); }
  // Where the text of the line at `index` starts, in its line and in the
  // source: the LocalStart and Start its text block would have.
  qint64 LocalStart(size_t index) const { return qint64(Entry(index).StartIndex); }
  qint64 Start(size_t index) const {
    const Line entry = Entry(index);
    return entry.Source->Start + qint64(entry.StartIndex);
  }
  // Whether the line at `index` has no text after its start.
  bool IsBlank(size_t index) const;
  void RemoveFirst();
  void RemoveLast();
  // Gives back the room kept for more lines, once the block is closed.
  void Settle();
  // Sets IsLastLineBlank on the last line's text block to come, as the block
  // parser sets it on a block's last child when a blank line follows.
  void MarkLastLineBlank();
  // Appends every line's text block to `owner`'s children and forgets the lines.
  void MakeTextBlocks(MKBlock& owner);

 private:
  struct Line {
    const TextLine* Source = nullptr;
    quint32 StartIndex = 0;
    quint16 PhantomSpaces = 0;
    bool LastLineBlank = false;
  };
  // The line at `index` (std::out_of_range past the end).
  Line Entry(size_t index) const;
  // Moves the lines to the 16-byte form, for a line the packed one cannot hold.
  void Widen();

  // Packed: line i is mFirst + i, its unit its start index times 8, its
  // phantom spaces times 2, and 1 when its text block is to end blank.
  const TextLine* mFirst = nullptr;
  std::vector<quint16> mPacked;
  std::unique_ptr<std::vector<Line>> mWide;
};

}  // namespace DuvavozeZiz
