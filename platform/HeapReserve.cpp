#include "platform/HeapReserve.h"

#include "base/LargeBuffers.h"

#include <cstdint>
#include <cstdlib>
#include <thread>

#include <malloc.h>
#include <unistd.h>

#include <sys/mman.h>

namespace HeapReserve {

namespace {

// Joined at the latest when the program ends, so that a program that leaves
// at once does not end with the worker still joinable.
struct Worker {
  std::thread thread;
  ~Worker() {
    if (thread.joinable()) thread.join();
  }
};
Worker gWorker;

}  // namespace

void Grow(std::size_t bytes) {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
  if (bytes == 0 || gWorker.thread.joinable()) return;
  // A block this size comes from the heap's top, which grows to hold it;
  // freed, it joins the top again and stays in the process.
  void* block = std::malloc(bytes);
  if (block == nullptr) return;
  constexpr std::uintptr_t kPage = 4096;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
  std::free(block);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Anything else (the block had a mapping of its own, another allocator)
  // leaves the heap as it is.
  if (end <= begin || end - begin > bytes + (std::uintptr_t(1) << 20)) return;
  // Only the kernel writes here, and it leaves the contents as they are:
  // the window's thread may already be allocating from the front of it.
  gWorker.thread = std::thread([begin, end] { LargeBuffers::FaultIn(reinterpret_cast<void*>(begin), end - begin); });
#else
  (void)bytes;
#endif
}

}  // namespace HeapReserve
