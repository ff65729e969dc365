#pragma once

// The records that carry the pieces of a link through the engine: the link
// scanners fill them, the document's References and the link and image nodes
// hold them (shared, never copied), and the renderer reads the decoded Value
// of a destination and a title. A missing character field is a null
// MKCharacter.

#include "markdown/model/MKCharacter.h"

#include <memory>
#include <span>

namespace DuvavozeZiz {

class MKLinkDestination {
 public:
  MKLinkDestination() = default;
  MKLinkDestination(const MKCharacter& startCharacter, std::u32string value, qint64 length,
                    const MKCharacter& endCharacter);

  MKCharacter EndCharacter;
  qint64 Length = 0;
  MKCharacter StartCharacter;
  std::u32string Value;
};

class MKLinkLabel {
 public:
  MKLinkLabel() = default;
  MKLinkLabel(qint64 length, std::u32string value, MKCharacterArray characters);

  MKCharacterArray Characters;
  qint64 Length = 0;
  std::u32string Value;
};

class MKLinkTitleBlock {
 public:
  MKLinkTitleBlock() = default;
  MKLinkTitleBlock(qint64 absoluteStart, qint64 localStart, qint64 length, qint64 lineNumber);

  qint64 AbsoluteStart = 0;
  qint64 Length = 0;
  qint64 LineNumber = -1;
  qint64 LocalStart = -1;
};

class MKLinkTitle {
 public:
  MKLinkTitle() = default;
  explicit MKLinkTitle(const MKCharacter& openingDelimiter);

  // Adds the ValueBlocks of the title text `characters` holds from `first` to
  // `last`: one block per source line it spans.
  void AddValueBlocks(std::span<const MKCharacter> characters, qint64 first, qint64 last);

  MKCharacterArray Characters;
  MKCharacter ClosingDelimiter;
  qint64 Length = 0;
  MKCharacter OpeningDelimiter;
  std::u32string Value;
  std::vector<MKLinkTitleBlock> ValueBlocks;
};

// One link reference definition as the document's References holds it.
class MKLinkReferenceDefinition {
 public:
  MKLinkReferenceDefinition() = default;
  // Decodes the destination's and the title's Value in place (character
  // references, then backslash escapes) and keeps both objects. Neither may be
  // null (MKException).
  MKLinkReferenceDefinition(qint64 start, const MKCharacter& linkLabelOpener, const MKCharacter& linkLabelCloser,
                            std::u32string linkLabel, const MKCharacter& linkLabelStartChar, qint64 linkLabelStart,
                            qint64 linkLabelLength, const MKCharacter& colon,
                            std::shared_ptr<MKLinkDestination> linkDestination, std::shared_ptr<MKLinkTitle> linkTitle,
                            qint64 endPosition);

  // The destination exists and its scanned Length is above 0.
  bool HasDestination() const;
  // The decoded title is not empty; the title must exist (MKException).
  bool HasTitle() const;

  MKCharacter Colon;
  qint64 EndPosition = 0;
  std::shared_ptr<MKLinkDestination> LinkDestination;
  std::u32string LinkLabel;
  MKCharacter LinkLabelCloser;
  qint64 LinkLabelLength = 0;
  MKCharacter LinkLabelOpener;
  qint64 LinkLabelStart = 0;
  MKCharacter LinkLabelStartChar;
  std::shared_ptr<MKLinkTitle> LinkTitle;
  qint64 Start = 0;
};

// What the inline parser found out about one link or image before making its
// node; the node's constructor copies the fields it keeps.
class MKInlineLinkData {
 public:
  MKInlineLinkData(bool isInlineImage, MKLinkTypes linkType);

  MKCharacterArray Characters;
  MKCharacter CloserCharacter;
  std::shared_ptr<MKLinkDestination> Destination;
  qint64 EndPosition = -1;
  MKCharacter FullReferenceDestinationCloser;
  MKCharacter FullReferenceDestinationOpener;
  qint64 FullReferenceLabelLength = 0;
  bool IsInlineImage = false;
  std::shared_ptr<MKLinkLabel> Label;
  MKLinkTypes LinkType = MKLinkTypes::CollapsedReference;
  MKCharacter OpenerCharacter;
  qint64 Start = -1;
  std::shared_ptr<MKLinkTitle> Title;
};

}  // namespace DuvavozeZiz
