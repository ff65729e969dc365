#pragma once

// A row that holds right-to-left characters, drawn, measured into and
// clicked in the order the toolkit gives the whole row (Unicode's
// bidirectional order, the row reading left to right), though the toolkit
// lays out only its pieces that are asked for (BidiPieces).
//
// Contract:
// - Each piece is laid out on its own with its context and kept per font
//   (at most kMostKept layouts); its place in the row comes from what the
//   row's first characters measure (`width`, the measure rows are cut and
//   scrolled by), so a row whose pieces are out of sight costs nothing but
//   those measures. But for a piece inside an override: the toolkit shapes
//   text forced to a direction not its own without kerning, which the
//   measure keeps, so such a piece is as wide as its own layout, and what
//   stands after it moves by the difference (every override piece before a
//   place is laid out to place it).
// - CaretX(p) is where the toolkit's layout of the whole row puts the caret
//   before character p (QTextLine::cursorToX); PlaceAt(x) the place between
//   characters nearest x (QTextLine::xToCursor); Spans(from, to) where the
//   characters [from, to) are drawn, left to right, in as many spans as the
//   order splits them into (of the pieces that reach between left and
//   right only). Positions are from the row's left edge.
// - Draw draws the glyphs of each style in its colour (through the
//   surface's ink for a selection), only the pieces that show; a tab is as
//   wide as `tabWidth` wherever it stands.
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
    std::shared_ptr<const std::vector<BidiPiece>> pieces;  // BidiPieces::Of(chars)
    // The styles of characters [from, to), in order, covering them.
    std::function<std::vector<Style>(qint64 from, qint64 to)> styles;
    // What the first `count` characters measure, as rows are measured.
    std::function<double(qint64 count)> width;
    double tabWidth = 0;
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
  // Where the piece boundary after the first `count` characters stands
  // before the row is reordered: what they measure, but each override
  // piece among them as wide as its layout.
  double Width(qint64 count);
  double Measured(qint64 count);
  // How much wider than they measure the override pieces are laid out,
  // of the first `count` pieces.
  double Forced(size_t count);
  size_t PieceAt(qint64 p) const;
  Laid& LaidOut(size_t piece);
  double Left(const BidiPiece& piece);
  double Shift(size_t piece);
  // The pieces whose place reaches into [left, right] (from the row's
  // left edge): of a right-to-left run, only those.
  std::vector<size_t> PiecesWithin(double left, double right);
  double Right(const BidiPiece& piece) { return Left(piece) + Width(piece.to) - Width(piece.from); }
  // Where the piece's block (the piece, or its whole run) begins and ends.
  double BlockStart(const BidiPiece& piece) { return Width(piece.InRun() ? piece.runFrom : piece.from); }
  double BlockEnd(const BidiPiece& piece) { return Width(piece.InRun() ? piece.runTo : piece.to); }

  Graphics& mG;
  Text mText;
  std::shared_ptr<Layouts> mLayouts;
  std::map<qint64, double> mWidths;
  bool mOverrides = false;
  std::vector<double> mForced{0.0};  // Forced(k) of the pieces laid out so far
  std::map<size_t, std::shared_ptr<Laid>> mLaid;
};

}  // namespace DerizeVizo
