#pragma once

// The caret's steps over the editor's text: one grapheme cluster at a time
// (a letter with its marks, a joined emoji, a flag, a Hangul syllable), so a
// caret never stands inside one, clusters being the ones a soft wrap keeps
// whole (see RowBreaks): a walk from a place where a cluster surely starts.
//
// Contract:
// - Offsets are character offsets into the buffer, 0..Length.
// - A step costs the characters back to where a cluster surely starts
//   before it (a plain letter, a blank, a line end), plus the cluster; in a
//   run of marks that is the run so far, never the whole text after it.

#include "editor/model/GapBuffer.h"

namespace DerizeVizo {

// The start of the cluster that holds the character before p; 0 for p <= 0.
qint64 ClusterStartBefore(const GapBuffer& text, qint64 p);

// The end of the cluster that holds the character at p; Length() for p at
// or past it.
qint64 ClusterEndAfter(const GapBuffer& text, qint64 p);

}  // namespace DerizeVizo
