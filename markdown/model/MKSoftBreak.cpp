/*
 * Sets up a soft break by handing its kind and place to MKBlock.
 */
#include "markdown/model/MKSoftBreak.h"

namespace DuvavozeZiz {

MKSoftBreak::MKSoftBreak(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::SoftBreak, parent, start, MKBlockTypes::SoftBreak) {}

}  // namespace DuvavozeZiz
