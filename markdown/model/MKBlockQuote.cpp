/*
 * Constructs block quotes, passing the same kind twice so Accept takes them.
 */
#include "markdown/model/MKBlockQuote.h"

namespace DuvavozeZiz {

MKBlockQuote::MKBlockQuote(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::BlockQuote, parent, start, MKBlockTypes::BlockQuote) {}

}  // namespace DuvavozeZiz
