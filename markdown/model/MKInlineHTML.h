#pragma once

// Raw inline HTML (a tag, comment, processing instruction, declaration or
// CDATA section) or an autolink, from its "<" to its ">". Closing the node
// copies those characters from the parent into MKTextBlock children, one per
// source line. For an autolink the inline parser also sets IsAutoLink,
// Destination ("mailto:" added for an e-mail address), Label and Title.

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKInlineHTML : public MKBlock {
 public:
  // EndPosition becomes the position of `endCharacter`, the closing ">".
  MKInlineHTML(MKBlock* parent, qint64 start, qint64 parentLocalStart, qint64 localStart,
               const MKCharacter& endCharacter, qint64 localRightAnglePos);
  // Needs the parent and the range inside its characters (MKException
  // otherwise). A second call changes nothing.
  void Finalise(const TextLine* line) override;

  std::u32string Destination;
  MKCharacter EndCharacter;
  bool IsAutoLink = false;
  std::u32string Label;
  // Index of the ">" in the parent's characters.
  qint64 LocalRightAnglePos = 0;
  // Index of the "<" in its own line.
  qint64 LocalStart = 0;
  // Index of the "<" in the parent's characters.
  qint64 ParentLocalStart = 0;
  std::u32string Title;
};

}  // namespace DuvavozeZiz
