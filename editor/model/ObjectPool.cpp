#include "editor/model/ObjectPool.h"

#include "base/LargeBuffers.h"

#include <array>
#include <atomic>
#include <thread>

namespace DerizeVizo::ObjectPool {
namespace {

constexpr std::size_t kGranule = 8;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kArenaSize = LargeBuffers::kHugePage;
// A class's first arena: most classes only ever hold a few hundred blocks
// (the lines and runs of small texts), and a whole huge page for each of
// them would be resident from the first block on.
constexpr std::size_t kFirstArenaSize = 64 * 1024;

// The size of the blocks a block of `size` bytes comes from: a multiple of
// 8, so a 40-byte line record costs 40 bytes, not 48. A class's blocks lie
// at multiples of its size from the arena's start (2 MB aligned, or 16 for
// a class's first, small arena from the heap): 16-byte
// aligned when the size is a multiple of 16, else 8-byte aligned, which is
// all a type of such a size can need (a type's alignment divides its size).
constexpr std::size_t ClassSize(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

struct FreeBlock {
  FreeBlock* next;
};

// One size class: a free list, refilled from the current arena.
struct SizeClass {
  std::atomic_flag lock = ATOMIC_FLAG_INIT;
  FreeBlock* free = nullptr;
  std::size_t freeCount = 0;  // blocks on `free`
  char* arena = nullptr;
  std::size_t left = 0;
  bool started = false;  // the first, small arena was made
  // The first arena's start. Once the class has moved on to mapped arenas,
  // nothing else need point at it: the blocks in use and on the free list
  // point inside it, and the free list runs on through the mapped arenas,
  // which a leak checker does not scan. Held here, the heap block stays
  // reachable for the life of the process, as the pool keeps its arenas.
  char* firstArena = nullptr;
};

// Never destroyed: its arenas are never given back, and a record released
// by a destructor that runs late at exit still finds its class's free list.
union Classes {
  std::array<SizeClass, kLargest / kGranule + 1> all;
  constexpr Classes() : all() {}
  ~Classes() {}
};
constinit Classes gClasses;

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

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t rounded = ClassSize(size);
  if (rounded > kLargest) return ::operator new(size);
  SizeClass& c = gClasses.all[rounded / kGranule];
  SpinLock lock(c.lock);
  if (FreeBlock* b = c.free) {
    c.free = b->next;
    --c.freeCount;
    return b;
  }
  if (c.left < rounded) {
    // (The first from the heap: 16-byte aligned, which is all ClassSize
    // needs; the others on huge pages.)
    const std::size_t size = c.started ? kArenaSize : kFirstArenaSize;
    c.arena = static_cast<char*>(LargeBuffers::AllocateRoom(size));
    c.left = size;
    if (!c.started) c.firstArena = c.arena;
    c.started = true;
  }
  void* block = c.arena;
  c.arena += rounded;
  c.left -= rounded;
  return block;
}

void Release(void* block, std::size_t size) {
  if (!block) return;
  const std::size_t rounded = ClassSize(size);
  if (rounded > kLargest) {
    ::operator delete(block);
    return;
  }
  SizeClass& c = gClasses.all[rounded / kGranule];
  SpinLock lock(c.lock);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = c.free;
  c.free = b;
  ++c.freeCount;
}

}  // namespace DerizeVizo::ObjectPool
