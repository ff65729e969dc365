#include "markdown/model/MKFencedCodeBlock.h"

#include "markdown/model/MKTextBlock.h"

namespace DuvavozeZiz {

MKFencedCodeBlock::MKFencedCodeBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::FencedCode, parent, start, MKBlockTypes::FencedCode) {}

void MKFencedCodeBlock::Finalise(const TextLine* line) {
  if (!IsOpen) return;
  MKBlock::Finalise(line);
  const bool deferred = Children.empty() && !mDeferred.IsEmpty();
  if (Children.empty() && !deferred) return;
  const std::shared_ptr<MKTextBlock> kept = deferred ? mDeferred.TextBlock(*this, 0) : nullptr;
  const MKTextBlock& opening = deferred ? *kept : AsTextBlock(*Children.front());
  InfoStringStart = opening.Start;
  InfoStringLocalStart = opening.LocalStart;
  InfoStringLength = qint64(opening.Contents.size());
  InfoString = opening.Contents;
  if (deferred) mDeferred.RemoveFirst();
  else Children.erase(0);
}

}  // namespace DuvavozeZiz
