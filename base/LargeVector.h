#pragma once

#include "base/LargeBuffers.h"

#include <cstddef>
#include <new>
#include <vector>

// A std::vector for the tens of megabytes an engine works through once (a
// million lines, their keys, their order): storage of megabytes is advised
// into huge pages before its first touch, as LargeBuffers does for results.
template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) {}
  T* allocate(std::size_t n) {
    void* p = ::operator new(n * sizeof(T));
    LargeBuffers::AdviseHugePages(p, n * sizeof(T));
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { ::operator delete(p); }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const {
    return true;
  }
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;
