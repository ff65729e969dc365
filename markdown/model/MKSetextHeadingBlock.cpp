#include "markdown/model/MKSetextHeadingBlock.h"

namespace DuvavozeZiz {

MKSetextHeadingBlock::MKSetextHeadingBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::SetextHeading, parent, start, MKBlockTypes::SetextHeading) {}

void MKSetextHeadingBlock::Finalise(const TextLine* line) {
  MKBlock::Finalise(line);
  ParseLinkReferenceDefinitions();
  if (Characters.size() == 1 && Characters.front().IsLineEnding()) Characters.clear();
  SettleCharacters();
}

}  // namespace DuvavozeZiz
