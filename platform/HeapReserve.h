#pragma once

#include <cstddef>

// Start-up writes a couple of megabytes of fresh heap before the main
// window's first paint, and each of those pages faults in on its first
// write: some 500 traps on the window's thread, each expensive on a virtual
// machine. Growing the heap's top once by about what start-up uses, and
// having a worker ask the kernel for those pages in one call, leaves the
// window's thread writing into memory that is already there.
// Kept for a measured gain: with the four start-up helpers (this one, the window store read ahead, the warm-up
// and the menu bar made without plugin folders),
// the first paint took 387 ms against 465 ms without them (bench_startup,
// 31 alternating runs, load average 7-9 on 8 cores).
namespace HeapReserve {

// Grows the main heap's free top to at least `bytes` and makes its pages
// resident on a worker thread. The memory stays free for the program's own
// allocations; it costs only the pages start-up would have touched soon.
// Call first thing, after LargeBuffers::KeepFreedMemory() (whose thresholds
// take a block of this size from the heap, and keep its freed top in the
// process). Does nothing after the first call, beyond glibc, or where the
// kernel cannot populate: the pages then fault in as they would without it.
void Grow(std::size_t bytes);

}  // namespace HeapReserve
