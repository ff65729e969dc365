/*
 * Sets up a thematic break by handing its kind and place to MKBlock.
 */
#include "markdown/model/MKThematicBreak.h"

namespace DuvavozeZiz {

MKThematicBreak::MKThematicBreak(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::ThematicBreak, parent, start, MKBlockTypes::ThematicBreak) {}

}  // namespace DuvavozeZiz
