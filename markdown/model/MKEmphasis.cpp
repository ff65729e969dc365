/*
 * Constructs both emphasis kinds through one shared base that passes the kind on to MKBlock; the
 * delimiter fields keep their defaults until filled.
 */
#include "markdown/model/MKEmphasis.h"

namespace DuvavozeZiz {

MKAbstractEmphasis::MKAbstractEmphasis(MKBlockTypes kind, MKBlock* parent, qint64 start)
    : MKBlock(kind, parent, start, kind) {}

MKEmphasis::MKEmphasis(MKBlock* parent, qint64 start) : MKAbstractEmphasis(MKBlockTypes::Emphasis, parent, start) {}

MKStrongEmphasis::MKStrongEmphasis(MKBlock* parent, qint64 start)
    : MKAbstractEmphasis(MKBlockTypes::StrongEmphasis, parent, start) {}

}  // namespace DuvavozeZiz
