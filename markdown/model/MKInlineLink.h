#pragma once

// Links and images. Both carry the pieces the inline parser gathered in an
// MKInlineLinkData; for the reference forms Destination and Title are the
// definition's own objects. The link text's inline nodes are moved into
// Children by the inline parser after construction.

#include "markdown/model/MKBlock.h"
#include "markdown/model/MKLinkRecords.h"

namespace DuvavozeZiz {

class MKAbstractLink : public MKBlock {
 public:
  // A destination exists and its Length is above 0.
  bool HasDestination() const { return Destination && Destination->Length > 0; }
  // A title exists and its Length is above 0.
  bool HasTitle() const { return Title && Title->Length > 0; }

  MKCharacter CloserCharacter;
  std::shared_ptr<MKLinkDestination> Destination;
  MKCharacter FullReferenceDestinationCloser;
  MKCharacter FullReferenceDestinationOpener;
  qint64 FullReferenceLabelLength = 0;
  std::shared_ptr<MKLinkLabel> Label;
  MKLinkTypes LinkType = MKLinkTypes::CollapsedReference;
  qint64 LocalStart = 0;
  // The "[" of a link, the "!" of an image.
  MKCharacter OpenerCharacter;
  std::shared_ptr<MKLinkTitle> Title;

 protected:
  MKAbstractLink(MKBlockTypes kind, MKBlock* parent, qint64 start, const MKInlineLinkData& data);
};

class MKInlineLink : public MKAbstractLink {
 public:
  MKInlineLink(MKBlock* parent, qint64 start, const MKInlineLinkData& data);
};

class MKInlineImage : public MKAbstractLink {
 public:
  MKInlineImage(MKBlock* parent, qint64 start, const MKInlineLinkData& data);
};

}  // namespace DuvavozeZiz
