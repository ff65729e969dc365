/*
 * Compares list markers by type, delimiter and bullet character, ignoring start number and
 * offsets.
 */
#include "markdown/model/MKListData.h"

namespace DuvavozeZiz {

qint64 MKListData::Operator_Compare(const MKListData& other) const {
  const bool same =
      ListType == other.ListType && ListDelimiter == other.ListDelimiter && BulletCharacter == other.BulletCharacter;
  // The -1 means only "different"; it gives no ordering.
  return same ? 0 : -1;
}

}  // namespace DuvavozeZiz
