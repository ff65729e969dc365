#pragma once

// The caret's steps over the editor's text: one grapheme cluster at a time
// (a letter with its marks, a joined emoji, a flag, a Hangul syllable), so a
// caret never stands inside one, clusters being the ones a soft wrap keeps
// whole (see RowBreaks): a walk from a place where a cluster surely starts.
// Deletion and word scans build on the same walk, so that what they leave
// and where they stop are cluster boundaries too.
//
// Contract:
// - Offsets are character offsets into the buffer, 0..Length; every offset
//   answered is a cluster boundary of the buffer as it is.
// - A step costs the characters back to where a cluster surely starts
//   before it (a plain letter, a blank, a line end, the first flag of a run
//   or every second one after it), plus the cluster; in a run of marks that
//   is the run so far, never the whole text after it. A scan costs the
//   clusters it passes, plus, backwards, one such look back for each
//   stretch it reads (stretches of a few hundred characters, doubling).
// - A cluster's class is its base character's: its first character, or the
//   letter after a prefixed sign.

#include "editor/model/GapBuffer.h"

#include <functional>

namespace DerizeVizo {

// The start of the cluster that holds the character before p; 0 for p <= 0.
qint64 ClusterStartBefore(const GapBuffer& text, qint64 p);

// The end of the cluster that holds the character at p; Length() for p at
// or past it.
qint64 ClusterEndAfter(const GapBuffer& text, qint64 p);

// The start of the cluster that holds the character at p: p itself where a
// cluster starts; 0 before the text and Length() at or past its end.
qint64 ClusterStartAt(const GapBuffer& text, qint64 p);

// The base character of the cluster that holds the character at p; 0 at or
// past the end.
char32_t ClusterBaseAt(const GapBuffer& text, qint64 p);

// Where a deletion backwards from p starts: a flag, an emoji sequence, a
// keycap or a CR LF goes whole; of any other cluster only its last
// character (a mark, a trailing jamo), unless the rest would then join what
// follows (a Hangul syllable taking the next vowel, a conjunct the next
// consonant): then the cluster goes whole. 0 for p <= 0.
qint64 BackspaceStart(const GapBuffer& text, qint64 p);

// Whether `from` would stand at a cluster boundary once [from, to) were
// removed: what stays before it and what follows `to` stay apart.
bool BoundaryAfterRemoval(const GapBuffer& text, qint64 from, qint64 to);

// The scans behind word steps and word selection, testing whole clusters by
// their base character (0 for the end of the text, as a scan that runs off
// it sees it).
using ClusterTest = std::function<bool(char32_t base)>;

// The start of the first cluster after the one that holds the character at
// offset (from the first cluster for offset < 0) whose base passes `stop`,
// among those that start before end; else end.
qint64 NextClusterWhere(const GapBuffer& text, qint64 offset, qint64 end, const ClusterTest& stop);

// The end of the nearest cluster before the one that holds the character at
// offset - 1 (the clusters from the end of the text back, when that is at or
// past the end) whose base passes `stop`; else 0.
qint64 PreviousClusterWhere(const GapBuffer& text, qint64 offset, const ClusterTest& stop);

}  // namespace DerizeVizo
