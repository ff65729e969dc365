#pragma once

// The data of one list marker, shared by a list and its first item (every
// later item holds its own). The block parser fills it when it reads the
// marker; the list's Finalise sets IsTight; the renderer reads ListType and
// StartNumber.

#include "markdown/model/MKTypes.h"

namespace DuvavozeZiz {

class MKListData {
 public:
  // "-", "+", "*" or U+2022 for a bullet marker; kNoCharacter for an ordered one.
  char32_t BulletCharacter = kNoCharacter;
  bool IsTight = false;
  qint64 Length = 0;
  MKListDelimiters ListDelimiter = MKListDelimiters::Period;
  qint64 ListMarkerAbsolutionPosition = 0;
  qint64 ListMarkerLocalPosition = 0;
  MKListTypes ListType = MKListTypes::Bullet;
  qint64 MarkerOffset = 0;
  qint64 MarkerWidth = 0;
  qint64 StartNumber = 0;

  // 0 when both markers have the same type, delimiter and bullet character
  // (they belong to one list), -1 otherwise.
  qint64 Operator_Compare(const MKListData& other) const;
};

}  // namespace DuvavozeZiz
