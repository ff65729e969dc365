#pragma once

// Raw inline content (a code span's, inline HTML's) as the text blocks below
// its node: one block per run of characters between line endings, each
// placed where its first character stands in the source.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

enum class MKLineEndings {
  // A soft break below the node for each line ending; a line holding nothing
  // gives no text block.
  SoftBreaks,
  // No node for the line ending; every line gives a text block, an empty
  // line an empty one.
  CloseRuns,
};

// Appends to `owner` the text blocks of `characters` from `first` to `last`
// (the owner's parent's characters). A range outside them is an MKException
// naming `what`, as in "<what> from index 2 to 9 lies outside its parent's 5
// characters.".
void AppendTextRuns(MKBlock& owner, const MKCharacterArray& characters, qint64 first, qint64 last,
                    MKLineEndings lineEndings, const char* what);

}  // namespace DuvavozeZiz
