/*
 * Closes an inline HTML or autolink node by copying its source characters out of the parent. The
 * constructor only records positions, so the parent must still hold those characters when Finalise
 * runs.
 */
#include "markdown/model/MKInlineHTML.h"

#include "markdown/model/MKException.h"
#include "markdown/model/MKTextRuns.h"

namespace DuvavozeZiz {

MKInlineHTML::MKInlineHTML(MKBlock* parent, qint64 start, qint64 parentLocalStart, qint64 localStart,
                           const MKCharacter& endCharacter, qint64 localRightAnglePos)
    : MKBlock(MKBlockTypes::InlineHTML, parent, start, MKBlockTypes::InlineHTML),
      EndCharacter(endCharacter),
      LocalRightAnglePos(localRightAnglePos),
      LocalStart(localStart),
      ParentLocalStart(parentLocalStart) {
  // An absolute source position, unlike LocalRightAnglePos, which indexes the parent's characters.
  EndPosition = endCharacter.AbsolutePosition();
}

void MKInlineHTML::Finalise(const TextLine* line) {
  // Keeps a second close from appending the same text runs again.
  if (!IsOpen) return;
  MKBlock::Finalise(line);
  const MKBlock* parent = Parent();
  if (!parent) throw MKException(QStringLiteral("Inline HTML cannot take its characters without a parent."));
  AppendTextRuns(*this, parent->Characters, ParentLocalStart, LocalRightAnglePos, MKLineEndings::CloseRuns,
                 "Inline HTML");
}

}  // namespace DuvavozeZiz
