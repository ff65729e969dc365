#pragma once

// Where a row that holds right-to-left characters is cut into pieces that
// the toolkit lays out one at a time, so that a long row costs a bounded
// layout per piece that shows, and yet reads as one layout of the whole
// row would (Unicode's bidirectional order, in a left-to-right row).
//
// Contract:
// - Needed(text) holds when the row holds a character that is right to left
//   (Hebrew, Arabic and the like), an Arabic number, or an explicit
//   right-to-left mark, embedding, override or isolate: no other row is
//   drawn in any order but its characters' own.
// - Of(text) covers a row with pieces in the order of its characters, read
//   for the level of each character (BidiLevels, over the whole line when
//   the row is one of its wrapped rows), however short the row: each piece
//   holds characters of one level, so the toolkit lays it out in that
//   level's direction without reordering anything, and nothing it holds
//   resolves or shapes otherwise than in the whole row. (The toolkit's own
//   layout of a whole row puts a caret far from its letter at the end of a
//   right-to-left run that holds an emoji or a ligature, where a neutral
//   follows the run: a piece's layout never ends its run so.) A tab is a
//   piece of its own, as wide as the tab text. A run of one level longer
//   than `most` is cut where a cluster begins, after a blank where one is
//   in its last quarter, else where no font may draw the letters either
//   side as one glyph (a ligature: joined Arabic letters, two Latin ones)
//   where that is in its last half, else past `most` but never inside a
//   lam-alef, which every font draws as one glyph; each side of such a cut
//   is laid out with the cluster across it, so nothing shapes otherwise
//   than in the whole row.
// - Where a piece stands follows from the levels alone (BidiRow).
// - Work and memory are linear in the row's length.

#include "editor/model/TextSpans.h"

#include <QtGlobal>

#include <string>
#include <vector>

namespace DerizeVizo {

struct BidiPiece {
  qint64 from = 0, to = 0;  // the characters of the piece
  int level = 0;            // the level of each of them
  bool tab = false;         // a tab, laid out by no one
  // Its characters read against their own direction (Latin right to left):
  // only an override forces that.
  bool forced = false;
  // The characters laid out: the piece's, and where it was cut out of a
  // run of its level, the cluster on the far side of each cut, so that
  // letters join and shape across the cut as in the whole row (laid out
  // but not drawn). Set by OfRow; [from, to) where left at -1.
  qint64 layoutFrom = -1, layoutTo = -1;
  qint64 LayoutFrom() const { return layoutFrom < 0 ? from : layoutFrom; }
  qint64 LayoutTo() const { return layoutTo < 0 ? to : layoutTo; }
};

namespace BidiPieces {

// (A row that long is laid out in a few milliseconds.)
constexpr qint64 kPiece = 2048;
// The length rows are cut at where a caller gives none (`most` 0): kPiece,
// or the one a test sets to cut short rows as long ones are cut (0 sets
// kPiece again).
qint64 Length();
void SetLengthForTesting(qint64 most);

bool Needed(const TextSpans& text);
// The `count` characters of text from `from` on, as code points.
std::u32string CharsOf(const TextSpans& text, qint64 from, qint64 count);
// The levels of a whole line's characters, before it is cut into rows.
std::vector<quint8> LevelsOf(const TextSpans& line);
// The pieces of characters [from, to) of a line (whose `levels` these
// are), shown as one row; offsets from the row's start.
std::vector<BidiPiece> OfRow(const TextSpans& line, const std::vector<quint8>& levels, qint64 from, qint64 to,
                             qint64 most = 0);
// The pieces of a row that is a whole line (OfRow from 0 to its end), after
// an edit: `before` are its pieces for a text that agreed with this one, its
// characters and their levels, in its first `unchanged` characters. The
// pieces cut before the first change, as far as cutting there reads, are
// taken over.
std::vector<BidiPiece> OfRowAfter(const TextSpans& line, const std::vector<quint8>& levels,
                                  const std::vector<BidiPiece>& before, qint64 unchanged, qint64 most = 0);
// The pieces of a row that is a whole line.
std::vector<BidiPiece> Of(const TextSpans& text, qint64 most = 0);

}  // namespace BidiPieces

}  // namespace DerizeVizo
