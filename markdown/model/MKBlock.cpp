/*
 * Builds, links, fills, closes and renders the nodes of a document tree. A node is tied upward by
 * weak links when it is made, then takes source lines through AddLine, which stores them as packed
 * runs, single characters, deferred lines or child text blocks, depending on the node's kind and
 * on whether its document packs. Finalise clears IsOpen, after which AddLine refuses lines, and
 * Accept dispatches the node to the renderer by kind. When a node has characters both in its pack
 * and in Characters, the packed ones come first, and the helpers here rely on that order.
 */
#include "markdown/model/MKBlock.h"

#include "markdown/model/MKException.h"
#include "markdown/model/MKNodes.h"
#include "markdown/model/MKPool.h"
#include "markdown/model/MKWhitespace.h"
#include "markdown/model/StringExtensions.h"
#include "markdown/model/MKRenderer.h"

#include <algorithm>

namespace DuvavozeZiz {

namespace {

// weak_from_this gives an empty link when no shared pointer owns the node, as for one on the stack
// or still being constructed. Throwing here keeps such a link from being stored, since it would
// read as an expired target from the start.
std::weak_ptr<MKBlock> WeakLinkTo(MKBlock* node) {
  std::weak_ptr<MKBlock> link = node->weak_from_this();
  if (link.expired()) {
    throw MKException(QStringLiteral("A node can only link to a node that is held by a shared pointer."));
  }
  return link;
}

}  // namespace

// The class kind stays Block here, so a node given some other kind through this constructor is
// refused by Accept.
MKBlock::MKBlock(MKBlockTypes kind, MKBlock* parent, qint64 start)
    : MKBlock(kind, parent, start, MKBlockTypes::Block) {}

MKBlock::MKBlock(MKBlockTypes kind, MKBlock* parent, qint64 start, MKBlockTypes classKind)
    : Start(start), Type(kind), mClassKind(qint8(classKind)) {
  SetParent(parent);
  // The document comes from the parent, so a node made without a parent, or under one that has no
  // document, has none either. Giving it a parent later through SetParent does not fill it in.
  if (kind != MKBlockTypes::Document && parent) {
    if (MKDocument* document = parent->Document()) {
      mDocument = document;
      mDocumentLink = WeakLinkTo(document);
    }
  }
  // A text block is born closed: AddLine throws on it and Finalise returns at once.
  IsOpen = kind != MKBlockTypes::TextBlock;
}

MKBlock::~MKBlock() {
  // A deep tree would otherwise be destroyed by one nested call per level.
  // Children whose last owner this is hand their own children to the list
  // before they go, so every node is released with no children left. When
  // no child would take a subtree with it, releasing them nests one call
  // deep at most, and no list is needed.
  if (Children.empty() || !Children.HoldsLastOwnerOfSubtree()) return;
  std::vector<std::shared_ptr<MKBlock>> pending;
  Children.MoveAllTo(pending);
  while (!pending.empty()) {
    std::shared_ptr<MKBlock> node = std::move(pending.back());
    pending.pop_back();
    // A count of 1 means this local pointer is the last owner and the node goes at the end of the
    // pass. A node also held elsewhere keeps its children, because its other owner may still use
    // them.
    if (node.use_count() == 1) node->Children.MoveAllTo(pending);
  }
}

// mDocumentLink stays empty for such a node. The flag makes Document() return the pointer directly
// instead of taking the empty link for a document that is gone.
void MKBlock::MakeOwnDocument(MKDocument* self) {
  mDocument = self;
  mIsOwnDocument = true;
}

void MKBlock::ReleaseSpareCharacterStorage() {
  // Storage is trimmed only when the spare room exceeds an eighth of the content: 800 characters
  // in room for 1000 are trimmed (200 > 100), in room for 900 they are left (100 is not more than
  // 100).
  if (Characters.capacity() - Characters.size() > Characters.size() / 8) Characters.shrink_to_fit();
}

void MKBlock::SettleCharacters() {
  MKCharacterPack* pack = PackedCharacters();
  // Empty Characters means the pack already holds everything. Otherwise Pack appends them behind
  // the packed ones, and if it refuses it changes neither side, so the fallback below can gather
  // all of them in Characters.
  if (pack && InPackingDocument() && (Characters.empty() || pack->Pack(Characters))) {
    pack->Settle();
    return;
  }
  UnpackCharacters();
  ReleaseSpareCharacterStorage();
}

MKCharacterPack* MKBlock::LinesAsRuns() {
  MKCharacterPack* pack = PackedCharacters();
  // Runs are taken only while Characters is empty. Once single characters are there, a later line
  // put in the pack would come out ahead of them when unpacked.
  return pack && Characters.empty() && InPackingDocument() ? pack : nullptr;
}

void MKBlock::UnpackCharacters() {
  MKCharacterPack* pack = PackedCharacters();
  if (!pack || pack->IsEmpty()) return;
  if (Characters.empty()) {
    pack->Unpack(Characters);
    return;
  }
  // The packed characters are the earlier text, so they go in front: a pack of "ab" and Characters
  // of "cd" become "abcd".
  MKCharacterArray all;
  all.reserve(pack->Size() + Characters.size());
  pack->Unpack(all);
  all.insert(all.end(), Characters.begin(), Characters.end());
  Characters.swap(all);
}

bool MKBlock::InPackingDocument() const {
  const MKDocument* document = Document();
  return document && document->PacksClosedContainers;
}

bool MKBlock::HoldsCharacters() {
  if (!Characters.empty()) return true;
  const MKCharacterPack* pack = PackedCharacters();
  return pack && !pack->IsEmpty();
}

MKDocument* MKBlock::Document() const {
  if (mIsOwnDocument) return mDocument;
  // The raw pointer is handed out only while the weak link shows that the document still lives.
  return mDocumentLink.expired() ? nullptr : mDocument;
}

void MKBlock::SetParent(MKBlock* parent) {
  if (!parent) {
    mParent = nullptr;
    mParentLink.reset();
    return;
  }
  // The link is made before either field changes, so if WeakLinkTo throws, the old parent stays in
  // place.
  mParentLink = WeakLinkTo(parent);
  mParent = parent;
}

bool MKBlock::IsFirstChild() const {
  const MKBlock* parent = Parent();
  return !parent || parent->FirstChild() == this;
}

bool MKBlock::IsLastChild() const {
  const MKBlock* parent = Parent();
  return !parent || parent->LastChild() == this;
}

MKBlock* MKBlock::NextSibling() const {
  const MKBlock* parent = Parent();
  if (!parent) return nullptr;
  const qsizetype index = parent->Children.indexOf(this);
  // A negative index means the parent does not list this node, for example because it has not been
  // appended yet; it then has no siblings.
  if (index < 0 || index + 1 >= parent->Children.size()) return nullptr;
  return parent->Children[index + 1].get();
}

MKBlock* MKBlock::PreviousSibling() const {
  const MKBlock* parent = Parent();
  if (!parent) return nullptr;
  const qsizetype index = parent->Children.indexOf(this);
  // This covers both the first child and a node that its parent does not list.
  if (index <= 0) return nullptr;
  return parent->Children[index - 1].get();
}

void MKBlock::RemoveChild(const MKBlock* child) {
  const qsizetype index = Children.lastIndexOf(child);
  // Erasing gives up the parent's ownership, so `child` may be destroyed here unless something
  // else holds it.
  if (index >= 0) Children.erase(index);
}

MKRenderResult MKBlock::Accept(MKRenderer& renderer) {
  const auto kind = Type;
  if (kind == MKBlockTypes::ReferenceDefinition || qint64(kind) < 0 || qint64(kind) > 26) {
    throw MKException(QStringLiteral("Unknown block type."));
  }
  // No class check is needed for this kind, since every node is an MKBlock.
  if (kind == MKBlockTypes::Block) return renderer.VisitBlock(*this);
  // The static_casts below are valid only if the object really is of the kind's class. Type is a
  // public field that can be changed after construction, so it is compared with the class kind
  // fixed by the constructor.
  if (qint64(kind) != mClassKind) {
    throw MKException(
        QStringLiteral("Cannot render a node of kind %1: the node is not of that kind's class.").arg(qint64(kind)));
  }
  switch (kind) {
    case MKBlockTypes::ATXHeading:
      return renderer.VisitATXHeading(static_cast<MKATXHeadingBlock&>(*this));
    case MKBlockTypes::BlockQuote:
      return renderer.VisitBlockQuote(static_cast<MKBlockQuote&>(*this));
    case MKBlockTypes::CodeSpan:
      return renderer.VisitCodeSpan(static_cast<MKCodeSpan&>(*this));
    case MKBlockTypes::Document:
      return renderer.VisitDocument(static_cast<MKDocument&>(*this));
    case MKBlockTypes::Emphasis:
      return renderer.VisitEmphasis(static_cast<MKEmphasis&>(*this));
    case MKBlockTypes::FencedCode:
      return renderer.VisitFencedCode(static_cast<MKFencedCodeBlock&>(*this));
    case MKBlockTypes::HTMLBlock:
      return renderer.VisitHTMLBlock(static_cast<MKHTMLBlock&>(*this));
    case MKBlockTypes::IndentedCode:
      return renderer.VisitIndentedCode(static_cast<MKIndentedCodeBlock&>(*this));
    case MKBlockTypes::InlineHTML:
      return renderer.VisitInlineHTML(static_cast<MKInlineHTML&>(*this));
    case MKBlockTypes::InlineImage:
      return renderer.VisitInlineImage(static_cast<MKInlineImage&>(*this));
    case MKBlockTypes::InlineLink:
      return renderer.VisitInlineLink(static_cast<MKInlineLink&>(*this));
    case MKBlockTypes::InlineText:
      return renderer.VisitInlineText(static_cast<MKInlineText&>(*this));
    case MKBlockTypes::List:
      return renderer.VisitList(static_cast<MKListBlock&>(*this));
    case MKBlockTypes::ListItem:
      return renderer.VisitListItem(static_cast<MKListItemBlock&>(*this));
    case MKBlockTypes::Paragraph:
      return renderer.VisitParagraph(static_cast<MKParagraphBlock&>(*this));
    case MKBlockTypes::SetextHeading:
      return renderer.VisitSetextHeading(static_cast<MKSetextHeadingBlock&>(*this));
    case MKBlockTypes::SoftBreak:
      return renderer.VisitSoftBreak(static_cast<MKSoftBreak&>(*this));
    case MKBlockTypes::StrongEmphasis:
      return renderer.VisitStrongEmphasis(static_cast<MKStrongEmphasis&>(*this));
    case MKBlockTypes::Table:
      return renderer.VisitTable(static_cast<MKTableBlock&>(*this));
    case MKBlockTypes::TableBody:
      return renderer.VisitTableBody(static_cast<MKTableBodyBlock&>(*this));
    case MKBlockTypes::TableCell:
      return renderer.VisitTableCell(static_cast<MKTableCellBlock&>(*this));
    case MKBlockTypes::TableHead:
      return renderer.VisitTableHead(static_cast<MKTableHeadBlock&>(*this));
    case MKBlockTypes::TableRow:
      return renderer.VisitTableRow(static_cast<MKTableRowBlock&>(*this));
    case MKBlockTypes::TextBlock:
      return renderer.VisitTextBlock(static_cast<MKTextBlock&>(*this));
    case MKBlockTypes::ThematicBreak:
      return renderer.VisitThematicBreak(static_cast<MKThematicBreak&>(*this));
    default:
      break;
  }
  throw MKException(QStringLiteral("Unknown block type."));
}

void MKBlock::AddLine(const TextLine& line, qint64 startIndex, qint64 phantomSpaces) {
  if (!IsOpen) {
    throw MKException(
        QStringLiteral("Attempted to add line %1 to closed container %2.").arg(line.Number).arg(ToString(Type)));
  }
  if (startIndex < 0) {
    throw MKException(
        QStringLiteral("Cannot add line %1 from index %2: the index is negative.").arg(line.Number).arg(startIndex));
  }
  if (IsInlineContainer()) {
    const LineText text = line.Characters();
    const qint64 length = line.Length();
    // Starting at or past the end of the line adds nothing, not even a line ending.
    if (startIndex >= length) return;
    // Leading blanks are skipped but the ending is still stored: "  abc" from index 0 gives three
    // characters and an ending, while a rest of blanks alone gives just the ending.
    qint64 i = startIndex;
    while (i < length && (text[size_t(i)] == U' ' || text[size_t(i)] == U'\t' || text[size_t(i)] == U'\xA0')) ++i;
    if (MKCharacterPack* runs = LinesAsRuns()) {
      runs->AppendStretch(line, i, length - i, true);
      return;
    }
    // Room for the whole line at once, growing geometrically so that a long
    // paragraph still costs linear time.
    const size_t needed = Characters.size() + size_t(length - i) + 1;
    // With 90 characters in room for 100, a line of 20 needs 111, so 200 are reserved.
    if (needed > Characters.capacity()) Characters.reserve(std::max(needed, 2 * Characters.capacity()));
    for (; i < length; ++i) Characters.emplace_back(text[size_t(i)], &line, i);
    Characters.push_back(MKCharacter::CreateLineEnding(&line));
    return;
  }
  if (MKDeferredLines* deferred = DeferredLines(); deferred && InPackingDocument()) {
    deferred->Add(line, startIndex, phantomSpaces);
    return;
  }
  // The child's start is an offset in the source: index 4 of a line that starts at 40 gives 44.
  Children.push_back(MKMakeShared<MKTextBlock>(this, line.Start + startIndex, startIndex,
                                               StringExtensions::MiddleCharacters(line.Characters(), startIndex),
                                               phantomSpaces, &line));
}

void MKBlock::Finalise(const TextLine*) {
  // A second call does nothing, so the closing steps below run once per node.
  if (!IsOpen) return;
  IsOpen = false;
  if (MKDeferredLines* deferred = DeferredLines()) deferred->Settle();
  if (Type == MKBlockTypes::BlockQuote) {
    // One paragraph with characters, packed or not, or one child of another kind keeps all the
    // children, empty paragraphs included.
    bool onlyEmptyParagraphs = true;
    for (const auto& child : Children) {
      if (child->Type != MKBlockTypes::Paragraph || child->HoldsCharacters()) {
        onlyEmptyParagraphs = false;
        break;
      }
    }
    if (onlyEmptyParagraphs) Children.clear();
  } else if (Type == MKBlockTypes::ListItem) {
    for (const auto& child : Children) child->IsChildOfListItem = true;
  }
}

bool MKBlock::IsInlineContainer() const {
  return Type == MKBlockTypes::Paragraph || Type == MKBlockTypes::ATXHeading || Type == MKBlockTypes::SetextHeading ||
         Type == MKBlockTypes::TableCell;
}

bool MKBlock::EndsWithBlankLine() const {
  // Every node on the walk has the same answer. A node whose parent is closed
  // can no longer be marked blank (only the last child of an open container
  // is), so the answer is remembered there: closing deeply nested lists, each
  // asking about the lists inside it, then costs linear time.
  bool answer = false;
  // When the walk ends, `stop` is the node that settled the answer, or null if a list or item
  // without children ended the chain, in which case the answer is false.
  const MKBlock* stop = this;
  while (stop) {
    if (stop->mEndsWithBlankLine >= 0) {
      answer = stop->mEndsWithBlankLine == 1;
      break;
    }
    if (stop->IsLastLineBlank) {
      answer = true;
      break;
    }
    // Only lists and list items pass the question on to their last child; any other kind that is
    // not marked blank settles it as false.
    if (stop->Type != MKBlockTypes::List && stop->Type != MKBlockTypes::ListItem) break;
    stop = stop->LastChild();
  }
  // The same chain again, remembering the answer where it is final.
  for (const MKBlock* node = this; node && node->mEndsWithBlankLine < 0; node = node->LastChild()) {
    const MKBlock* parent = node->Parent();
    // A node that is still open, or whose parent is, stays at -1 and is asked afresh next time.
    if (!node->IsOpen && (!parent || !parent->IsOpen)) node->mEndsWithBlankLine = answer ? 1 : 0;
    // Nodes below `stop` were not part of the walk, so this answer must not be stored in them. For
    // a list, its item and a blank-marked paragraph, the paragraph is the last to be considered.
    if (node == stop) break;
  }
  return answer;
}

qint64 MKBlock::MatchWhitespaceCharactersInArray(const MKCharacterArray& characters, qint64 start) {
  const qint64 count = qint64(characters.size());
  if (start < 0) {
    throw MKException(QStringLiteral("Cannot count whitespace from index %1: the index is negative.").arg(start));
  }
  // For space, tab, "a" the count from 0 is 2. A start past the end never enters the loop and
  // gives 0.
  qint64 i = start;
  while (i < count && IsMarkdownWhitespace(characters[size_t(i)], false)) ++i;
  return i > start ? i - start : 0;
}

void MKBlock::AdvanceToNextLineStart(qint64& index) const {
  if (index < 0) {
    throw MKException(QStringLiteral("Cannot move to the next line from index %1: the index is negative.").arg(index));
  }
  // With "a", "b", a line ending and "c", index 0 moves to 3, and index 3 stays there as the last
  // character. If the ending is itself the last character, the index lands one past the end, so
  // callers must check it before reading. An index already past the end is left unchanged.
  const qint64 last = qint64(Characters.size()) - 1;
  for (qint64 i = index; i <= last; ++i) {
    if (Characters[size_t(i)].IsLineEnding()) {
      index = i + 1;
      return;
    }
    index = i;
  }
}

}  // namespace DuvavozeZiz
