#pragma once

// Where a row that holds right-to-left characters is cut into pieces that
// the toolkit lays out one at a time, so that a long row costs a bounded
// layout per piece that shows, and yet reads as the toolkit orders the
// whole row (Unicode's bidirectional order, in a left-to-right row).
//
// Contract:
// - Needed(text) holds when the row holds a character that is right to left
//   (Hebrew, Arabic and the like), an Arabic number, or an explicit
//   right-to-left embedding, override or isolate: no other row is drawn in
//   any order but its characters' own.
// - Of(text) covers the row with pieces in the order of its characters. A
//   row up to kPiece characters (or `most`) with at most kMostTabs tabs is
//   one piece. A longer one is cut before a letter that is left to right
//   (of a script of its own, outside every embedding, isolate and bracket
//   pair): nothing is reordered across such a place, and each side resolves
//   as in the whole row. A longer stretch that holds no such letter (a
//   paragraph of Hebrew) is cut into the text before its right-to-left run,
//   the run, cut before a right-to-left letter after a blank, and the text
//   after it; the run's pieces stand in reverse order, each laid out with
//   the characters that make its ends resolve, join and take their script
//   as in the whole row (its context, never drawn). A right-to-left
//   embedding, override or isolate opened at the row's level is such a run
//   too (cut at its own level only, an override after any blank), each
//   piece laid out after its opening character.
// - Pieces are cut where the clusters of GraphemeBreaker begin. A piece is
//   at most four times kPiece characters long (most as a rule kPiece), but
//   for a stretch that neither cut fits (a run holding tabs, a long one
//   inside an embedding it cannot be cut in): that stretch is cut right
//   after a tab where one is in reach (each piece laid out after the tab
//   and the letter before it, and on to a letter after it, under the
//   embeddings open there), else every kPiece characters after a blank where
//   one is near, and its pieces stand in the order of their characters
//   (exact only at the tabs).
// - Work and memory are linear in the row's length.

#include "editor/model/TextSpans.h"

#include <QtGlobal>

#include <string>
#include <vector>

namespace DerizeVizo {

struct BidiPiece {
  BidiPiece() = default;
  BidiPiece(qint64 from, qint64 to, qint64 layoutFrom, qint64 layoutTo, qint64 runFrom = -1, qint64 runTo = -1)
      : from(from), to(to), layoutFrom(layoutFrom), layoutTo(layoutTo), runFrom(runFrom), runTo(runTo) {}
  qint64 from = 0, to = 0;              // the characters drawn from this piece
  qint64 layoutFrom = 0, layoutTo = 0;  // the characters laid out: these and their context
  // The right-to-left run whose pieces stand in reverse order, for such a
  // piece (runFrom < 0 for any other).
  qint64 runFrom = -1, runTo = -1;
  // The embeddings, overrides and isolates open where the piece's layout
  // begins (their opening characters, outermost first), laid out before it
  // so that its characters take the levels they have in the whole row.
  std::u32string openers;
  bool InRun() const { return runFrom >= 0; }
};

namespace BidiPieces {

// (A row that long is laid out in a few milliseconds.)
constexpr qint64 kPiece = 2048;
// The most tabs a piece holds: the toolkit places each tab of a layout at a
// cost that grows with the tabs and items around it.
constexpr qint64 kMostTabs = 64;

bool Needed(const TextSpans& text);
// The embeddings, overrides and isolates open after `text` (their opening
// characters, outermost first), when `open` were open before it: what a
// row that follows the text in its line is laid out after.
std::u32string OpenAfter(const TextSpans& text, std::u32string open = {});
// Whether any of them (as OpenAfter gives them) can make a row of
// left-to-right letters read otherwise: a right-to-left embedding, override
// or isolate, or an isolate that takes its direction from its content.
bool OpensRightToLeft(const std::u32string& open);
std::vector<BidiPiece> Of(const TextSpans& text, qint64 most = kPiece);

}  // namespace BidiPieces

}  // namespace DerizeVizo
