#pragma once

// The renderer interface: one operation per node kind that can be rendered.
// It belongs to the model, which hands its nodes over through it, so that
// renderers depend on the model and never the other way round.
//
// MKBlock::Accept is its only caller: it reads the node's kind, checks that
// the node is of that kind's class and calls the matching operation, passing
// the result back. Accept does not visit children; each operation decides
// whether, when and in which order the children of its node are rendered.
// ReferenceDefinition has no operation (definitions are not nodes).

#include "markdown/model/MKBlock.h"

namespace DuvavozeZiz {

class MKATXHeadingBlock;
class MKBlockQuote;
class MKCodeSpan;
class MKDocument;
class MKEmphasis;
class MKFencedCodeBlock;
class MKHTMLBlock;
class MKIndentedCodeBlock;
class MKInlineHTML;
class MKInlineImage;
class MKInlineLink;
class MKInlineText;
class MKListBlock;
class MKListItemBlock;
class MKParagraphBlock;
class MKSetextHeadingBlock;
class MKSoftBreak;
class MKStrongEmphasis;
class MKTableBlock;
class MKTableBodyBlock;
class MKTableCellBlock;
class MKTableHeadBlock;
class MKTableRowBlock;
class MKTextBlock;
class MKThematicBreak;

class MKRenderer {
 public:
  virtual ~MKRenderer() = default;

  virtual MKRenderResult VisitATXHeading(MKATXHeadingBlock& node) = 0;
  virtual MKRenderResult VisitBlock(MKBlock& node) = 0;
  virtual MKRenderResult VisitBlockQuote(MKBlockQuote& node) = 0;
  virtual MKRenderResult VisitCodeSpan(MKCodeSpan& node) = 0;
  virtual MKRenderResult VisitDocument(MKDocument& node) = 0;
  virtual MKRenderResult VisitEmphasis(MKEmphasis& node) = 0;
  virtual MKRenderResult VisitFencedCode(MKFencedCodeBlock& node) = 0;
  virtual MKRenderResult VisitHTMLBlock(MKHTMLBlock& node) = 0;
  virtual MKRenderResult VisitIndentedCode(MKIndentedCodeBlock& node) = 0;
  virtual MKRenderResult VisitInlineHTML(MKInlineHTML& node) = 0;
  virtual MKRenderResult VisitInlineImage(MKInlineImage& node) = 0;
  virtual MKRenderResult VisitInlineLink(MKInlineLink& node) = 0;
  virtual MKRenderResult VisitInlineText(MKInlineText& node) = 0;
  virtual MKRenderResult VisitList(MKListBlock& node) = 0;
  virtual MKRenderResult VisitListItem(MKListItemBlock& node) = 0;
  virtual MKRenderResult VisitParagraph(MKParagraphBlock& node) = 0;
  virtual MKRenderResult VisitSetextHeading(MKSetextHeadingBlock& node) = 0;
  virtual MKRenderResult VisitSoftBreak(MKSoftBreak& node) = 0;
  virtual MKRenderResult VisitStrongEmphasis(MKStrongEmphasis& node) = 0;
  virtual MKRenderResult VisitTable(MKTableBlock& node) = 0;
  virtual MKRenderResult VisitTableBody(MKTableBodyBlock& node) = 0;
  virtual MKRenderResult VisitTableCell(MKTableCellBlock& node) = 0;
  virtual MKRenderResult VisitTableHead(MKTableHeadBlock& node) = 0;
  virtual MKRenderResult VisitTableRow(MKTableRowBlock& node) = 0;
  virtual MKRenderResult VisitTextBlock(MKTextBlock& node) = 0;
  virtual MKRenderResult VisitThematicBreak(MKThematicBreak& node) = 0;
};

}  // namespace DuvavozeZiz
