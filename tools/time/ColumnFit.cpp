#include "tools/time/ColumnFit.h"

#include <algorithm>
#include <numeric>

namespace ColumnFit {

Fit Columns(const QList<int>& preferred, const QList<int>& needed, int available) {
  const qsizetype fixed = std::min(preferred.size(), needed.size() - 1);
  const int lastNeeded = needed.isEmpty() ? 0 : std::max(0, needed.last());
  Fit fit;
  // No column is narrower than it needs, whatever it was given before.
  QList<qint64> spare;
  for (qsizetype i = 0; i < fixed; ++i) {
    const int need = std::max(0, needed[i]);
    fit.Widths << std::max(preferred[i], need);
    spare << fit.Widths[i] - need;
  }
  const auto sum = [](const QList<int>& widths) { return std::accumulate(widths.begin(), widths.end(), qint64(0)); };

  qint64 shortage = sum(fit.Widths) + lastNeeded - available;
  if (shortage > 0) {
    const qint64 spareTotal = std::accumulate(spare.begin(), spare.end(), qint64(0));
    const qint64 given = std::min(shortage, spareTotal);
    // Each column gives up its share of `given`, rounded so that the shares
    // add up to `given` exactly.
    qint64 spareBefore = 0;
    for (qsizetype i = 0; i < fixed && given > 0; ++i) {
      const qint64 takenBefore = spareBefore * given / spareTotal;
      spareBefore += spare[i];
      fit.Widths[i] -= static_cast<int>(spareBefore * given / spareTotal - takenBefore);
    }
    shortage -= given;
  }
  fit.Fits = shortage <= 0;
  fit.Widths << static_cast<int>(std::max<qint64>(lastNeeded, available - sum(fit.Widths)));
  return fit;
}

}  // namespace ColumnFit
