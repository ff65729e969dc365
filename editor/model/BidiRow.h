#pragma once

// A row that holds right-to-left characters, drawn, measured into and
// clicked in the order the toolkit gives the whole row (Unicode's
// bidirectional order, the row reading left to right), though the toolkit
// lays out only its pieces that are asked for (BidiPieces).
//
// Contract:
// - Each piece is laid out on its own and kept per font (at most kMostKept
//   layouts): a piece of one level in that level's direction, nothing in it
//   reordered; a tab by no one, as wide as `tabWidth`. Characters of no
//   script of their own that begin a piece are laid out after the letter
//   whose script they take in the whole row (not drawn), so that they are
//   drawn in the fonts the whole row draws them in. Pieces stand where
//   their levels put them (every sequence at a level or above reversed,
//   from the highest level down). Each is as wide as the row's first
//   characters measure (`width`, the measure rows are cut and scrolled by),
//   so a row whose pieces are out of sight costs nothing but those
//   measures. But a piece inside an override is as wide as its own layout
//   (the toolkit shapes text forced to a direction not its own without
//   kerning, which the measure keeps), and so is every piece of a row no
//   longer than a piece (BidiPieces::kPiece) that holds a letter of a
//   script the font lacks: the toolkit draws the blanks, digits and signs
//   beside such letters in a font that has the script, whatever a measure
//   of the row's words gives. What stands after such a piece moves by the
//   difference.
// - CaretX(p) is where the toolkit's layout of the whole row puts the caret
//   before character p (QTextLine::cursorToX): the leading edge of
//   character p, but the trailing edge of the character before it where p
//   begins a right-to-left piece. (Where that layout puts it far from its
//   character, before the last letter of a right-to-left run that holds an
//   emoji or a ligature and a neutral after it, the piece's own layout puts
//   it at the letter.) PlaceAt(x) the place between characters
//   nearest x: of the two places of the cluster under x (a tab, an emoji
//   sequence, a letter), the one whose caret stands nearer x, the one
//   before it where both are as near; that is the side of its middle x is
//   on, but where a caret stands away from its cluster (at a piece's end).
//   Spans(from, to) where the characters
//   [from, to) are drawn, left to right, in as many spans as the order
//   splits them into (of the pieces that reach between left and right
//   only). Positions are from the row's left edge.
// - Draw draws the glyphs of each style in its colour (through the
//   surface's ink for a selection), only the pieces that show.
// - A piece of text handed to the toolkit never holds a line separator
//   (U+2028), at which it would break the line: one is laid out as the
//   form feed, which the toolkit measures and draws alike and never breaks
//   at. A character of code 1 is laid out as its picture (U+2400).
// - Used by one thread at a time (a lock guards the shared layouts).

#include "editor/model/BidiPieces.h"
#include "editor/model/Colors.h"
#include "editor/model/TextSpans.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace DerizeVizo {

class Graphics;

class BidiRow {
 public:
  // A style of characters [from, to) of the row.
  struct Style {
    qint64 from = 0, to = 0;
    bool bold = false, italic = false, underline = false;
    Color color = kBlack;
  };
  struct Text {
    TextSpans chars;                                       // the row's characters
    std::shared_ptr<const std::vector<BidiPiece>> pieces;  // BidiPieces::Of(chars) or OfRow
    // The styles of characters [from, to), in order, covering them.
    std::function<std::vector<Style>(qint64 from, qint64 to)> styles;
    // What the first `count` characters measure, as rows are measured.
    // (A tab counts what its tab text does.)
    std::function<double(qint64 count)> width;
  };
  // How g draws the row: its font name and size (styles add bold, italic
  // and underline), its painter and surface.
  BidiRow(Graphics& g, Text text);
  ~BidiRow();
  BidiRow(const BidiRow&) = delete;
  BidiRow& operator=(const BidiRow&) = delete;

  static constexpr qsizetype kMostKept = 512;

  qint64 Size() const { return mText.chars.size(); }
  double CaretX(qint64 p);
  qint64 PlaceAt(double x);
  std::vector<std::pair<double, double>> Spans(qint64 from, qint64 to, double left, double right);
  // Draws the row with its left edge at x.
  void Draw(double x, double baseline);
  // Calls mark(left edge, character) for each space and tab of the
  // pieces that show, for the marks drawn where blanks are shown.
  void EachBlank(double x, const std::function<void(double, char32_t)>& mark);

  class Laid;
  class Layouts;

 private:
  // A stretch of pieces at one level or above, read in one direction (its
  // level's): the pieces at its own level and the stretches above it
  // within it, in the order of their characters.
  struct Block {
    qint64 from = 0, to = 0;  // its characters
    int level = 0;
    size_t parent = 0;
    // Each a piece's index, or a block's as ~index.
    std::vector<std::ptrdiff_t> items;
  };
  // The blocks of a row's pieces (the first the whole row), each piece's
  // block, and whether any piece is forced: made once for the pieces, kept
  // while they are.
  struct Tree {
    std::vector<Block> blocks;
    std::vector<size_t> parent;
    bool overrides = false;
  };
  static size_t Build(const std::vector<BidiPiece>& pieces, Tree& tree, size_t first, size_t last, int level,
                      size_t parent);
  qint64 FromOf(std::ptrdiff_t item) const;
  qint64 ToOf(std::ptrdiff_t item) const;
  // Where the item's left edge stands, its block's standing at x.
  double ItemLeft(const Block& block, double x, std::ptrdiff_t item);
  double BlockLeft(size_t block);
  // The pieces that reach into [left, right], left to right.
  void Within(size_t block, double x, double left, double right, std::vector<size_t>& out);
  std::vector<size_t> PiecesWithin(double left, double right);

  // Where the piece boundary after the first `count` characters stands
  // before the row is reordered: what they measure, but each override
  // piece among them as wide as its layout.
  double Width(qint64 count);
  double Measured(qint64 count);
  double Forced(size_t count);
  size_t PieceAt(qint64 p) const;
  // The letter whose script the characters from `at` on take in the whole
  // row, where the first of them has no script of its own (blanks,
  // digits, signs): the last letter before them, or the row's first; 0
  // where they have a script or none is near.
  char32_t ScriptContext(qint64 at) const;
  // Whether the row's pieces may stand otherwise than its measure of them:
  // it holds a letter of a script the font lacks (whose blanks, digits and
  // signs the toolkit draws in another font, and the row's measure may
  // read with the word of that letter).
  bool AnyApart();
  // The row's offset of the first character the piece's layout holds
  // (before those drawn, a letter for their script, the cluster across a
  // cut).
  qint64 Base(size_t piece);
  Laid& LaidOut(size_t piece);
  double Left(size_t piece);
  double PieceWidth(size_t piece) { return Width((*mText.pieces)[piece].to) - Width((*mText.pieces)[piece].from); }
  // Where the piece's layout begins (its left edge, a right-to-left piece
  // aligned to its right end).
  double Origin(size_t piece);
  // The caret places at the piece's logical start and end.
  double Start(size_t piece);
  double End(size_t piece);

  Graphics& mG;
  Text mText;
  std::shared_ptr<Layouts> mLayouts;
  std::map<qint64, double> mWidths;
  std::shared_ptr<const Tree> mTree;
  bool mByLayout = false;  // pieces as wide as their layouts where AnyApart, not only those forced
  int mAnyApart = -1;      // AnyApart, once asked (-1: not yet)
  std::map<size_t, double> mBlockLefts;
  std::vector<double> mForced{0.0};  // Forced(k) of the pieces laid out so far
  std::map<size_t, std::shared_ptr<Laid>> mLaid;
};

}  // namespace DerizeVizo
