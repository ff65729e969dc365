/*
 * Gives a literal text node its characters when it closes, either by pointing into the parent's
 * array or by copying from it without line endings.
 */
#include "markdown/model/MKInlineText.h"

#include "markdown/model/MKException.h"

#include <algorithm>

namespace DuvavozeZiz {

MKInlineText::MKInlineText(MKBlock* parent) : MKBlock(MKBlockTypes::InlineText, parent, 0, MKBlockTypes::InlineText) {}

void MKInlineText::Finalise(const TextLine* line) {
  if (!IsOpen) return;
  MKBlock::Finalise(line);
  const MKBlock* parent = Parent();
  if (!parent) throw MKException(QStringLiteral("An inline text node cannot take its characters without a parent."));
  // Turns an absolute position into an inclusive index: with a parent Start of 100 and an
  // EndPosition of 104, last is 4, and a ParentStart of 2 takes three characters.
  const qint64 last = EndPosition - parent->Start;
  // An empty run ends here, before its indexes are checked.
  if (last < ParentStart) return;
  if (ParentStart < 0 || last >= qint64(parent->Characters.size())) {
    throw MKException(QStringLiteral("An inline text node reaches from index %1 to %2, outside its parent's %3 "
                                     "characters.")
                          .arg(ParentStart)
                          .arg(last)
                          .arg(qint64(parent->Characters.size())));
  }
  const MKCharacter* from = parent->Characters.data() + ParentStart;
  const MKCharacter* const end = parent->Characters.data() + last + 1;
  // One span cannot skip a line ending, so a run that holds one is copied. The stored pointer is
  // valid only while the parent's array is neither reallocated nor destroyed.
  if (RefersToContainer && Characters.empty() &&
      std::none_of(from, end, [](const MKCharacter& c) { return c.IsLineEnding(); })) {
    mStretch = from;
    mStretchSize = size_t(end - from);
    return;
  }
  // Copied a stretch at a time: a run seldom holds a line ending.
  Characters.reserve(Characters.size() + size_t(end - from));
  while (from < end) {
    const MKCharacter* stop = from;
    while (stop < end && !stop->IsLineEnding()) ++stop;
    Characters.insert(Characters.end(), from, stop);
    if (stop == end) break;
    from = stop + 1;
  }
}

}  // namespace DuvavozeZiz
