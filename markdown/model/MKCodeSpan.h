#pragma once

// Inline code between two equal runs of backticks. The content stays in the
// parent's Characters; closing the node turns it into MKTextBlock children,
// one per line's run, and an MKSoftBreak per line end between them (a line end
// right after the opening run or right before the closing one leaves
// nothing). Nothing is decoded or stripped here; the renderer does that.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKCodeSpan : public MKBlock {
 public:
  // EndPosition becomes the position of the last closing backtick.
  MKCodeSpan(MKBlock* parent, qint64 start, qint64 localStart, qint64 lineNumber, qint64 backtickStringLength,
             qint64 parentClosingBacktickStringStart, const MKCharacter& openingBacktickChar,
             const MKCharacter& firstClosingBacktickChar);
  // Needs the parent and the content inside its characters (MKException
  // otherwise). A second call changes nothing.
  void Finalise(const TextLine* line) override;

  qint64 BacktickStringLength = 0;
  MKCharacter FirstClosingBacktickChar;
  // Index of the opening run in the parent's characters.
  qint64 LocalStart = 0;
  MKCharacter OpeningBacktickChar;
  // Index of the closing run in the parent's characters.
  qint64 ParentClosingBacktickStringStart = 0;
};

}  // namespace DuvavozeZiz
