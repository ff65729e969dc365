/*
 * Creates raw HTML nodes; closing one runs the base class's Finalise unchanged.
 */
#include "markdown/model/MKHTMLBlock.h"

namespace DuvavozeZiz {

MKHTMLBlock::MKHTMLBlock(MKBlock* parent, qint64 start)
    : MKBlock(MKBlockTypes::HTMLBlock, parent, start, MKBlockTypes::HTMLBlock) {}

}  // namespace DuvavozeZiz
