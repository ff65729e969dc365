/*
 * Creates the parentless root, which is registered as its own document.
 */
#include "markdown/model/MKDocument.h"

namespace DuvavozeZiz {

MKDocument::MKDocument() : MKBlock(MKBlockTypes::Document, nullptr, 0, MKBlockTypes::Document) {
  MakeOwnDocument(this);
}

}  // namespace DuvavozeZiz
