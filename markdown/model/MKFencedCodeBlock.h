#pragma once

// Code between fences of backticks or tildes: one MKTextBlock child per line
// (deferred lines in a document that packs closed containers).
// The block parser adds the rest of the opening fence line as the first
// child; closing the block moves it into InfoString (as written: spaces,
// escapes and references stay). A second Finalise changes nothing.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKFencedCodeBlock : public MKBlock {
 public:
  MKFencedCodeBlock(MKBlock* parent, qint64 start);
  void Finalise(const TextLine* line) override;
  MKDeferredLines* DeferredLines() override { return &mDeferred; }
  bool HasInfoString() const { return InfoStringLength > 0; }

  qint64 ClosingFenceLineNumber = -1;
  qint64 ClosingFenceLocalStart = 0;
  qint64 ClosingFenceStart = 0;
  // "`" or "~".
  char32_t FenceChar = kNoCharacter;
  qint64 FenceLength = 0;
  qint64 FenceOffset = 0;
  std::u32string InfoString;
  qint64 InfoStringLength = 0;
  qint64 InfoStringLocalStart = -1;
  qint64 InfoStringStart = -1;
  qint64 OpeningFenceLocalStart = 0;
  bool ShouldClose = false;

 private:
  MKDeferredLines mDeferred;
};

}  // namespace DuvavozeZiz
