/*
 * Closes an underlined heading on its packed runs when no definition can start there, and on
 * character records otherwise; neither route trims trailing spaces here.
 */
#include "markdown/model/MKSetextHeadingBlock.h"

namespace DuvavozeZiz {

MKSetextHeadingBlock::MKSetextHeadingBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::SetextHeading, parent, start, MKBlockTypes::SetextHeading) {}

void MKSetextHeadingBlock::Finalise(const TextLine* line) {
  MKBlock::Finalise(line);
  if (MKCharacterPack* runs = LinesAsRuns(); runs && !MayStartDefinition(runs->FirstValue())) {
    // A line ending has the value kNoCharacter, so one such entry alone means no text.
    if (runs->Size() == 1 && runs->FirstValue() == kNoCharacter) runs->Clear();
  } else {
    UnpackCharacters();
    ParseLinkReferenceDefinitions();
    if (Characters.size() == 1 && Characters.front().IsLineEnding()) Characters.clear();
  }
  SettleCharacters();
}

}  // namespace DuvavozeZiz
