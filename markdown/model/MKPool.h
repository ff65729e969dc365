#pragma once

// Where the engine's small shared objects (tree nodes and link records) are
// made: MKMakeShared<T>(...) is std::make_shared<T>(...) with a cheaper
// allocator behind it.
//
// A conversion makes and drops hundreds of thousands of small objects, and
// the general-purpose allocator's bookkeeping for them (bins, merging freed
// neighbours) cost about as much as building them. Here each thread cuts
// objects one after another out of 64 KB chunks, and a chunk goes back to
// the system when the last object cut from it is released, on any thread.
// Space an object frees inside a chunk is not reused before the whole chunk
// is free: objects made together (a document's nodes, one paragraph's inline
// nodes) go together. Objects too large for a chunk come from the general
// allocator.

#include <cstddef>
#include <memory>
#include <utility>

namespace DuvavozeZiz {

namespace MKPool {

// `bytes` of storage aligned for any object up to 8 bytes' alignment.
void* Allocate(std::size_t bytes);
void Release(void* storage) noexcept;

}  // namespace MKPool

template <typename T>
class MKPoolAllocator {
 public:
  using value_type = T;

  MKPoolAllocator() = default;
  template <typename U>
  MKPoolAllocator(const MKPoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= 8, "pooled objects are aligned to 8 bytes at most");
    return static_cast<T*>(MKPool::Allocate(count * sizeof(T)));
  }
  void deallocate(T* storage, std::size_t) noexcept { MKPool::Release(storage); }

  template <typename U>
  bool operator==(const MKPoolAllocator<U>&) const noexcept {
    return true;
  }
};

template <typename T, typename... Arguments>
std::shared_ptr<T> MKMakeShared(Arguments&&... arguments) {
  return std::allocate_shared<T>(MKPoolAllocator<T>(), std::forward<Arguments>(arguments)...);
}

}  // namespace DuvavozeZiz
