#pragma once

// A line end inside inline content (a paragraph, a heading, a code span).

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKSoftBreak : public MKBlock {
 public:
  MKSoftBreak(MKBlock* parent, qint64 start);
};

}  // namespace DuvavozeZiz
