/*
 * Builds a label's matching key by collapsing its whitespace, then folding case.
 */
#include "markdown/model/MKLinkLabels.h"

#include "markdown/entities/CaseFolding.h"
#include "markdown/model/MKWhitespace.h"

namespace DuvavozeZiz {

std::u32string NormaliseLinkLabel(std::u32string_view label) { return CaseFold(CollapseInternalWhitespace(label)); }

}  // namespace DuvavozeZiz
