#include "markdown/model/MKPool.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace DuvavozeZiz::MKPool {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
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
};

constexpr std::int64_t kHeld = std::int64_t(1) << 48;

void Drop(Chunk* chunk, std::int64_t count) noexcept {
  if (chunk->Live.fetch_sub(count, std::memory_order_acq_rel) == count) {
    chunk->~Chunk();
    ::operator delete(chunk);
  }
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

void Start(Cursor& cursor) {
  thread_local CursorEnd end;
  (void)end;
  Leave(cursor);
  void* memory = ::operator new(kChunkBytes);
  cursor.Current = new (memory) Chunk();
  cursor.Current->Live.store(kHeld, std::memory_order_relaxed);
  cursor.Next = static_cast<char*>(memory) + sizeof(Chunk);
  cursor.End = static_cast<char*>(memory) + kChunkBytes;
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
