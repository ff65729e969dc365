/*
 * Closes a paragraph by one of two routes, on packed runs or on one record per character; both end
 * in SettleCharacters and the check that takes an empty paragraph out of the tree.
 */
#include "markdown/model/MKParagraphBlock.h"

#include "markdown/model/MKWhitespace.h"

namespace DuvavozeZiz {

MKParagraphBlock::MKParagraphBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::Paragraph, parent, start, MKBlockTypes::Paragraph) {}

void MKParagraphBlock::Finalise(const TextLine* line) {
  MKBlock::Finalise(line);
  if (MKCharacterPack* runs = LinesAsRuns(); runs && !MayStartDefinition(runs->FirstValue())) {
    // Nearly every paragraph: closed on its runs, without a record per character.
    if (runs->HoldsText())
      runs->TrimEnd();
    else
      runs->Clear();
  } else {
    // Definitions are parsed from character records, so text that might begin with one is unpacked
    // first.
    UnpackCharacters();
    ParseLinkReferenceDefinitions();
    bool hasText = false;
    for (const MKCharacter& c : Characters) {
      if (!IsMarkdownWhitespace(c, true)) {
        hasText = true;
        break;
      }
    }
    if (!hasText) Characters.clear();
    // The line ending has to go first, or the spaces before it are not reached: "a", two spaces
    // and a line ending become "a".
    if (!Characters.empty() && Characters.back().IsLineEnding()) Characters.pop_back();
    while (!Characters.empty() && Characters.back().Value() == U' ') Characters.pop_back();
  }
  SettleCharacters();
  if (!HoldsCharacters()) {
    if (MKBlock* parent = Parent()) {
      const qsizetype index = parent->Children.indexOf(this);
      if (index >= 0) parent->Children.erase(index);
    }
  }
}

}  // namespace DuvavozeZiz
