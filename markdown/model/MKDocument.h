#pragma once

// The root of every document tree and the table of its link reference
// definitions.
//
// References maps a label, normalised by NormaliseLinkLabel (trimmed, inner
// whitespace collapsed, full Unicode case folding), to the first definition of
// that label in the source; both the block parser that stores definitions and
// the inline parser that looks labels up normalise with that one helper.
//
// SourceLines holds the lines the tree was parsed from: characters and text
// blocks point into them, so the document keeps them alive. The block parser
// sets it; trees built by hand may leave it empty and keep their lines
// themselves.

#include "markdown/model/MKBlock.h"
#include "markdown/model/MKLinkRecords.h"

#include <unordered_map>
#include <vector>

namespace DuvavozeZiz {

using MKReferenceTable = std::unordered_map<std::u32string, std::shared_ptr<MKLinkReferenceDefinition>>;

class MKDocument : public MKBlock {
 public:
  MKDocument();

  MKReferenceTable References;
  std::shared_ptr<const std::vector<TextLine>> SourceLines;
  // Set before parsing by a caller that parses the whole text first and then
  // writes it one container at a time: paragraphs and headings then keep
  // their characters packed from their first line on (see MKCharacterPack) until the caller
  // unpacks each one, which keeps a large document's tree small.
  bool PacksClosedContainers = false;
  // A number a caller may attach; the engine neither sets nor reads it.
  qint64 TestNumber = 0;
};

}  // namespace DuvavozeZiz
