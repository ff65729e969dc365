#pragma once

// A block quote: any blocks as children, and where its ">" markers stood.
// Closing it (the base Finalise) drops its children when every one is a
// paragraph without characters.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKBlockQuote : public MKBlock {
 public:
  MKBlockQuote(MKBlock* parent, qint64 start);

  // Offset in the source, and index in its line, of the ">" that opened the quote.
  qint64 AbsoluteOpenerStart = 0;
  qint64 LocalOpenerStart = 0;
  // The ">" of every line of the quote that carried one, in line order.
  MKCharacterArray OpeningDelimiters;
};

}  // namespace DuvavozeZiz
