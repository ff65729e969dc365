#include "markdown/model/MKBlock.h"
#include "markdown/model/MKException.h"

namespace DuvavozeZiz {

// Reading the definitions needs the block parser's link scanners; until they
// exist a closed paragraph keeps its definition lines as text.
void MKBlock::ParseLinkReferenceDefinitions() {
  if (Characters.empty()) return;
  if (!Document()) {
    throw MKException(QStringLiteral("Cannot record link reference definitions of a node outside a document."));
  }
}

}  // namespace DuvavozeZiz
