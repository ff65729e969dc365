#pragma once

// A leaf node holding one piece of literal text from one source line (a line
// of a code or HTML block, one line's run of a code span or of raw inline
// HTML), exactly as written. PhantomSpaces are the columns of a tab that the
// block structure's indentation used only in part; the renderer writes them
// before Contents. A text block is closed from the moment it is made.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKTextBlock : public MKBlock {
 public:
  // `line` must not be null (MKException) and must outlive the block.
  MKTextBlock(MKBlock* parent, qint64 start, qint64 localStart, std::u32string contents, qint64 phantomSpaces,
              const TextLine* line);

  // True exactly when Contents is empty (spaces are not blank here).
  bool IsBlank() const { return Contents.empty(); }

  std::u32string Contents;
  const TextLine* Line = nullptr;
  qint64 LocalStart = -1;
  qint64 PhantomSpaces = 0;
};

// The node as a text block; MKException when it is of another class.
MKTextBlock& AsTextBlock(MKBlock& node);

}  // namespace DuvavozeZiz
