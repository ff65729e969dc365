// Link reference definitions at the front of a closing paragraph or setext
// heading: each is recorded in the document's References (the first
// definition of a label wins) and taken out of the node's characters.
//
// Definitions are read at a moving offset and removed in one step at the end,
// so a paragraph of many definitions costs time in proportion to its length.

#include "markdown/model/MKBlock.h"
#include "markdown/model/MKNodes.h"
#include "markdown/model/MKException.h"
#include "markdown/model/MKLinkLabels.h"
#include "markdown/model/MKPool.h"
#include "markdown/model/MKWhitespace.h"
#include "markdown/parser/MKLinkScanner.h"

namespace DuvavozeZiz {

namespace {

// Spaces, tabs and no-break spaces from `start`; a line ending ends the run.
qint64 MatchWhitespace(MKLinkScanner::Characters characters, qint64 start) {
  qint64 i = start;
  while (i < qint64(characters.size()) && IsMarkdownWhitespace(characters[size_t(i)], false)) ++i;
  return i - start;
}

// One definition read from the front of `characters`; `consumed` is how many
// characters it takes with it (through the line ending of its last line).
bool ReadDefinition(MKLinkScanner::Characters characters, qint64 nodeStart, MKDocument* document, qint64& consumed) {
  const qint64 last = qint64(characters.size()) - 1;
  qint64 position = MatchWhitespace(characters, 0);
  if (position > 3) return false;

  // Label.
  const MKCharacter opener = position <= last ? characters[size_t(position)] : MKCharacter();
  MKLinkScanner::LinkLabel label;
  if (!MKLinkScanner::ParseLinkLabel(characters, position, label)) return false;
  const MKCharacter closer = characters[size_t(position)];

  // Colon.
  if (position + 1 > last || characters[size_t(position + 1)].Value() != U':') return false;
  const MKCharacter colon = characters[size_t(position + 1)];
  position += 2;
  if (position - 1 == last) return false;

  // White space and at most one line ending before the destination.
  position += MatchWhitespace(characters, position);
  if (position <= last && characters[size_t(position)].IsLineEnding() && position != last) ++position;

  // Destination. The records are made only now: most paragraphs start with
  // no definition and get this far at most once.
  auto destination = MKMakeShared<MKLinkDestination>();
  auto title = MKMakeShared<MKLinkTitle>();
  const qint64 destinationStart = position;
  MKLinkScanner::LinkDestination scanned;
  if (!MKLinkScanner::ParseLinkDestination(characters, position, scanned)) return false;
  destination->StartCharacter = characters[size_t(destinationStart)];
  destination->Value = scanned.Destination;
  destination->Length = scanned.Length;

  // Does the destination's line end here?
  const qint64 afterDestination = position;
  position += MatchWhitespace(characters, position);
  bool lineEnded = false;
  if (position <= last && characters[size_t(position)].IsLineEnding() && position != last) {
    lineEnded = true;
    ++position;
  } else if (position == last) {
    lineEnded = true;
  }

  // Title.
  bool hasTitle = false;
  qint64 removeEnd = 0;  // one past the last character the definition takes
  if (position != afterDestination) {
    qint64 titlePosition = position;
    MKLinkScanner::LinkTitle scannedTitle;
    if (MKLinkScanner::ParseLinkTitle(characters, titlePosition, scannedTitle) && scannedTitle.Valid) {
      hasTitle = true;
      title->OpeningDelimiter = characters[size_t(position)];
      title->ClosingDelimiter = characters[size_t(titlePosition)];
      title->Value = scannedTitle.Title;
      title->Length = scannedTitle.Length;
      title->AddValueBlocks(characters, position + 1, titlePosition - 1);
      position = titlePosition;
      removeEnd = titlePosition + 1;
      removeEnd += MatchWhitespace(characters, removeEnd);
    }
  }
  if (!hasTitle) {
    if (!lineEnded) return false;
    removeEnd = position;
  }
  if (!document) throw MKException("A link reference definition was found outside a document.");

  const std::u32string key = NormaliseLinkLabel(label.Label);
  if (document->References.find(key) == document->References.end()) {
    document->References.emplace(
        key, MKMakeShared<MKLinkReferenceDefinition>(nodeStart, opener, closer, key, label.StartChar, label.Start,
                                                     label.Length, colon, destination, title, position));
  }
  // The line ending after the definition's last line goes with it.
  if (removeEnd <= last && characters[size_t(removeEnd)].IsLineEnding()) ++removeEnd;
  consumed = removeEnd;
  return true;
}

}  // namespace

void MKBlock::ParseLinkReferenceDefinitions() {
  if (Characters.empty()) return;
  qint64 offset = 0;
  const qint64 size = qint64(Characters.size());
  while (offset < size) {
    qint64 consumed = 0;
    const MKLinkScanner::Characters rest(Characters.data() + offset, size_t(size - offset));
    if (!ReadDefinition(rest, Start, Document(), consumed)) break;
    offset += consumed;
  }
  if (offset > 0) Characters.erase(Characters.begin(), Characters.begin() + offset);
}

}  // namespace DuvavozeZiz
