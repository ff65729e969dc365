#pragma once

// Where a run of a right-to-left script's item is cut around the numbers in
// it. The toolkit lays a number out left to right, one level above the
// letters and punctuation around it, and shapes each stretch of one level
// apart: a run such as `כהן'),(17,'שרה` is shaped as the same pieces apart
// as whole, so a line of records that differ only in their numbers shapes
// each distinct piece once, not each record.
//
// Contract:
// - Of(run, anchor, anchored, pieces) fills `pieces` with the run's pieces
//   in order and returns true, or returns false (and leaves no piece) where
//   a cut could change how anything in the run is laid out. `anchor` began
//   the run's item (a right-to-left letter); `anchored`: the run is shaped
//   whole after it.
// - A cut stands only between a decimal digit and a right-to-left letter,
//   a blank or another neutral, with no left-to-right letter, explicit
//   direction mark, embedding, isolate, boundary neutral, separator,
//   terminator (%, $, ...), format character or number sign in the run and
//   no number joined by + or -: there the run whole, read right to left,
//   puts the number a level above what stands beside it. So every piece
//   resolves alone to the levels it has in the run, and the toolkit
//   shapes nothing across a cut.
// - Each piece says how it is shaped alone to measure what it adds to the
//   run (Kind). A piece that could not be shaped so is joined to the one
//   before it (or, at the run's start, to the one after it): the run whole
//   is one piece at worst.
// - Work is linear in the run's length.

#include <QStringView>
#include <QtGlobal>

#include <vector>

namespace DerizeVizo::NumberCuts {

enum class Kind : quint8 {
  Digits,       // decimal digits only: after the anchor, or digit by digit
  LeadDigits,   // begins with digits: shaped after the anchor
  Letters,      // holds a right-to-left letter of the item's script: shaped alone
  AfterDigits,  // follows digits and holds no such letter: after the anchor and a digit
};

struct Piece {
  qsizetype from = 0, to = 0;  // UTF-16 units of the run
  Kind kind = Kind::Letters;
};

bool Of(QStringView run, char32_t anchor, bool anchored, std::vector<Piece>& pieces);

}  // namespace DerizeVizo::NumberCuts
