#include "editor/model/ObjectPool.h"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace DerizeVizo::ObjectPool {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kArenaSize = 2 * 1024 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// One size class: a free list, refilled from the current arena.
struct SizeClass {
  std::atomic_flag lock = ATOMIC_FLAG_INIT;
  FreeBlock* free = nullptr;
  char* arena = nullptr;
  std::size_t left = 0;
};

std::array<SizeClass, kLargest / kGranule + 1> gClasses;

class SpinLock {
 public:
  explicit SpinLock(std::atomic_flag& flag) : mFlag(flag) {
    // The lock is held for a few instructions; a holder that keeps it
    // longer has been preempted, and spinning on would only burn the rest
    // of this thread's time slice while it waits to run again.
    for (int tries = 0; mFlag.test_and_set(std::memory_order_acquire); ++tries) {
      if (tries >= 64) std::this_thread::yield();
    }
  }
  ~SpinLock() { mFlag.clear(std::memory_order_release); }

 private:
  std::atomic_flag& mFlag;
};

char* NewArena() {
  void* p = std::aligned_alloc(kArenaSize, kArenaSize);
  if (!p) throw std::bad_alloc();
  madvise(p, kArenaSize, MADV_HUGEPAGE);
  return static_cast<char*>(p);
}

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
  if (rounded > kLargest) return ::operator new(size);
  SizeClass& c = gClasses[rounded / kGranule];
  SpinLock lock(c.lock);
  if (FreeBlock* b = c.free) {
    c.free = b->next;
    return b;
  }
  if (c.left < rounded) {
    c.arena = NewArena();
    c.left = kArenaSize;
  }
  void* block = c.arena;
  c.arena += rounded;
  c.left -= rounded;
  return block;
}

void Release(void* block, std::size_t size) {
  if (!block) return;
  const std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
  if (rounded > kLargest) {
    ::operator delete(block);
    return;
  }
  SizeClass& c = gClasses[rounded / kGranule];
  SpinLock lock(c.lock);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = c.free;
  c.free = b;
}

}  // namespace DerizeVizo::ObjectPool
