#pragma once

// Soft wrap: where a line's characters are cut into rows that each fit a
// width, for a text area that wraps instead of scrolling sideways.
//
// Contract:
// - The rows cover the characters [0, length) in order, without gaps; the
//   first row starts at 0 and every row holds at least one character, so a
//   row narrower than any character still ends the walk.
// - A row ends after the last blank (space or tab) that starts inside the
//   width; the blanks right after it stay on the row, past its edge, so the
//   next row starts with text. A blank that marks or a joiner follow is the
//   base of their cluster, not a blank. With no such blank, the row ends
//   before the first character that passes the width, moved back to the
//   start of that character's grapheme cluster (GraphemeBreaker: marks,
//   joined emoji, flags, Hangul syllables and conjuncts stay whole); a
//   cluster wider than the whole row stands on a row of its own.
// - Rows start only where clusters start, clusters as a walk over the line
//   from its start finds them; a run that no real text has (hundreds of
//   marks on one base) is cut into clusters of the walker's bound, so it
//   wraps between those like any long word.
// - Widths are the ones the editor draws with: characters measured alone in
//   the fonts they are drawn in (Graphics, GlyphWidths), a tab as wide as
//   the line's tab text, a character of code 1 as its picture. No text is
//   laid out whole: each row measures about its own length, so a line of
//   megabytes costs a walk over its characters, not a layout.

#include "editor/model/GapBuffer.h"

#include <QString>

#include <vector>

namespace DerizeVizo {

class Graphics;

// The starts of the rows of the `length` characters at `offset` in the
// buffer (line end excluded), relative to offset, in g's present font.
// A width below one point counts as one point.
std::vector<qint64> RowStarts(const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
                              const QString& tabText);

}  // namespace DerizeVizo
