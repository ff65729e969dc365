/*
 * Records the LF of each CR LF pair once, then answers lookups by binary search.
 */
#include "tools/text/DocumentPositions.h"

#include <algorithm>

DocumentPositions::DocumentPositions(const QString& exact) {
  const qsizetype n = exact.size();
  for (qsizetype i = 1; i < n; ++i) {
    if (exact[i] == QLatin1Char('\n') && exact[i - 1] == QLatin1Char('\r')) mPairEnds.push_back(i);
  }
}

qsizetype DocumentPositions::At(qsizetype index) const {
  // In "a", CR, LF, "b" the LF at 2 counts its own pair and gives 1; "b" at 3 gives 2.
  const auto pairs = std::upper_bound(mPairEnds.begin(), mPairEnds.end(), index) - mPairEnds.begin();
  return index - pairs;
}
