#include "markdown/model/MKFencedCodeBlock.h"

#include "markdown/model/MKTextBlock.h"

namespace DuvavozeZiz {

MKFencedCodeBlock::MKFencedCodeBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::FencedCode, parent, start, MKBlockTypes::FencedCode) {}

void MKFencedCodeBlock::Finalise(const TextLine* line) {
  if (!IsOpen) return;
  MKBlock::Finalise(line);
  if (Children.empty()) {
    // The opening line's text is read where it is kept, without a text block
    // made for it only to be dropped.
    if (mDeferred.IsEmpty()) return;
    InfoStringStart = mDeferred.Start(0);
    InfoStringLocalStart = mDeferred.LocalStart(0);
    InfoString = mDeferred.Text(0).ToU32();
    InfoStringLength = qint64(InfoString.size());
    mDeferred.RemoveFirst();
    return;
  }
  const MKTextBlock& opening = AsTextBlock(*Children.front());
  InfoStringStart = opening.Start;
  InfoStringLocalStart = opening.LocalStart;
  InfoStringLength = qint64(opening.Contents.size());
  InfoString = opening.Contents;
  Children.erase(0);
}

}  // namespace DuvavozeZiz
