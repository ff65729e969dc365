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
// - Where a row ends depends only on the characters from its start to how
//   far the walk read for it, and on the cluster walker's state at its
//   start. LineRows keeps both for every row, so that after an edit
//   RewrapRows walks again only from the first row that read into the edit
//   until a row starts where an old one did (shifted by the edit) with the
//   walker in the same state: from there on the old rows are the new ones.
//   The rows it gives are exactly those WrapRows gives for the new text.
// - A line's rows can be worked out a part at a time (ContinueRows): the
//   rows before the last start are final, and the walk goes on from there
//   with the walker state kept for it. Rows worked out so in any number of
//   steps, with edits (RewrapRows) between them, are the rows WrapRows gives
//   for the text as it is then.

#include "base/GraphemeBreaker.h"
#include "editor/model/GapBuffer.h"

#include <QString>

#include <functional>
#include <vector>

namespace DerizeVizo {

class Graphics;

// A line's rows, and what the walk that cut them needs to go on from any
// of them.
struct LineRows {
  struct Walk {
    GraphemeBreaker clusters;  // the cluster walker before the row's first character
    // How far the walk had read, from the line's start, when it placed the
    // row's end; one more where it saw the line end.
    qint64 reach = 0;
  };
  std::vector<qint64> starts;  // as RowStarts gives them
  std::vector<Walk> walks;     // one for each start
  // Whether the rows reach the line's end. Else the last start begins a row
  // whose end is not placed yet (its reach is 0): the rows worked out so far
  // are the ones before it.
  bool complete = true;

  // The rows whose ends are placed.
  qint64 Known() const { return static_cast<qint64>(starts.size()) - (complete ? 0 : 1); }
};

// Says when a walk that works out rows a part at a time stops: asked after
// each row it places, with the rows so far.
using RowsEnough = std::function<bool(const LineRows&)>;

// The rows of the `length` characters at `offset` in the buffer (line end
// excluded), in g's present font. A width below one point counts as one.
LineRows WrapRows(const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
                  const QString& tabText);

// Rows of no characters worked out yet: ContinueRows starts them.
LineRows NoRowsYet();

// Works out more of rows (as WrapRows would, from where they stop) until
// `enough` says so or the line ends; true once they reach the line's end.
bool ContinueRows(LineRows& rows, const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
                  const QString& tabText, const RowsEnough& enough);

// The same rows after `removed` characters at `at` (from the line's start)
// of the line that `rows` were made for were replaced by `inserted` ones;
// offset and length give the line as it is now, width and tab text are the
// ones rows were made with. With `enough`, the walk may stop before it
// meets the old rows again: the rows are then worked out that far.
void RewrapRows(LineRows& rows, const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
                const QString& tabText, qint64 at, qint64 removed, qint64 inserted, const RowsEnough& enough = nullptr);

// The starts of the rows WrapRows gives, relative to offset.
std::vector<qint64> RowStarts(const GapBuffer& buffer, qint64 offset, qint64 length, Graphics& g, double width,
                              const QString& tabText);

}  // namespace DerizeVizo
