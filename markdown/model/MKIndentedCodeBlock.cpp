/*
 * Trims a closing indented code block by at most one blank line at each end, whether its lines are
 * held as deferred lines or as text block children.
 */
#include "markdown/model/MKIndentedCodeBlock.h"

#include "markdown/model/MKTextBlock.h"

namespace DuvavozeZiz {

MKIndentedCodeBlock::MKIndentedCodeBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::IndentedCode, parent, start, MKBlockTypes::IndentedCode) {}

void MKIndentedCodeBlock::Finalise(const TextLine* line) {
  if (!IsOpen) return;
  MKBlock::Finalise(line);
  if (Children.empty()) {
    if (!mDeferred.IsEmpty() && mDeferred.IsBlank(0)) mDeferred.RemoveFirst();
    // Emptiness is tested again because the first removal may have taken the only line.
    if (!mDeferred.IsEmpty() && mDeferred.IsBlank(mDeferred.Size() - 1)) mDeferred.RemoveLast();
    return;
  }
  if (!Children.empty() && AsTextBlock(*Children.front()).IsBlank()) Children.erase(0);
  if (!Children.empty() && AsTextBlock(*Children.back()).IsBlank()) Children.erase(Children.size() - 1);
}

}  // namespace DuvavozeZiz
