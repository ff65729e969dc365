/*
 * Turns the parser's gathered link data into link and image nodes, which differ only in their
 * kind. The label, destination and title are shared pointers, so a change to one of those objects
 * shows in every node that holds it.
 */
#include "markdown/model/MKInlineLink.h"

namespace DuvavozeZiz {

MKAbstractLink::MKAbstractLink(MKBlockTypes kind, MKBlock* parent, qint64 start, const MKInlineLinkData& data)
    : MKBlock(kind, parent, start, kind),
      CloserCharacter(data.CloserCharacter),
      Destination(data.Destination),
      FullReferenceDestinationCloser(data.FullReferenceDestinationCloser),
      FullReferenceDestinationOpener(data.FullReferenceDestinationOpener),
      FullReferenceLabelLength(data.FullReferenceLabelLength),
      Label(data.Label),
      LinkType(data.LinkType),
      OpenerCharacter(data.OpenerCharacter),
      Title(data.Title) {
  // Characters belongs to MKBlock, so it cannot stand in the initialiser list above.
  Characters = data.Characters;
}

MKInlineLink::MKInlineLink(MKBlock* parent, qint64 start, const MKInlineLinkData& data)
    : MKAbstractLink(MKBlockTypes::InlineLink, parent, start, data) {}

MKInlineImage::MKInlineImage(MKBlock* parent, qint64 start, const MKInlineLinkData& data)
    : MKAbstractLink(MKBlockTypes::InlineImage, parent, start, data) {}

}  // namespace DuvavozeZiz
