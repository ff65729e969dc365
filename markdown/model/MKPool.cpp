#include "markdown/model/MKPool.h"

#include "base/LargeBuffers.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

namespace DuvavozeZiz::MKPool {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// Once the pool holds this much, chunks are cut as slabs of one huge page
// each: a large document's tree then faults in 2 MB at a time instead of
// 4 KB at a time, which on a virtual machine costs more than filling the
// memory. Documents of up to a hundred kilobytes or so never reach it and
// keep small chunks.
constexpr std::size_t kSlabBytes = LargeBuffers::kHugePage;
constexpr std::int64_t kSlabsFrom = 1024 * 1024;
// Every object is preceded by the address of its chunk.
constexpr std::size_t kHeader = 8;
// Larger objects come from the general allocator, with a null chunk address.
constexpr std::size_t kLargest = 1024;

struct alignas(8) Chunk {
  // Objects not yet released, plus kHeld while a thread still cuts from the
  // chunk. The cutting thread counts its objects on its own and adds them
  // when it moves on, so making an object costs no atomic operation; the
  // hold keeps the count above zero until then.
  std::atomic<std::int64_t> Live{0};
  bool IsSlab = false;
};

constexpr std::int64_t kHeld = std::int64_t(1) << 48;

// Bytes in chunks not yet given back, on every thread.
std::atomic<std::int64_t> gPoolBytes{0};
// One free slab kept for the next one needed: inline nodes are made and
// released a container at a time, and a slab taken again is already resident.
std::atomic<Chunk*> gSpareSlab{nullptr};

void Free(Chunk* chunk) noexcept {
  const bool slab = chunk->IsSlab;
  gPoolBytes.fetch_sub(std::int64_t(slab ? kSlabBytes : kChunkBytes), std::memory_order_relaxed);
  chunk->~Chunk();
  if (!slab) {
    ::operator delete(chunk);
    return;
  }
  Chunk* expected = nullptr;
  if (!gSpareSlab.compare_exchange_strong(expected, chunk, std::memory_order_acq_rel))
    LargeBuffers::FreeRoom(chunk, kSlabBytes);
}

void Drop(Chunk* chunk, std::int64_t count) noexcept {
  if (chunk->Live.fetch_sub(count, std::memory_order_acq_rel) == count) Free(chunk);
}

// Plain data, so that reaching it costs no check that it was set up; the
// hold on the last chunk goes with the thread through CursorEnd.
struct Cursor {
  Chunk* Current;
  char* Next;
  char* End;
  std::int64_t Made;
};

static_assert(sizeof(Chunk) % 8 == 0);

thread_local Cursor tCursor{nullptr, nullptr, nullptr, 0};

void Leave(Cursor& cursor) noexcept {
  if (!cursor.Current) return;
  // The hold goes, the objects made here come in.
  Drop(cursor.Current, kHeld - cursor.Made);
  cursor = Cursor{nullptr, nullptr, nullptr, 0};
}

struct CursorEnd {
  ~CursorEnd() { Leave(tCursor); }
};

// Storage for the next chunk and its size.
std::pair<void*, std::size_t> NewChunkMemory() {
  if (gPoolBytes.load(std::memory_order_relaxed) >= kSlabsFrom) {
    void* slab = gSpareSlab.exchange(nullptr, std::memory_order_acq_rel);
    if (!slab) slab = LargeBuffers::AllocateRoom(kSlabBytes);
    return {slab, kSlabBytes};
  }
  return {::operator new(kChunkBytes), kChunkBytes};
}

void Start(Cursor& cursor) {
  thread_local CursorEnd end;
  (void)end;
  Leave(cursor);
  const auto [memory, bytes] = NewChunkMemory();
  gPoolBytes.fetch_add(std::int64_t(bytes), std::memory_order_relaxed);
  cursor.Current = new (memory) Chunk();
  cursor.Current->IsSlab = bytes == kSlabBytes;
  cursor.Current->Live.store(kHeld, std::memory_order_relaxed);
  cursor.Next = static_cast<char*>(memory) + sizeof(Chunk);
  cursor.End = static_cast<char*>(memory) + bytes;
  cursor.Made = 0;
}

}  // namespace

void* Allocate(std::size_t bytes) {
  const std::size_t needed = (bytes + kHeader + 7) & ~std::size_t(7);
  if (needed > kLargest) {
    char* block = static_cast<char*>(::operator new(needed));
    *reinterpret_cast<Chunk**>(block) = nullptr;
    return block + kHeader;
  }
  Cursor& cursor = tCursor;
  if (std::size_t(cursor.End - cursor.Next) < needed) Start(cursor);
  char* block = cursor.Next;
  cursor.Next += needed;
  ++cursor.Made;
  *reinterpret_cast<Chunk**>(block) = cursor.Current;
  return block + kHeader;
}

void Release(void* storage) noexcept {
  if (!storage) return;
  char* block = static_cast<char*>(storage) - kHeader;
  Chunk* chunk = *reinterpret_cast<Chunk**>(block);
  if (!chunk) {
    ::operator delete(block);
    return;
  }
  Drop(chunk, 1);
}

}  // namespace DuvavozeZiz::MKPool
