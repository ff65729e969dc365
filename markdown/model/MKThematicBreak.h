#pragma once

// A horizontal rule and where its characters stood in its line.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKThematicBreak : public MKBlock {
 public:
  MKThematicBreak(MKBlock* parent, qint64 start);

  qint64 Length = 0;
  qint64 LocalStart = 0;
};

}  // namespace DuvavozeZiz
