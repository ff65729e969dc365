#pragma once

#include <cstddef>

// Start-up writes a couple of megabytes of fresh heap before the main
// window's first paint, and each of those pages faults in on its first
// write: some 500 traps on the window's thread, each expensive on a virtual
// machine. Growing the heap's top once by about what start-up uses, and
// having a worker ask the kernel for those pages in one call, leaves the
// window's thread writing into memory that is already there.
namespace HeapReserve {

// Grows the main heap's free top to at least `bytes` and makes its pages
// resident on a worker thread. The memory stays free for the program's own
// allocations; it costs only the pages start-up would have touched soon.
// Call first thing, after LargeBuffers::KeepFreedMemory() (whose thresholds
// take a block of this size from the heap, and keep its freed top in the
// process). Does nothing after the first call, beyond glibc, or where the
// kernel cannot populate: the pages then fault in as before.
void Grow(std::size_t bytes);

}  // namespace HeapReserve
