/*
 * Stores a node's children as shared pointers in a gap buffer: one pooled block whose unused cells
 * sit together wherever the last edit happened. Edits first bring the gap to the wanted index with
 * MoveGapTo; additions then fill its first cell through Place, while removals widen it over the
 * cells that follow. Each move also rewrites the node's mSlot, its physical cell number, which
 * lets the lookups answer without a search. Cells inside the gap hold null pointers, and code that
 * walks the whole capacity relies on that.
 */
#include "markdown/model/MKChildren.h"

#include "markdown/model/MKBlock.h"
#include "markdown/model/MKException.h"
#include "markdown/model/MKPool.h"

#include <new>

namespace DuvavozeZiz {

namespace {

// Room for the children of most containers (a quote or item with a few
// blocks, a paragraph with a few inline nodes) without growing.
constexpr size_t kFirstCapacity = 4;

}  // namespace

// Destroys every cell, gap included, because MakeBuffer constructed them all; the memory goes back
// to the pool, so plain delete must not be used on a Buffer.
void MKChildren::BufferDeleter::operator()(Buffer* buffer) const {
  std::shared_ptr<MKBlock>* cells = buffer->Slots();
  for (size_t i = 0; i < buffer->Capacity; ++i) cells[i].~shared_ptr();
  buffer->~Buffer();
  MKPool::Release(buffer);
}

std::unique_ptr<MKChildren::Buffer, MKChildren::BufferDeleter> MKChildren::MakeBuffer(size_t capacity) {
  // From the nodes' pool: a buffer is made and dropped with its node.
  void* memory = MKPool::Allocate(sizeof(Buffer) + capacity * sizeof(std::shared_ptr<MKBlock>));
  auto* buffer = new (memory) Buffer();
  std::shared_ptr<MKBlock>* cells = buffer->Slots();
  // Empty pointers are constructed in all cells, so later code can move-assign into any of them
  // without tracking which are live.
  for (size_t i = 0; i < capacity; ++i) new (cells + i) std::shared_ptr<MKBlock>();
  buffer->Capacity = capacity;
  buffer->GapLength = capacity;
  return std::unique_ptr<Buffer, BufferDeleter>(buffer);
}

MKChildren::~MKChildren() = default;

void MKChildren::ThrowOutOfBounds(qsizetype index) const {
  throw MKException(
      QStringLiteral("Child index %1 is out of bounds for a node with %2 children.").arg(index).arg(size()));
}

// Only the nodes between the old and the new gap position move, so repeated edits at one place
// cost little.
void MKChildren::MoveGapTo(size_t logical) {
  Buffer& b = *mBuffer;
  std::shared_ptr<MKBlock>* cells = b.Slots();
  if (logical < b.GapStart) {
    // Runs downwards because source and target ranges may overlap: with GapStart 3, GapLength 1
    // and logical 0, the moves are 2 to 3, 1 to 2, 0 to 1; upwards, the first would overwrite cell
    // 1.
    for (size_t i = b.GapStart; i-- > logical;) {
      const size_t target = i + b.GapLength;
      cells[target] = std::move(cells[i]);
      cells[target]->mSlot = qint32(target);
    }
  } else {
    for (size_t i = b.GapStart; i < logical; ++i) {
      cells[i] = std::move(cells[i + b.GapLength]);
      cells[i]->mSlot = qint32(i);
    }
  }
  b.GapStart = logical;
}

// Doubles the capacity and keeps the gap where it was. A full buffer of 4 with GapStart 1 has a
// tail of 3, which lands in cells 5 to 7 of 8, leaving a gap of 4 from cell 1. Nodes before the
// gap keep their cell numbers, so only the tail's mSlot changes.
void MKChildren::Grow() {
  const Buffer& old = *mBuffer;
  auto grown = MakeBuffer(old.Capacity * 2);
  const size_t tail = old.Capacity - old.GapStart - old.GapLength;
  std::shared_ptr<MKBlock>* from = mBuffer->Slots();
  std::shared_ptr<MKBlock>* to = grown->Slots();
  for (size_t i = 0; i < old.GapStart; ++i) to[i] = std::move(from[i]);
  for (size_t k = 0; k < tail; ++k) {
    const size_t target = grown->Capacity - tail + k;
    to[target] = std::move(from[old.Capacity - tail + k]);
    to[target]->mSlot = qint32(target);
  }
  grown->GapStart = old.GapStart;
  grown->GapLength = grown->Capacity - old.GapStart - tail;
  grown->MayHoldDuplicates = old.MayHoldDuplicates;
  mBuffer = std::move(grown);
}

// Expects the gap to stand at the insertion index already; growing preserves that position.
void MKChildren::Place(std::shared_ptr<MKBlock> node) {
  if (!node) throw MKException(QStringLiteral("A missing node cannot become a child."));
  if (mBuffer->GapLength == 0) Grow();
  Buffer& b = *mBuffer;
  std::shared_ptr<MKBlock>* cells = b.Slots();
  const qint64 slot = node->mSlot;
  // Must read the old mSlot before it is overwritten below: if that cell still holds this node,
  // the node is now here twice. The flag stays set for the buffer's life and survives Grow.
  if (slot >= 0 && size_t(slot) < b.Capacity && cells[slot].get() == node.get()) b.MayHoldDuplicates = true;
  node->mSlot = qint32(b.GapStart);
  cells[b.GapStart] = std::move(node);
  ++b.GapStart;
  --b.GapLength;
}

void MKChildren::push_back(std::shared_ptr<MKBlock> node) {
  if (!mBuffer) mBuffer = MakeBuffer(kFirstCapacity);
  MoveGapTo(size_t(size()));
  Place(std::move(node));
}

void MKChildren::insert(qsizetype index, std::shared_ptr<MKBlock> node) {
  CheckIndex(index, size() + 1);
  if (!mBuffer) mBuffer = MakeBuffer(kFirstCapacity);
  MoveGapTo(size_t(index));
  Place(std::move(node));
}

void MKChildren::erase(qsizetype index) { erase(index, index + 1); }

void MKChildren::erase(qsizetype first, qsizetype last) {
  // An empty range returns before the bounds checks, whatever the index.
  if (first == last) return;
  CheckIndex(first, size());
  CheckIndex(last - 1, size());
  if (last < first) {
    throw MKException(QStringLiteral("Cannot remove children from index %1 to index %2.").arg(first).arg(last));
  }
  // The doomed children now follow the gap directly, so each pass takes the cell just after it and
  // GapStart stays put.
  MoveGapTo(size_t(first));
  for (qsizetype k = first; k < last; ++k) {
    Buffer& b = *mBuffer;
    const size_t at = b.GapStart + b.GapLength;
    std::shared_ptr<MKBlock> released = std::move(b.Slots()[at]);
    // A node that also stands elsewhere may remember that other cell, which must not be wiped.
    if (released->mSlot == qint32(at)) released->mSlot = -1;
    ++b.GapLength;
    // Released with the container consistent again: it may destroy a subtree,
    // which never reaches back into its former parent.
  }
}

std::shared_ptr<MKBlock> MKChildren::take(qsizetype index) {
  CheckIndex(index, size());
  MoveGapTo(size_t(index));
  Buffer& b = *mBuffer;
  const size_t at = b.GapStart + b.GapLength;
  std::shared_ptr<MKBlock> node = std::move(b.Slots()[at]);
  if (node->mSlot == qint32(at)) node->mSlot = -1;
  ++b.GapLength;
  return node;
}

void MKChildren::clear() {
  if (!mBuffer) return;
  // The container is empty before any child goes; a child that was held here
  // only releases its own subtree without recursing (see ~MKBlock).
  auto buffer = std::move(mBuffer);
  std::shared_ptr<MKBlock>* cells = buffer->Slots();
  for (size_t i = 0; i < buffer->Capacity; ++i) {
    // Nodes with other owners outlive the buffer, so they must not keep a place in it.
    if (cells[i] && cells[i]->mSlot == qint32(i)) cells[i]->mSlot = -1;
  }
}

bool MKChildren::HoldsLastOwnerOfSubtree() const {
  if (!mBuffer) return false;
  const std::shared_ptr<MKBlock>* cells = mBuffer->Slots();
  for (size_t i = 0; i < mBuffer->Capacity; ++i) {
    if (cells[i] && cells[i].use_count() == 1 && !cells[i]->Children.empty()) return true;
  }
  return false;
}

// Appends to whatever `out` already holds. Physical order equals child order once the empty gap
// cells are skipped.
void MKChildren::MoveAllTo(std::vector<std::shared_ptr<MKBlock>>& out) {
  if (!mBuffer) return;
  auto buffer = std::move(mBuffer);
  std::shared_ptr<MKBlock>* cells = buffer->Slots();
  for (size_t i = 0; i < buffer->Capacity; ++i) {
    if (!cells[i]) continue;
    if (cells[i]->mSlot == qint32(i)) cells[i]->mSlot = -1;
    out.push_back(std::move(cells[i]));
  }
}

// Turns the remembered cell into an index, or gives -1 for "unknown", which does not mean the node
// is absent. With GapStart 2 and GapLength 3, cell 6 is index 3. The caller rules out a null node,
// which would match a gap cell.
qsizetype MKChildren::HintedIndex(const MKBlock* node) const {
  const Buffer& b = *mBuffer;
  if (b.MayHoldDuplicates) return -1;
  const qint64 slot = node->mSlot;
  if (slot < 0 || size_t(slot) >= b.Capacity || b.Slots()[slot].get() != node) return -1;
  return size_t(slot) < b.GapStart ? qsizetype(slot) : qsizetype(size_t(slot) - b.GapLength);
}

qsizetype MKChildren::indexOf(const MKBlock* node) const {
  if (!node || !mBuffer) return -1;
  const qsizetype hinted = HintedIndex(node);
  if (hinted >= 0) return hinted;
  const qsizetype n = size();
  for (qsizetype i = 0; i < n; ++i) {
    if (mBuffer->Slots()[Physical(size_t(i))].get() == node) return i;
  }
  return -1;
}

qsizetype MKChildren::lastIndexOf(const MKBlock* node) const {
  if (!node || !mBuffer) return -1;
  // The hint serves here too: it is refused once duplicates are flagged, and a single occurrence
  // is both first and last.
  const qsizetype hinted = HintedIndex(node);
  if (hinted >= 0) return hinted;
  for (qsizetype i = size(); i-- > 0;) {
    if (mBuffer->Slots()[Physical(size_t(i))].get() == node) return i;
  }
  return -1;
}

}  // namespace DuvavozeZiz
