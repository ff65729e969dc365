#pragma once

// Allocation for the editor's many small shared objects (a line record per
// line, a run per token): fixed-size blocks carved from 2 MB arenas in huge
// pages (LargeBuffers), so that highlighting a large document does not
// pay one page fault per few tokens and one malloc per token. A size's first
// blocks come from a small arena of its own, so a size only a few objects
// have costs no huge page. Freed blocks are kept for reuse; the arenas are
// never returned to the system.
//
//   auto run = MakeRun<TextSegment>(args...);   // a std::shared_ptr

#include <cstddef>
#include <memory>
#include <new>

namespace DerizeVizo {

namespace ObjectPool {
// A block of at least `size` bytes (sizes up to 512 come from the arenas,
// in steps of 8), aligned for any type of that size.
void* Allocate(std::size_t size);
void Release(void* block, std::size_t size);
}  // namespace ObjectPool

template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(ObjectPool::Allocate(sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (n != 1) {
      ::operator delete(p);
      return;
    }
    ObjectPool::Release(p, sizeof(T));
  }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const {
    return true;
  }
  template <class U>
  bool operator!=(const PoolAllocator<U>&) const {
    return false;
  }
};

template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace DerizeVizo
