#include "markdown/model/MKInlineHTML.h"

#include "markdown/model/MKException.h"
#include "markdown/model/MKTextBlock.h"

namespace DuvavozeZiz {

MKInlineHTML::MKInlineHTML(MKBlock* parent, qint64 start, qint64 parentLocalStart, qint64 localStart,
                           const MKCharacter& endCharacter, qint64 localRightAnglePos)
    : MKBlock(MKBlockTypes::InlineHTML, parent, start, MKBlockTypes::InlineHTML),
      EndCharacter(endCharacter),
      LocalRightAnglePos(localRightAnglePos),
      LocalStart(localStart),
      ParentLocalStart(parentLocalStart) {
  EndPosition = endCharacter.AbsolutePosition();
}

void MKInlineHTML::Finalise(const TextLine* line) {
  if (!IsOpen) return;
  MKBlock::Finalise(line);
  const MKBlock* parent = Parent();
  if (!parent) throw MKException(QStringLiteral("Inline HTML cannot take its characters without a parent."));
  const MKCharacterArray& characters = parent->Characters;
  const qint64 first = ParentLocalStart;
  const qint64 last = LocalRightAnglePos;
  if (first <= last && (first < 0 || last >= qint64(characters.size()))) {
    throw MKException(QStringLiteral("Inline HTML from index %1 to %2 lies outside its parent's %3 characters.")
                          .arg(first)
                          .arg(last)
                          .arg(qint64(characters.size())));
  }
  std::u32string run;
  qint64 runStart = first;
  auto addText = [&](const TextLine* runLine) {
    const MKCharacter& head = characters[size_t(runStart)];
    Children.push_back(
        std::make_shared<MKTextBlock>(this, head.AbsolutePosition(), head.LocalPosition(), run, 0, runLine));
  };
  for (qint64 i = first; i <= last; ++i) {
    if (run.empty()) runStart = i;
    const MKCharacter& c = characters[size_t(i)];
    if (!c.IsLineEnding()) {
      run.push_back(c.Value());
      continue;
    }
    addText(c.Line());
    run.clear();
  }
  if (!run.empty()) addText(characters[size_t(last)].Line());
}

}  // namespace DuvavozeZiz
