/*
 * Answers containment and overlap questions for half-open ranges, working only from Offset and
 * EndOffset.
 */
#include "editor/model/DataRange.h"

namespace DerizeVizo {

QString DataRange::DebugDescription() const {
  return QStringLiteral("[") + QString::number(Offset()) + QStringLiteral(",") + QString::number(EndOffset()) +
         QStringLiteral("[");
}

bool DataRange::InRange(qint64 offset) const { return Offset() <= offset && offset < EndOffset(); }

bool DataRange::OverlapsOrTouchesRange(const DataRange& other) const {
  // [0,5[ and [5,8[ pass here because 5 <= 5; the strict comparisons in OverlapsRange refuse the
  // same pair.
  return Offset() <= other.EndOffset() && other.Offset() <= EndOffset();
}

bool DataRange::OverlapsRange(const DataRange& other) const {
  return Offset() < other.EndOffset() && other.Offset() < EndOffset();
}

}  // namespace DerizeVizo
