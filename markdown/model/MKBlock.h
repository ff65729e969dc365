#pragma once

// The base of every node of a Markdown document tree, block and inline.
//
// Contract:
// - Nodes are always held by std::shared_ptr (make them with std::make_shared)
//   and own their children through Children. Parent() and Document() are weak:
//   they read nullptr once their target is gone, and a node never keeps its
//   parent or document alive. A node's constructor sets only these upward
//   links; whoever makes a node appends it to the parent's Children.
// - Type is the node's kind and decides behaviour that differs by kind
//   (closing, taking lines, rendering). Every subclass passes its own kind, and
//   Accept refuses a node whose class does not belong to its kind.
// - AddLine gives an open node the rest of a source line: an inline container
//   (paragraph, both headings, table cell) appends it to Characters without
//   leading whitespace and ends it with a line-ending character; any other
//   node gets one MKTextBlock child per line. Finalise closes a node once;
//   overrides run the base Finalise first.
// - In a document that packs closed containers (MKDocument::
//   PacksClosedContainers) a paragraph or heading holds its characters in
//   PackedCharacters(), from its first line on, a table's body cell where
//   its text stands in its line, and a code or HTML block its lines in
//   DeferredLines() instead of text blocks; unpacked, all are exactly what
//   a plain parse holds. Whatever must read such a container's
//   characters one by one while the blocks are parsed unpacks them first
//   (UnpackCharacters); the container then goes on in Characters.
// - Destroying a tree never recurses, however deep it is, and no operation of
//   the model overflows the stack on deep nesting.
// - Positions are signed 64-bit code-point offsets in the line-feed-normalised
//   source; -1 marks a position that does not exist.

#include "markdown/model/MKCharacter.h"
#include "markdown/model/MKCharacterPack.h"
#include "markdown/model/MKDeferredLines.h"
#include "markdown/model/MKChildren.h"
#include "markdown/model/MKTypes.h"

#include <QString>

#include <memory>
#include <optional>

namespace DuvavozeZiz {

class MKDocument;
class MKRenderer;

// What a renderer operation returns: the HTML renderer's VisitDocument gives
// the whole text, every other operation nothing.
using MKRenderResult = std::optional<QString>;

class MKBlock : public std::enable_shared_from_this<MKBlock> {
 public:
  // A node of the given kind under `parent` (nullptr for none). The parent
  // must be held by a std::shared_ptr.
  MKBlock(MKBlockTypes kind, MKBlock* parent, qint64 start);
  virtual ~MKBlock();
  MKBlock(const MKBlock&) = delete;
  MKBlock& operator=(const MKBlock&) = delete;

  MKCharacterArray Characters;
  MKChildren Children;
  // Last position of an inline node, set by its creator; -1 for other nodes.
  qint64 EndPosition = -1;
  bool IsChildOfListItem = false;
  bool IsChildOfTightList = false;
  bool IsLastLineBlank = false;
  bool IsOpen = true;
  qint64 LineNumber = 1;
  qint64 Start = 0;
  MKBlockTypes Type = MKBlockTypes::Block;

  MKDocument* Document() const;
  MKBlock* Parent() const { return mParentLink.expired() ? nullptr : mParent; }
  // Replaces the weak parent link; neither parent's Children change.
  void SetParent(MKBlock* parent);

  MKBlock* FirstChild() const { return Children.empty() ? nullptr : Children.front().get(); }
  MKBlock* LastChild() const { return Children.empty() ? nullptr : Children.back().get(); }
  // True without a parent; otherwise whether the node is its parent's first
  // (last) child.
  bool IsFirstChild() const;
  bool IsLastChild() const;

  // Hands the node to the renderer operation of its kind and returns its result.
  virtual MKRenderResult Accept(MKRenderer& renderer);
  // Adds the rest of `line` from `startIndex`. The line must outlive the node.
  virtual void AddLine(const TextLine& line, qint64 startIndex, qint64 phantomSpaces);
  // The node, or the last child at some level of an unbroken chain of lists
  // and list items below it, ended with a blank line.
  virtual bool EndsWithBlankLine() const;
  // Closes the node. `line` is the line being processed (nullptr from the
  // inline parser); only an ATX heading reads it.
  virtual void Finalise(const TextLine* line);
  virtual bool IsInlineContainer() const;
  // Where a closed paragraph or heading keeps its characters packed (see
  // MKDocument::PacksClosedContainers); nullptr for kinds that never pack.
  virtual MKCharacterPack* PackedCharacters() { return nullptr; }
  // Where a code or HTML block keeps its lines until they become text blocks,
  // in a document that packs closed containers; nullptr for other kinds.
  virtual MKDeferredLines* DeferredLines() { return nullptr; }
  // Whether the node has characters, in Characters or packed.
  virtual bool HoldsCharacters();
  // Moves packed characters into Characters, ahead of any already there.
  virtual void UnpackCharacters();
  virtual MKBlock* NextSibling() const;
  // Reads the link reference definitions at the front of Characters into the
  // document's References and removes them; run by the Finalise of
  // paragraphs and setext headings. Its body belongs to the block parser.
  virtual void ParseLinkReferenceDefinitions();
  // Whether characters beginning with `first` may begin with a link reference
  // definition: a "[" after at most a few spaces, tabs or no-break spaces.
  static bool MayStartDefinition(char32_t first) {
    return first == U'[' || first == U' ' || first == U'\t' || first == U'\xA0' || first == kNoCharacter;
  }
  virtual MKBlock* PreviousSibling() const;
  // Removes the last occurrence of `child`; the child keeps its own links.
  virtual void RemoveChild(const MKBlock* child);

  // Number of spaces, tabs and no-break spaces in `characters` from `start`;
  // a line-ending character ends the count; 0 past the end.
  static qint64 MatchWhitespaceCharactersInArray(const MKCharacterArray& characters, qint64 start);
  // Moves `index` (into Characters) just past the next line ending, or onto
  // the last character when none follows.
  void AdvanceToNextLineStart(qint64& index) const;

 protected:
  // For subclasses: `classKind` is the kind the class stands for.
  MKBlock(MKBlockTypes kind, MKBlock* parent, qint64 start, MKBlockTypes classKind);
  // For MKDocument: the node is its own document.
  void MakeOwnDocument(MKDocument* self);
  // Lines reach an inline container one at a time, so its Characters grow in
  // steps and end with room to spare; a closed container gives that back
  // (whole documents of paragraphs wait for their inline pass).
  void ReleaseSpareCharacterStorage();
  // Ends the growth of a closed inline container's characters: packs them
  // when the document asks for it, or else gives back the spare storage.
  void SettleCharacters();
  // Whether the node's document packs closed containers.
  bool InPackingDocument() const;
  // Where the node takes its lines as runs (an inline container of a packing
  // document whose Characters are empty); nullptr when it takes them one
  // character record each.
  MKCharacterPack* LinesAsRuns();

 private:
  friend class MKChildren;

  std::weak_ptr<MKBlock> mParentLink;
  MKBlock* mParent = nullptr;
  std::weak_ptr<MKBlock> mDocumentLink;
  MKDocument* mDocument = nullptr;
  // Where the node stands in the storage of the children that hold it.
  qint32 mSlot = -1;
  bool mIsOwnDocument = false;
  // The kind the node's class stands for.
  qint8 mClassKind = qint8(MKBlockTypes::Block);
  // EndsWithBlankLine's answer once it can no longer change; -1 until then.
  mutable qint8 mEndsWithBlankLine = -1;
};

}  // namespace DuvavozeZiz
