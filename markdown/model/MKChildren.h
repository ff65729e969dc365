#pragma once

// The ordered children of a node.
//
// Array semantics (index from 0, insert and remove anywhere), with two
// guarantees the parsers rely on for speed:
// - indexOf(node) is O(1): every node remembers where it stands, so sibling
//   lookups never search from the first child;
// - edits are stored in a gap buffer, so a run of inserts and removals near
//   one place (the inline parser appending nodes, the emphasis and link
//   procedures moving nodes into a new node) costs time proportional to the
//   nodes touched, not to the number of siblings after them.
//
// A node stands among one parent's children at a time. Move a node by taking
// it out of its old parent first (take, erase) and then inserting it into the
// new one; a node pushed into a second container keeps working, but lookups
// in the first one then fall back to a linear search.
//
// Indexes outside the children raise MKException. References returned by
// operator[], front() and back() are valid until the next change.

#include <QtGlobal>

#include <iterator>
#include <memory>
#include <vector>

namespace DuvavozeZiz {

class MKBlock;

class MKChildren {
 public:
  class const_iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = std::shared_ptr<MKBlock>;
    using difference_type = qsizetype;
    using pointer = const std::shared_ptr<MKBlock>*;
    using reference = const std::shared_ptr<MKBlock>&;

    const_iterator() = default;
    const_iterator(const MKChildren* owner, qsizetype index) : mOwner(owner), mIndex(index) {}
    reference operator*() const { return (*mOwner)[mIndex]; }
    pointer operator->() const { return &(*mOwner)[mIndex]; }
    const_iterator& operator++() {
      ++mIndex;
      return *this;
    }
    const_iterator operator++(int) {
      auto copy = *this;
      ++mIndex;
      return copy;
    }
    const_iterator& operator--() {
      --mIndex;
      return *this;
    }
    const_iterator operator--(int) {
      auto copy = *this;
      --mIndex;
      return copy;
    }
    bool operator==(const const_iterator& other) const { return mIndex == other.mIndex; }
    qsizetype index() const { return mIndex; }

   private:
    const MKChildren* mOwner = nullptr;
    qsizetype mIndex = 0;
  };

  MKChildren() = default;
  MKChildren(const MKChildren&) = delete;
  MKChildren& operator=(const MKChildren&) = delete;
  ~MKChildren();

  qsizetype size() const { return mBuffer ? qsizetype(mBuffer->Capacity - mBuffer->GapLength) : 0; }
  bool empty() const { return size() == 0; }

  const std::shared_ptr<MKBlock>& operator[](qsizetype index) const {
    CheckIndex(index, size());
    return mBuffer->Slots()[Physical(size_t(index))];
  }
  const std::shared_ptr<MKBlock>& front() const { return (*this)[0]; }
  const std::shared_ptr<MKBlock>& back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  void push_back(std::shared_ptr<MKBlock> node);
  // Inserts before `index`; `index` may be size().
  void insert(qsizetype index, std::shared_ptr<MKBlock> node);
  void erase(qsizetype index);
  // Removes [first, last).
  void erase(qsizetype first, qsizetype last);
  // Removes the child at `index` and hands it back.
  std::shared_ptr<MKBlock> take(qsizetype index);
  void clear();

  // Index of the first occurrence of `node`, -1 when it is not a child.
  qsizetype indexOf(const MKBlock* node) const;
  // Index of the last occurrence of `node`, -1 when it is not a child.
  qsizetype lastIndexOf(const MKBlock* node) const;

  // Moves every child into `out` and leaves the container empty.
  void MoveAllTo(std::vector<std::shared_ptr<MKBlock>>& out);
  // Whether some child is held here only and has children of its own, so
  // that releasing it would release a subtree.
  bool HoldsLastOwnerOfSubtree() const;

 private:
  // One allocation made with the first child (so leaves, most nodes, cost one
  // pointer): a small header followed by the slots.
  struct Buffer {
    size_t Capacity = 0;
    size_t GapStart = 0;
    size_t GapLength = 0;
    // Set when a node was inserted while already standing here; lookups then
    // search instead of trusting the node's remembered place.
    bool MayHoldDuplicates = false;
    std::shared_ptr<MKBlock>* Slots() { return reinterpret_cast<std::shared_ptr<MKBlock>*>(this + 1); }
    const std::shared_ptr<MKBlock>* Slots() const {
      return reinterpret_cast<const std::shared_ptr<MKBlock>*>(this + 1);
    }
  };
  struct BufferDeleter {
    void operator()(Buffer* buffer) const;
  };
  static std::unique_ptr<Buffer, BufferDeleter> MakeBuffer(size_t capacity);

  size_t Physical(size_t logical) const { return logical < mBuffer->GapStart ? logical : logical + mBuffer->GapLength; }
  void CheckIndex(qsizetype index, qsizetype limit) const {
    if (index < 0 || index >= limit) [[unlikely]]
      ThrowOutOfBounds(index);
  }
  [[noreturn]] void ThrowOutOfBounds(qsizetype index) const;
  void MoveGapTo(size_t logical);
  void Grow();
  void Place(std::shared_ptr<MKBlock> node);
  qsizetype HintedIndex(const MKBlock* node) const;

  std::unique_ptr<Buffer, BufferDeleter> mBuffer;
};

}  // namespace DuvavozeZiz
