#pragma once

// A run of literal inline text. The inline parser records where the run lies
// in its container's Characters (ParentStart to EndPosition - container's
// Start) and closing the node copies those characters, leaving line endings
// out. Escapes and references stay as written; the renderer decodes them.
//
// A writer that keeps a container's characters, unchanged, for as long as
// it reads the container's inline nodes may have plain runs refer to that
// stretch instead of copying it (RefersToContainer, set before closing):
// Characters then stays empty and Text() gives the stretch. Text() is what
// readers of a run's characters use.

#include "markdown/model/MKBlock.h"

#include <span>

namespace DuvavozeZiz {

class MKInlineText : public MKBlock {
 public:
  explicit MKInlineText(MKBlock* parent);
  // Needs the parent and a range inside its characters (MKException
  // otherwise). A second call changes nothing.
  void Finalise(const TextLine* line) override;

  // The run's characters: Characters, or the container's stretch it refers to.
  std::span<const MKCharacter> Text() const {
    return mStretchSize ? std::span<const MKCharacter>(mStretch, mStretchSize)
                        : std::span<const MKCharacter>(Characters);
  }

  qint64 LocalStart = 0;
  qint64 ParentStart = 0;
  bool RefersToContainer = false;

 private:
  const MKCharacter* mStretch = nullptr;
  size_t mStretchSize = 0;
};

}  // namespace DuvavozeZiz
