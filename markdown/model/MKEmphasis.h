#pragma once

// Emphasis and strong emphasis, made by the inline parser's emphasis
// procedure, which also fills the delimiter fields. Their children are the
// emphasised inline nodes.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKAbstractEmphasis : public MKBlock {
 public:
  qint64 ClosingDelimiterAbsoluteStart = 0;
  qint64 ClosingDelimiterLineNumber = 1;
  qint64 ClosingDelimiterLocalStart = 0;
  // "*" or "_".
  char32_t Delimiter = kNoCharacter;
  qint64 DelimiterLength = 0;
  qint64 OpeningDelimiterAbsoluteStart = 0;
  qint64 OpeningDelimiterLineNumber = 1;
  qint64 OpeningDelimiterLocalStart = 0;

 protected:
  MKAbstractEmphasis(MKBlockTypes kind, MKBlock* parent, qint64 start);
};

class MKEmphasis : public MKAbstractEmphasis {
 public:
  MKEmphasis(MKBlock* parent, qint64 start);
};

class MKStrongEmphasis : public MKAbstractEmphasis {
 public:
  MKStrongEmphasis(MKBlock* parent, qint64 start);
};

}  // namespace DuvavozeZiz
