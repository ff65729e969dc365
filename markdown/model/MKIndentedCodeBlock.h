#pragma once

// Code indented by four or more columns: one MKTextBlock child per line
// (deferred lines in a document that packs closed containers).
// Closing it drops a blank first and a blank last line, one each; a second
// Finalise changes nothing.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKIndentedCodeBlock : public MKBlock {
 public:
  MKIndentedCodeBlock(MKBlock* parent, qint64 start);
  void Finalise(const TextLine* line) override;
  MKDeferredLines* DeferredLines() override { return &mDeferred; }

 private:
  MKDeferredLines mDeferred;
};

}  // namespace DuvavozeZiz
