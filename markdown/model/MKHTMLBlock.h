#pragma once

// Raw HTML: one MKTextBlock child per line (deferred lines in a document that
// packs closed containers), written unchanged. The kind says
// which start condition opened the block and so which condition ends it.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKHTMLBlock : public MKBlock {
 public:
  MKHTMLBlock(MKBlock* parent, qint64 start);
  MKDeferredLines* DeferredLines() override { return &mDeferred; }
  bool IsType6Or7() const {
    return HTMLBlockType == MKHTMLBlockTypes::Type6 || HTMLBlockType == MKHTMLBlockTypes::Type7;
  }

  MKHTMLBlockTypes HTMLBlockType = MKHTMLBlockTypes::None;

 private:
  MKDeferredLines mDeferred;
};

}  // namespace DuvavozeZiz
