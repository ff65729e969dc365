#pragma once

#include <atomic>
#include <memory>
#include <thread>

class QWidget;

// A window's first paint writes every page of its backing store for the
// first time, and on a virtual machine each first touch costs a trap of its
// own: a 1000 x 800 window's store is some 800 pages, the largest single
// item of that paint. While an object of this class lives, a worker asks the
// kernel for all of the store's pages in a few calls and then reads each
// page once, so that the paint finds them resident and mapped.
//
// Invariants: the store is made at the window's present size, the size and
// format Qt's paint would give it, so the paint uses this store and draws
// what it would have drawn. The worker only reads the store and asks the
// kernel about its range, and never while anything may write or free it:
// the window paints only from the event loop, and before it paints, is
// resized (its store made again) or hidden (on its way to being destroyed),
// it tells this object, which stops the worker where it is and joins it,
// as the destructor does. So an event loop turned inside the object's scope
// (a modal problem report) is safe; keep the object itself to a scope on
// the window's thread. Where the kernel cannot populate (older kernels,
// other systems), nothing is done and the paint faults the pages in as
// before. If the window's size changes before the paint, Qt simply makes
// the store again at the paint, as it would have.
// Kept for a measured gain: with the four start-up helpers (this one, the heap reserve, the warm-up and the
// menu bar made without plugin folders),
// the first paint took 387 ms against 465 ms without them (bench_startup,
// 31 alternating runs, load average 7-9 on 8 cores).
class WindowStoreAhead {
 public:
  // For a shown top-level window; does nothing for any other widget.
  explicit WindowStoreAhead(QWidget* window);
  ~WindowStoreAhead();
  WindowStoreAhead(const WindowStoreAhead&) = delete;
  WindowStoreAhead& operator=(const WindowStoreAhead&) = delete;

 private:
  class Watch;
  // Stops the worker and joins it; on the window's thread.
  void Stop();

  std::atomic<bool> mStop{false};
  std::thread mWorker;
  std::unique_ptr<Watch> mWatch;
};
