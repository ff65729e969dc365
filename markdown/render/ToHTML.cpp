#include "markdown/render/ToHTML.h"

#include "base/ByteOrderMark.h"
#include "markdown/model/MKNodes.h"
#include "markdown/parser/MKInlineScanner.h"
#include "markdown/parser/MKParser.h"
#include "markdown/render/MKHTMLRenderer.h"

namespace DuvavozeZiz {

namespace {

// Builds each container's inline nodes right before the container is written
// and lets go of the previous container's as soon as they are written, so a
// conversion holds the inline nodes of one container at a time instead of a
// whole document's. A container's characters stay until its nodes go: its
// plain text runs refer to them instead of holding copies. The HTML is the same as from a fully parsed tree: a
// container's inline nodes depend only on its own characters and on the
// document's definitions, which the block structure already holds.
//
// The document is parsed with its closed containers packed: paragraphs and
// headings keep their characters in runs of their lines, unpacked right
// before their inline pass; code and HTML blocks keep their lines without
// text blocks, which the renderer writes straight from the lines.
class InlinesOnDemandRenderer : public MKHTMLRenderer {
 public:
  ~InlinesOnDemandRenderer() override { ReleasePrevious(); }

  MKRenderResult VisitATXHeading(MKATXHeadingBlock& node) override {
    Prepare(node);
    return MKHTMLRenderer::VisitATXHeading(node);
  }
  MKRenderResult VisitParagraph(MKParagraphBlock& node) override {
    Prepare(node);
    return MKHTMLRenderer::VisitParagraph(node);
  }
  MKRenderResult VisitSetextHeading(MKSetextHeadingBlock& node) override {
    Prepare(node);
    return MKHTMLRenderer::VisitSetextHeading(node);
  }
  MKRenderResult VisitTableCell(MKTableCellBlock& node) override {
    Prepare(node);
    return MKHTMLRenderer::VisitTableCell(node);
  }

 protected:
  // The tree is this conversion's alone: a block written goes at once, so a
  // large document's nodes are given back as its HTML grows instead of all
  // being held until the end.
  qsizetype TopLevelBlocksWritten(MKDocument& document, qsizetype count) override {
    ReleasePrevious();
    document.Children.erase(0, count);
    return count;
  }

 private:
  // Inline containers never nest and their work is done before the renderer
  // moves on, so the previous one is completely written when the next is
  // prepared.
  void Prepare(MKBlock& container) {
    ReleasePrevious();
    container.UnpackCharacters();
    // The text runs refer to the container's characters, which stay until
    // its nodes are written and released.
    MKInlineScanner::ParseInlines(container, mDelimiters, MKInlineScanner::RunCharacters::Referred);
    mPrevious = &container;
  }
  void ReleasePrevious() {
    if (mPrevious) {
      mPrevious->Children.clear();
      MKCharacterArray().swap(mPrevious->Characters);
    }
    mPrevious = nullptr;
  }

  MKDelimiterStack mDelimiters;
  MKBlock* mPrevious = nullptr;
};

}  // namespace

QString ToHTML(const QString& markdown) {
  // One parser for each thread: a view converts on a worker while the
  // user-interface thread may convert too, and a parser is not shared.
  thread_local MKParser parser;
  // A file saved with a byte-order mark keeps it as its first character; the
  // mark is no part of the document (a heading on the first line stays one).
  const QString& source = ByteOrderMark::LengthAtStart(markdown) ? markdown.sliced(1) : markdown;
  const std::shared_ptr<MKDocument> document = parser.ParseBlocks(source, MKClosedContainers::Pack);
  // The document is this call's alone from here on: it goes as soon as its
  // HTML is written, not with the next conversion.
  parser.Clear();
  InlinesOnDemandRenderer renderer;
  // HTML runs about one and a half times the Markdown it comes from, often
  // more; room never written to costs nothing.
  renderer.ExpectOutputSize(2 * source.size());
  return renderer.VisitDocument(*document).value_or(QString());
}

}  // namespace DuvavozeZiz
