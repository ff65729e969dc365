#include "markdown/model/MKChildren.h"

#include "markdown/model/MKBlock.h"
#include "markdown/model/MKException.h"

namespace DuvavozeZiz {

MKChildren::~MKChildren() = default;

void MKChildren::CheckIndex(qsizetype index, qsizetype limit) const {
  if (index < 0 || index >= limit) {
    throw MKException(
        QStringLiteral("Child index %1 is out of bounds for a node with %2 children.").arg(index).arg(size()));
  }
}

const std::shared_ptr<MKBlock>& MKChildren::operator[](qsizetype index) const {
  CheckIndex(index, size());
  return mStorage[Physical(size_t(index))];
}

void MKChildren::MoveGapTo(size_t logical) {
  if (logical < mGapStart) {
    for (size_t i = mGapStart; i-- > logical;) {
      const size_t target = i + mGapLength;
      mStorage[target] = std::move(mStorage[i]);
      mStorage[target]->mSlot = qint64(target);
    }
  } else {
    for (size_t i = mGapStart; i < logical; ++i) {
      mStorage[i] = std::move(mStorage[i + mGapLength]);
      mStorage[i]->mSlot = qint64(i);
    }
  }
  mGapStart = logical;
}

void MKChildren::Grow() {
  const size_t oldSize = mStorage.size();
  const size_t added = oldSize < 4 ? 4 : oldSize;
  const size_t tail = oldSize - mGapStart - mGapLength;
  mStorage.resize(oldSize + added);
  // Shift the elements after the gap to the new end.
  for (size_t k = 0; k < tail; ++k) {
    const size_t from = oldSize - 1 - k;
    const size_t to = from + added;
    mStorage[to] = std::move(mStorage[from]);
    mStorage[to]->mSlot = qint64(to);
  }
  mGapLength += added;
}

void MKChildren::Place(std::shared_ptr<MKBlock> node) {
  if (!node) throw MKException(QStringLiteral("A missing node cannot become a child."));
  if (mGapLength == 0) Grow();
  const qint64 slot = node->mSlot;
  if (slot >= 0 && size_t(slot) < mStorage.size() && mStorage[size_t(slot)].get() == node.get()) {
    mMayHoldDuplicates = true;
  }
  node->mSlot = qint64(mGapStart);
  mStorage[mGapStart] = std::move(node);
  ++mGapStart;
  --mGapLength;
}

void MKChildren::push_back(std::shared_ptr<MKBlock> node) {
  MoveGapTo(size_t(size()));
  Place(std::move(node));
}

void MKChildren::insert(qsizetype index, std::shared_ptr<MKBlock> node) {
  CheckIndex(index, size() + 1);
  MoveGapTo(size_t(index));
  Place(std::move(node));
}

void MKChildren::erase(qsizetype index) { erase(index, index + 1); }

void MKChildren::erase(qsizetype first, qsizetype last) {
  if (first == last) return;
  CheckIndex(first, size());
  CheckIndex(last - 1, size());
  if (last < first) {
    throw MKException(QStringLiteral("Cannot remove children from index %1 to index %2.").arg(first).arg(last));
  }
  MoveGapTo(size_t(first));
  // Released only once the container is consistent again: releasing may
  // destroy a subtree.
  std::vector<std::shared_ptr<MKBlock>> released;
  released.reserve(size_t(last - first));
  for (qsizetype k = first; k < last; ++k) {
    std::shared_ptr<MKBlock>& cell = mStorage[mGapStart + mGapLength];
    if (cell->mSlot == qint64(mGapStart + mGapLength)) cell->mSlot = -1;
    released.push_back(std::move(cell));
    ++mGapLength;
  }
}

std::shared_ptr<MKBlock> MKChildren::take(qsizetype index) {
  CheckIndex(index, size());
  MoveGapTo(size_t(index));
  std::shared_ptr<MKBlock> node = std::move(mStorage[mGapStart + mGapLength]);
  if (node->mSlot == qint64(mGapStart + mGapLength)) node->mSlot = -1;
  ++mGapLength;
  return node;
}

void MKChildren::clear() {
  std::vector<std::shared_ptr<MKBlock>> released;
  MoveAllTo(released);
}

void MKChildren::MoveAllTo(std::vector<std::shared_ptr<MKBlock>>& out) {
  out.reserve(out.size() + size_t(size()));
  for (size_t i = 0; i < mStorage.size(); ++i) {
    if (!mStorage[i]) continue;
    if (mStorage[i]->mSlot == qint64(i)) mStorage[i]->mSlot = -1;
    out.push_back(std::move(mStorage[i]));
  }
  mStorage.clear();
  mGapStart = 0;
  mGapLength = 0;
  mMayHoldDuplicates = false;
}

qsizetype MKChildren::HintedIndex(const MKBlock* node) const {
  if (mMayHoldDuplicates) return -1;
  const qint64 slot = node->mSlot;
  if (slot < 0 || size_t(slot) >= mStorage.size() || mStorage[size_t(slot)].get() != node) return -1;
  return size_t(slot) < mGapStart ? qsizetype(slot) : qsizetype(size_t(slot) - mGapLength);
}

qsizetype MKChildren::indexOf(const MKBlock* node) const {
  if (!node) return -1;
  const qsizetype hinted = HintedIndex(node);
  if (hinted >= 0) return hinted;
  const qsizetype n = size();
  for (qsizetype i = 0; i < n; ++i) {
    if (mStorage[Physical(size_t(i))].get() == node) return i;
  }
  return -1;
}

qsizetype MKChildren::lastIndexOf(const MKBlock* node) const {
  if (!node) return -1;
  const qsizetype hinted = HintedIndex(node);
  if (hinted >= 0) return hinted;
  for (qsizetype i = size(); i-- > 0;) {
    if (mStorage[Physical(size_t(i))].get() == node) return i;
  }
  return -1;
}

}  // namespace DuvavozeZiz
