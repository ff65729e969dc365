#include "editor/model/ObjectPool.h"

#include "base/LargeBuffers.h"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace DerizeVizo::ObjectPool {
namespace {

constexpr std::size_t kGranule = 8;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kArenaSize = 2 * 1024 * 1024;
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
  // Whole arenas made by Reserve, taken in turn once `arena` is used up.
  std::vector<char*> reserved;
  bool started = false;  // the first, small arena was made
};

// Never destroyed. Its arenas are never given back, and some are made
// ahead of need: with the table gone at exit, an arena made ahead but not
// yet taken would have nothing left pointing at it, and the leak check at
// exit would call it lost. A record released by a destructor that runs late
// at exit still finds its class's free list.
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

char* NewArena() {
  void* p = std::aligned_alloc(kArenaSize, kArenaSize);
  if (!p) throw std::bad_alloc();
  madvise(p, kArenaSize, MADV_HUGEPAGE);
  return static_cast<char*>(p);
}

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
    if (!c.started && c.reserved.empty()) {
      // (From the heap: 16-byte aligned, which is all ClassSize needs.)
      c.arena = static_cast<char*>(std::malloc(kFirstArenaSize));
      if (!c.arena) throw std::bad_alloc();
      c.left = kFirstArenaSize;
    } else if (c.reserved.empty()) {
      c.arena = NewArena();
      c.left = kArenaSize;
    } else {
      c.arena = c.reserved.front();
      c.reserved.erase(c.reserved.begin());
      c.left = kArenaSize;
    }
    c.started = true;
  }
  void* block = c.arena;
  c.arena += rounded;
  c.left -= rounded;
  return block;
}

void Reserve(std::size_t size, std::size_t count) {
  const std::size_t rounded = ClassSize(size);
  if (rounded > kLargest || count == 0) return;
  SizeClass& c = gClasses.all[rounded / kGranule];
  std::size_t room;
  {
    SpinLock lock(c.lock);
    room = c.freeCount + c.left / rounded + c.reserved.size() * (kArenaSize / rounded);
  }
  if (room >= count) return;
  const std::size_t perArena = kArenaSize / rounded;
  std::vector<char*> made((count - room + perArena - 1) / perArena);
  for (char*& arena : made) arena = NewArena();
  // Taken in the order made: the caller starts on the first while the
  // helpers clear the rest. A helper only asks the kernel for the pages and
  // never touches their contents, so it shares nothing with the caller.
  for (char* arena : made) std::thread([arena] { LargeBuffers::FaultIn(arena, kArenaSize); }).detach();
  SpinLock lock(c.lock);
  c.reserved.insert(c.reserved.end(), made.begin(), made.end());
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
