#pragma once

// A heading opened by a run of "#". Its characters are built when it is
// closed, from its own line: everything after the opening sequence and its
// whitespace, up to the closing sequence when there is one, untrimmed, then a
// line ending.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKATXHeadingBlock : public MKBlock {
 public:
  MKATXHeadingBlock(MKBlock* parent, qint64 start);
  // Needs the heading's line (MKException without it). A second call changes nothing.
  void Finalise(const TextLine* line) override;
  MKCharacterPack* PackedCharacters() override { return &mPacked; }
  bool HasClosingSequence() const { return ClosingSequenceCount > 0; }

  qint64 ClosingSequenceAbsoluteStart = -1;
  qint64 ClosingSequenceCount = 0;
  qint64 ClosingSequenceLocalStart = -1;
  qint64 Level = 0;
  qint64 OpeningSequenceAbsoluteStart = 0;
  // The run of "#" and the spaces and tabs after it.
  qint64 OpeningSequenceLength = 0;
  qint64 OpeningSequenceLocalStart = 0;

 private:
  MKCharacterPack mPacked;
};

}  // namespace DuvavozeZiz
