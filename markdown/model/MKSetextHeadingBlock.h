#pragma once

// A heading made from a paragraph underlined by "=" (level 1) or "-" (level
// 2). It receives the paragraph's characters (the block parser moves the array
// over); closing it takes off its link reference definitions and empties it
// when only a line ending is left.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKSetextHeadingBlock : public MKBlock {
 public:
  MKSetextHeadingBlock(MKBlock* parent, qint64 start);
  void Finalise(const TextLine* line) override;
  MKCharacterPack* PackedCharacters() override { return &mPacked; }

  qint64 Level = 0;
  qint64 UnderlineLength = 0;
  qint64 UnderlineLineNumber = 1;
  qint64 UnderlineLocalStart = 0;
  qint64 UnderlineStart = 0;

 private:
  MKCharacterPack mPacked;
};

}  // namespace DuvavozeZiz
