/*
 * Checks the block tree of the markdown model: how nodes link upward and sideways, how the
 * children container behaves as an array, and how large trees are freed. Parents own their
 * children through shared pointers, while the links to parent and document are weak, so most tests
 * turn on which handle keeps a node alive. Creating a node sets only its upward links; a place
 * among siblings comes from the parent's Children, and the two can disagree. Each test builds its
 * own tree, so none depends on another having run.
 */
#include "markdown/model/MKException.h"
#include "tests/markdown/MKTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;
using namespace DuvavozeZiz::Testing;

TEST(MKBlock, ConstructorSetsOnlyUpwardLinks) {
  auto document = std::make_shared<MKDocument>();
  auto quote = AddChild<MKBlockQuote>(document.get(), 0);
  const MKBlock node(MKBlockTypes::Paragraph, quote.get(), 7);
  EXPECT_EQ(node.Type, MKBlockTypes::Paragraph);
  EXPECT_EQ(node.Parent(), quote.get());
  EXPECT_EQ(node.Document(), document.get());
  EXPECT_EQ(node.Start, 7);
  EXPECT_TRUE(node.IsOpen);
  EXPECT_EQ(node.LineNumber, 1);
  EXPECT_EQ(node.EndPosition, -1);
  EXPECT_TRUE(node.Characters.empty());
  EXPECT_TRUE(node.Children.empty());
  EXPECT_TRUE(quote->Children.empty());  // the creator appends, not the constructor
}

TEST(MKBlock, OnlyTextBlocksStartClosed) {
  // Kinds are cast from plain numbers so that values without a display name are covered too. The
  // streamed number tells which kind failed.
  for (qint64 kind = 0; kind <= 26; ++kind) {
    const MKBlock node(MKBlockTypes(kind), nullptr, 0);
    EXPECT_EQ(node.IsOpen, kind != qint64(MKBlockTypes::TextBlock)) << kind;
  }
}

TEST(MKBlock, DocumentLinks) {
  auto document = std::make_shared<MKDocument>();
  EXPECT_EQ(document->Document(), document.get());
  EXPECT_EQ(document->Parent(), nullptr);
  // With no parent at all, a node counts as both first and last child. A node that has a parent
  // but is not in its Children counts as neither, as the stray node in SiblingsAndChildTests
  // shows.
  EXPECT_TRUE(document->IsFirstChild());
  EXPECT_TRUE(document->IsLastChild());
  EXPECT_TRUE(document->References.empty());
  EXPECT_EQ(document->TestNumber, 0);
  EXPECT_EQ(document->Start, 0);

  const MKBlock orphan(MKBlockTypes::Paragraph, nullptr, 0);
  EXPECT_EQ(orphan.Document(), nullptr);
  // This one is shared-owned because it serves as a parent below, while the orphan above can live
  // on the stack. Having a parent is not enough to get a document: the chain must lead to one.
  auto detached = std::make_shared<MKBlock>(MKBlockTypes::BlockQuote, nullptr, 0);
  const MKBlock underDetached(MKBlockTypes::Paragraph, detached.get(), 0);
  EXPECT_EQ(underDetached.Document(), nullptr);
}

TEST(MKBlock, WeakLinksReadNullOnceTheTargetIsGone) {
  auto document = std::make_shared<MKDocument>();
  auto quote = AddChild<MKBlockQuote>(document.get(), 0);
  auto paragraph = AddChild<MKParagraphBlock>(quote.get(), 0);
  // The local handle has to go as well, or it would keep the quote alive after the document is
  // destroyed and Parent() would still find it.
  quote.reset();
  document.reset();
  EXPECT_EQ(paragraph->Parent(), nullptr);
  EXPECT_EQ(paragraph->Document(), nullptr);
}

TEST(MKBlock, ParentMustBeSharedOwned) {
  // A stack object has no shared owner, so no weak link to it can be formed, and the constructor
  // raises instead of storing a raw pointer.
  MKBlock stackParent(MKBlockTypes::BlockQuote, nullptr, 0);
  EXPECT_THROW(MKBlock(MKBlockTypes::Paragraph, &stackParent, 0), MKException);
}

TEST(MKBlock, SiblingsAndChildTests) {
  auto parent = std::make_shared<MKBlock>(MKBlockTypes::BlockQuote, nullptr, 0);
  auto only = AddBlock(parent.get(), MKBlockTypes::Paragraph, 0);
  EXPECT_TRUE(only->IsFirstChild());
  EXPECT_TRUE(only->IsLastChild());
  EXPECT_EQ(only->NextSibling(), nullptr);
  EXPECT_EQ(only->PreviousSibling(), nullptr);

  auto second = AddBlock(parent.get(), MKBlockTypes::Paragraph, 0);
  auto third = AddBlock(parent.get(), MKBlockTypes::Paragraph, 0);
  EXPECT_EQ(second->NextSibling(), third.get());
  EXPECT_EQ(second->PreviousSibling(), only.get());
  EXPECT_FALSE(second->IsFirstChild());
  EXPECT_FALSE(second->IsLastChild());
  EXPECT_EQ(parent->FirstChild(), only.get());
  EXPECT_EQ(parent->LastChild(), third.get());

  // A parent link without a place among the parent's children.
  auto stray = std::make_shared<MKBlock>(MKBlockTypes::Paragraph, parent.get(), 0);
  // Not being found must not be used as an ordinary index: -1 + 1 is 0, which would wrongly return
  // the first child as the next sibling.
  EXPECT_EQ(stray->NextSibling(), nullptr);
  EXPECT_EQ(stray->PreviousSibling(), nullptr);
  EXPECT_FALSE(stray->IsFirstChild());
  EXPECT_FALSE(stray->IsLastChild());
}

TEST(MKBlock, SetParentChangesOnlyTheLink) {
  auto document = std::make_shared<MKDocument>();
  auto node = AddChild<MKParagraphBlock>(document.get(), 0);
  node->SetParent(nullptr);
  EXPECT_EQ(node->Parent(), nullptr);
  // Clearing the parent link leaves the document link and the old parent's Children as they were,
  // so moving a node takes a separate step on the container.
  EXPECT_EQ(node->Document(), document.get());
  EXPECT_EQ(document->Children.size(), 1);
}

TEST(MKBlock, RemoveChild) {
  auto parent = std::make_shared<MKBlock>(MKBlockTypes::BlockQuote, nullptr, 0);
  auto a = AddBlock(parent.get(), MKBlockTypes::Paragraph, 0);
  auto b = AddBlock(parent.get(), MKBlockTypes::Paragraph, 0);
  parent->Children.push_back(a);  // a twice: the later one goes
  parent->RemoveChild(a.get());
  ASSERT_EQ(parent->Children.size(), 2);
  // The list was a, b, a. Dropping the last entry leaves a, b, whereas dropping the first match
  // would leave b, a, so the order of these two checks matters.
  EXPECT_EQ(parent->Children[0], a);
  EXPECT_EQ(parent->Children[1], b);

  const MKBlock outsider(MKBlockTypes::Paragraph, nullptr, 0);
  // Removing a node that is not a child does nothing and does not raise.
  parent->RemoveChild(&outsider);
  EXPECT_EQ(parent->Children.size(), 2);

  parent->RemoveChild(b.get());
  EXPECT_EQ(b->Parent(), parent.get());  // the removed node keeps its link
  EXPECT_EQ(b->NextSibling(), nullptr);
}

TEST(MKBlock, KindNames) {
  struct Case {
    qint64 kind;
    const char* name;
  } cases[] = {{0, "ATX Heading"},
               {1, "Unknown block type"},
               {2, "Blockquote"},
               {7, "HTML"},
               {8, "Indented Code"},
               {14, "List Item"},
               {16, "Reference Definition"},
               {18, "Unknown block type"},
               {25, "Unknown block type"},
               {26, "Thematic Break"},
               {27, "Unknown block type"},
               {-1, "Unknown block type"}};
  for (const Case& c : cases) EXPECT_EQ(ToString(MKBlockTypes(c.kind)), QString::fromUtf8(c.name)) << c.kind;
}

// The children container keeps array semantics through inserts and removals
// anywhere, and every node knows its index without a search.
TEST(MKChildren, ArraySemanticsAndIndexes) {
  auto parent = std::make_shared<MKBlock>(MKBlockTypes::BlockQuote, nullptr, 0);
  std::vector<std::shared_ptr<MKBlock>> nodes;
  for (int i = 0; i < 10; ++i) nodes.push_back(std::make_shared<MKBlock>(MKBlockTypes::Block, parent.get(), i));
  std::vector<std::shared_ptr<MKBlock>> expected;
  // Compares access by position, lookup by pointer and iteration with a plain vector given the
  // same edits. A failed ASSERT leaves only this lambda, so the steps after it still run.
  auto check = [&] {
    ASSERT_EQ(parent->Children.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(parent->Children[qsizetype(i)], expected[i]) << i;
      ASSERT_EQ(parent->Children.indexOf(expected[i].get()), qsizetype(i)) << i;
    }
    size_t k = 0;
    for (const auto& child : parent->Children) ASSERT_EQ(child, expected[k++]);
  };
  for (int i = 0; i < 6; ++i) {
    parent->Children.push_back(nodes[size_t(i)]);
    expected.push_back(nodes[size_t(i)]);
  }
  check();
  parent->Children.insert(2, nodes[6]);
  expected.insert(expected.begin() + 2, nodes[6]);
  check();
  parent->Children.insert(0, nodes[7]);
  expected.insert(expected.begin(), nodes[7]);
  check();
  // The range is half-open. Written as node numbers, the list 7 0 1 6 2 3 4 5 loses positions 3 to
  // 5 and becomes 7 0 1 4 5.
  parent->Children.erase(3, 6);
  expected.erase(expected.begin() + 3, expected.begin() + 6);
  check();
  // The vector is trimmed only afterwards, since expected[1] must still be the node that take
  // returns.
  EXPECT_EQ(parent->Children.take(1), expected[1]);
  expected.erase(expected.begin() + 1);
  check();
  parent->Children.insert(parent->Children.size(), nodes[8]);
  expected.push_back(nodes[8]);
  check();
  parent->Children.erase(0);
  expected.erase(expected.begin());
  check();
  // The node was at the front until the last erase. The nodes vector still holds it, so the
  // pointer is valid and only its index is gone.
  EXPECT_EQ(parent->Children.indexOf(nodes[7].get()), -1);
  parent->Children.clear();
  expected.clear();
  check();
}

TEST(MKChildren, OutOfRangeRaises) {
  auto parent = std::make_shared<MKBlock>(MKBlockTypes::BlockQuote, nullptr, 0);
  auto child = AddBlock(parent.get(), MKBlockTypes::Paragraph, 0);
  EXPECT_THROW(parent->Children[1], MKException);
  EXPECT_THROW(parent->Children[-1], MKException);
  EXPECT_THROW(parent->Children.erase(1), MKException);
  // With one child, position 1 would be a valid insert at the end, so 2 is the first position out
  // of range.
  EXPECT_THROW(parent->Children.insert(2, child), MKException);
  EXPECT_THROW(parent->Children.push_back(nullptr), MKException);
  parent->Children.clear();
  EXPECT_THROW(parent->Children.front(), MKException);
}

TEST(MKChildren, ManySiblingsStayFastToFind) {
  // Sibling lookups from the middle of 100,000 children, with inserts and
  // removals among them, must not search from the first child each time.
  auto parent = std::make_shared<MKBlock>(MKBlockTypes::BlockQuote, nullptr, 0);
  const int count = 100000;
  for (int i = 0; i < count; ++i) AddBlock(parent.get(), MKBlockTypes::Block, i);
  // Needs 64 bits: the starts 50001 to 99999 add up to 3,749,925,000, more than a signed 32-bit
  // integer holds.
  qint64 sum = 0;
  for (qsizetype i = count / 2; i < count - 1; ++i) {
    MKBlock* next = parent->Children[i]->NextSibling();
    sum += next ? next->Start : 0;
    if (i % 2 == 0) {
      // A node inserted and removed right here, as the inline parser's
      // procedures do.
      parent->Children.insert(i + 1, std::make_shared<MKBlock>(MKBlockTypes::Block, parent.get(), -1));
      parent->Children.erase(i + 1);
    }
  }
  EXPECT_GT(sum, 0);
}

TEST(MKBlock, DestroyingADeepTreeDoesNotRecurse) {
  auto document = std::make_shared<MKDocument>();
  MKBlock* parent = document.get();
  // The returned handle is dropped at once, and the raw pointer stays valid because the parent's
  // Children owns the new node.
  for (int i = 0; i < 100000; ++i) parent = AddChild<MKBlockQuote>(parent, 0).get();
  document.reset();  // would overflow the stack if every level nested a call
  SUCCEED();
}

TEST(MKBlock, ClearingChildrenReleasesDeepSubtreesWithoutRecursion) {
  auto document = std::make_shared<MKDocument>();
  auto leaf = AddBlock(document.get(), MKBlockTypes::ThematicBreak);
  MKBlock* parent = AddChild<MKBlockQuote>(document.get(), 0).get();
  for (int i = 0; i < 100000; ++i) parent = AddChild<MKBlockQuote>(parent, 0).get();
  // Taken before the clear, since the raw pointer dangles afterwards. A weak handle can report
  // that the deepest node is gone without keeping it alive.
  std::weak_ptr<MKBlock> deep = parent->shared_from_this();
  document->Children.clear();
  EXPECT_TRUE(document->Children.empty());
  EXPECT_TRUE(deep.expired());
  // Only the test's own handle is left, so the container has let go of a child that outlives it.
  EXPECT_EQ(leaf.use_count(), 1);
  EXPECT_EQ(leaf->NextSibling(), nullptr);
}

TEST(MKBlock, DestroyingKeepsNodesHeldElsewhere) {
  auto document = std::make_shared<MKDocument>();
  auto quote = AddChild<MKBlockQuote>(document.get(), 0);
  auto paragraph = AddChild<MKParagraphBlock>(quote.get(), 0);
  auto kept = quote;
  document.reset();
  // Teardown must not empty the children of a node that someone else still owns. The subtree stays
  // whole below it, and only the link to the document reads null.
  EXPECT_EQ(kept->Children.size(), 1);
  EXPECT_EQ(paragraph->Parent(), kept.get());
  EXPECT_EQ(paragraph->Document(), nullptr);
}

}  // namespace
