#pragma once

// A run of literal inline text. The inline parser records where the run lies
// in its container's Characters (ParentStart to EndPosition - container's
// Start) and closing the node copies those characters, leaving line endings
// out. Escapes and references stay as written; the renderer decodes them.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKInlineText : public MKBlock {
 public:
  explicit MKInlineText(MKBlock* parent);
  // Needs the parent and a range inside its characters (MKException
  // otherwise). A second call changes nothing.
  void Finalise(const TextLine* line) override;

  qint64 LocalStart = 0;
  qint64 ParentStart = 0;
};

}  // namespace DuvavozeZiz
