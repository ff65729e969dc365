#pragma once

#include <atomic>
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
// kernel about its range; the window does not paint while the object lives
// (its paint needs the event loop), and the destructor stops the worker
// where it is and joins it, so the object must not outlive the store: keep
// it to a scope on the window's thread that neither runs the event loop nor
// destroys the window. Where the kernel cannot populate (older kernels,
// other systems), nothing is done and the paint faults the pages in as
// before. If the window's size changes before the paint, Qt simply makes
// the store again at the paint, as it would have.
class WindowStoreAhead {
 public:
  // For a shown top-level window; does nothing for any other widget.
  explicit WindowStoreAhead(QWidget* window);
  ~WindowStoreAhead();
  WindowStoreAhead(const WindowStoreAhead&) = delete;
  WindowStoreAhead& operator=(const WindowStoreAhead&) = delete;

 private:
  std::atomic<bool> mStop{false};
  std::thread mWorker;
};
