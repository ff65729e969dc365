/*
 * Checks that Accept on a node calls the renderer operation that fits the node's kind, hands over
 * that very node and returns the operation's result. RecordingRenderer overrides the operations
 * and notes each call; the tests build nodes by hand, call Accept and compare what was recorded.
 * Kinds with no operation, and nodes whose class does not fit their kind, must raise before any
 * operation runs.
 */
#include "markdown/model/MKException.h"
#include "markdown/model/MKRenderer.h"
#include "tests/markdown/MKTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::Testing;

// Notes which operation was called, with which node, and answers with the
// operation's name.
class RecordingRenderer : public MKRenderer {
 public:
  QString called;
  // Null until an operation runs; kept as a base pointer so that nodes of each class can be
  // compared by address.
  const MKBlock* node = nullptr;

// The operation's name is written once and serves as the override, the recorded text and the
// result, so they cannot drift apart. `override` stops the build if the base class has no
// operation with that name and parameter.
#define MK_RECORD(Operation, Class)                   \
  MKRenderResult Operation(Class& visited) override { \
    called = QStringLiteral(#Operation);              \
    node = &visited;                                  \
    return called;                                    \
  }
  MK_RECORD(VisitATXHeading, MKATXHeadingBlock)
  MK_RECORD(VisitBlock, MKBlock)
  MK_RECORD(VisitBlockQuote, MKBlockQuote)
  MK_RECORD(VisitCodeSpan, MKCodeSpan)
  MK_RECORD(VisitDocument, MKDocument)
  MK_RECORD(VisitEmphasis, MKEmphasis)
  MK_RECORD(VisitFencedCode, MKFencedCodeBlock)
  MK_RECORD(VisitHTMLBlock, MKHTMLBlock)
  MK_RECORD(VisitIndentedCode, MKIndentedCodeBlock)
  MK_RECORD(VisitInlineHTML, MKInlineHTML)
  MK_RECORD(VisitInlineImage, MKInlineImage)
  MK_RECORD(VisitInlineLink, MKInlineLink)
  MK_RECORD(VisitInlineText, MKInlineText)
  MK_RECORD(VisitList, MKListBlock)
  MK_RECORD(VisitListItem, MKListItemBlock)
  MK_RECORD(VisitParagraph, MKParagraphBlock)
  MK_RECORD(VisitSetextHeading, MKSetextHeadingBlock)
  MK_RECORD(VisitSoftBreak, MKSoftBreak)
  MK_RECORD(VisitStrongEmphasis, MKStrongEmphasis)
  MK_RECORD(VisitTable, MKTableBlock)
  MK_RECORD(VisitTableBody, MKTableBodyBlock)
  MK_RECORD(VisitTableCell, MKTableCellBlock)
  MK_RECORD(VisitTableHead, MKTableHeadBlock)
  MK_RECORD(VisitTableRow, MKTableRowBlock)
  MK_RECORD(VisitTextBlock, MKTextBlock)
  MK_RECORD(VisitThematicBreak, MKThematicBreak)
#undef MK_RECORD
};

TEST(MKAccept, EveryKindReachesItsOperation) {
  auto document = std::make_shared<MKDocument>();
  // A raw parent pointer for the nodes below; `document` owns the block and stays alive for the
  // whole test.
  MKBlock* d = document.get();
  // `tick` and the text block are given this line's address, so it is declared before them and
  // outlives the cases.
  const TextLine line(1, 0, U"`x`");
  const MKCharacter tick(U'`', &line, 0);
  const MKInlineLinkData data(false, MKLinkTypes::Inline);
  // Pairs one node of each kind with its operation. An operation added to the renderer needs a row
  // here, or it goes untested.
  const std::pair<std::shared_ptr<MKBlock>, const char*> cases[] = {
      {std::make_shared<MKATXHeadingBlock>(d, 0), "VisitATXHeading"},
      {std::make_shared<MKBlock>(MKBlockTypes::Block, d, 0), "VisitBlock"},
      {std::make_shared<MKBlockQuote>(d, 0), "VisitBlockQuote"},
      {std::make_shared<MKCodeSpan>(d, 0, 0, 1, 1, 2, tick, tick), "VisitCodeSpan"},
      {document, "VisitDocument"},
      {std::make_shared<MKEmphasis>(d, 0), "VisitEmphasis"},
      {std::make_shared<MKFencedCodeBlock>(d, 0), "VisitFencedCode"},
      {std::make_shared<MKHTMLBlock>(d, 0), "VisitHTMLBlock"},
      {std::make_shared<MKIndentedCodeBlock>(d, 0), "VisitIndentedCode"},
      {std::make_shared<MKInlineHTML>(d, 0, 0, 0, tick, 0), "VisitInlineHTML"},
      {std::make_shared<MKInlineImage>(d, 0, data), "VisitInlineImage"},
      {std::make_shared<MKInlineLink>(d, 0, data), "VisitInlineLink"},
      {std::make_shared<MKInlineText>(d), "VisitInlineText"},
      {std::make_shared<MKListBlock>(d, 0), "VisitList"},
      {std::make_shared<MKListItemBlock>(d, 0), "VisitListItem"},
      {std::make_shared<MKParagraphBlock>(d, 0), "VisitParagraph"},
      {std::make_shared<MKSetextHeadingBlock>(d, 0), "VisitSetextHeading"},
      {std::make_shared<MKSoftBreak>(d, 0), "VisitSoftBreak"},
      {std::make_shared<MKStrongEmphasis>(d, 0), "VisitStrongEmphasis"},
      {std::make_shared<MKTableBlock>(d, 0), "VisitTable"},
      {std::make_shared<MKTableBodyBlock>(d, 0), "VisitTableBody"},
      {std::make_shared<MKTableCellBlock>(d, 0), "VisitTableCell"},
      {std::make_shared<MKTableHeadBlock>(d, 0), "VisitTableHead"},
      {std::make_shared<MKTableRowBlock>(d, 0), "VisitTableRow"},
      {std::make_shared<MKTextBlock>(d, 0, 0, U"x", 0, &line), "VisitTextBlock"},
      {std::make_shared<MKThematicBreak>(d, 0), "VisitThematicBreak"},
  };
  for (const auto& [node, operation] : cases) {
    // A fresh renderer for each case, so a name left from the case before cannot let a missed call
    // pass.
    RecordingRenderer renderer;
    const MKRenderResult result = node->Accept(renderer);
    EXPECT_EQ(renderer.called, operation);
    // Compares addresses: the operation must receive the node itself and not a copy.
    EXPECT_EQ(renderer.node, node.get()) << operation;
    EXPECT_EQ(result, QString::fromLatin1(operation));
  }
}

TEST(MKAccept, KindWithoutOperationRaises) {
  RecordingRenderer renderer;
  // Numbers cast to the kind type for which Accept finds no operation, a negative one among them.
  for (qint64 kind : {16, 27, -1}) {
    MKBlock node(MKBlockTypes(kind), nullptr, 0);
    EXPECT_EQ(RaisedMessage([&] { node.Accept(renderer); }), "Unknown block type.") << kind;
  }
  // One renderer served all three kinds, so an empty name shows that none of them reached an
  // operation.
  EXPECT_TRUE(renderer.called.isEmpty());
}

TEST(MKAccept, NodeOfTheWrongClassRaises) {
  RecordingRenderer renderer;
  // The kind says Paragraph but the object is a plain MKBlock, so handing it over as a paragraph
  // would be an invalid cast; Accept must raise instead.
  MKBlock plainParagraph(MKBlockTypes::Paragraph, nullptr, 0);
  EXPECT_THROW(plainParagraph.Accept(renderer), MKException);
  MKListBlock relabelled(nullptr, 0);
  // Type can be changed after construction, so the kind and the class can part; here a list claims
  // to be an item.
  relabelled.Type = MKBlockTypes::ListItem;
  EXPECT_THROW(relabelled.Accept(renderer), MKException);
  EXPECT_TRUE(renderer.called.isEmpty());
  // Any class goes to VisitBlock once its kind says Block.
  relabelled.Type = MKBlockTypes::Block;
  relabelled.Accept(renderer);
  EXPECT_EQ(renderer.called, "VisitBlock");
}

}  // namespace
