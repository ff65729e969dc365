#pragma once

#include <QString>

#include <vector>

// A text area shows a CR LF pair as one line end, so positions in the exact
// text (UTF-16 indexes) run ahead of the area's document positions by one
// for every pair before them. Every other character, a lone CR, U+2028 or
// U+00A0 included, takes one position in both.
class DocumentPositions {
 public:
  explicit DocumentPositions(const QString& exact);

  // The document position of UTF-16 index `index` of the exact text; the LF
  // of a pair maps to the pair's one position.
  qsizetype At(qsizetype index) const;

 private:
  std::vector<qsizetype> mPairEnds;  // index of the LF of every CR LF pair, ascending
};
