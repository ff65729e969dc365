/*
 * Builds a heading's characters when it is closed, by cutting the content out of its line and
 * storing it either as a stretch of that line or as separate characters.
 */
#include "markdown/model/MKATXHeadingBlock.h"

#include "markdown/model/MKException.h"
#include "markdown/model/StringExtensions.h"

namespace DuvavozeZiz {

MKATXHeadingBlock::MKATXHeadingBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::ATXHeading, parent, start, MKBlockTypes::ATXHeading) {}

void MKATXHeadingBlock::Finalise(const TextLine* line) {
  if (!IsOpen) return;
  MKBlock::Finalise(line);
  if (!line) throw MKException(QStringLiteral("An ATX heading can only be closed with its own line."));
  // Turns a source position into an index within the line: a heading at 102 on a line starting at
  // 100, opened by "## ", gives 2 + 3 = 5.
  const qint64 contentStart = (Start - line->Start) + OpeningSequenceLength;
  const std::u32string content = HasClosingSequence()
                                     ? StringExtensions::MiddleCharacters(line->Characters(), contentStart,
                                                                          ClosingSequenceLocalStart - contentStart)
                                     : StringExtensions::MiddleCharacters(line->Characters(), contentStart);
  if (MKCharacterPack* runs = LinesAsRuns()) {
    // Empty content is recorded as a zero-length stretch at index 0, whatever contentStart is.
    runs->AppendStretch(*line, content.empty() ? 0 : contentStart, qint64(content.size()), true);
    SettleCharacters();
    return;
  }
  const MKCharacterArray characters = MKCharacters(content, line, contentStart);
  Characters.insert(Characters.end(), characters.begin(), characters.end());
  Characters.push_back(MKCharacter::CreateLineEnding(line));
  SettleCharacters();
}

}  // namespace DuvavozeZiz
