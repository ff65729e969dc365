#pragma once

// A paragraph. Closing it takes the link reference definitions off the front
// of its characters, empties it when only whitespace is left, drops the final
// line ending and the spaces before it, and removes an empty paragraph from
// its parent's children.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKParagraphBlock : public MKBlock {
 public:
  MKParagraphBlock(MKBlock* parent, qint64 start);
  void Finalise(const TextLine* line) override;
  MKCharacterPack* PackedCharacters() override { return &mPacked; }

 private:
  MKCharacterPack mPacked;
};

}  // namespace DuvavozeZiz
