/*
 * Hands lists of line records to one background thread through a queue guarded by a mutex. Two
 * counters, lists handed over and lists destroyed, let a caller wait for the thread to catch up.
 */
#include "editor/model/RecordDisposal.h"

#include "editor/model/TextLine.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace DerizeVizo::RecordDisposal {

namespace {

class Disposer {
 public:
  Disposer() : mThread([this] { Loop(); }) {}
  // At exit, what is queued is still dropped, before the pool goes.
  ~Disposer() {
    {
      std::lock_guard lock(mMutex);
      mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
  }

  void Take(std::vector<TextLinePtr>&& records) {
    {
      std::lock_guard lock(mMutex);
      mQueue.push_back(std::move(records));
      ++mHanded;
    }
    records.clear();
    mWake.notify_all();
  }

  quint64 Handed() {
    std::lock_guard lock(mMutex);
    return mHanded;
  }

  void Wait() {
    std::unique_lock lock(mMutex);
    // Fixed on entry, so lists queued later don't prolong the wait: with 5 handed and 3 done, it
    // returns after two more.
    const quint64 target = mHanded;
    mDoneChanged.wait(lock, [&] { return mDone >= target; });
  }

 private:
  void Loop() {
    std::unique_lock lock(mMutex);
    for (;;) {
      mWake.wait(lock, [&] { return mStopping || !mQueue.empty(); });
      if (mQueue.empty()) return;  // stopping, nothing left
      std::vector<TextLinePtr> records = std::move(mQueue.front());
      mQueue.pop_front();
      // Destroying a long list takes time; unlocked, it doesn't hold up a thread calling Take.
      lock.unlock();
      records.clear();
      records.shrink_to_fit();
      lock.lock();
      // Counted only after the records are released, since Wait relies on it.
      ++mDone;
      mDoneChanged.notify_all();
    }
  }

  std::mutex mMutex;
  std::condition_variable mWake;
  std::condition_variable mDoneChanged;
  std::deque<std::vector<TextLinePtr>> mQueue;
  quint64 mHanded = 0;
  quint64 mDone = 0;
  bool mStopping = false;
  std::thread mThread;  // last: starts once the rest is ready
};

Disposer& Instance() {
  static Disposer disposer;
  return disposer;
}

}  // namespace

void DropAway(std::vector<TextLinePtr>&& records) {
  // An empty list neither starts the thread nor counts as handed over.
  if (records.empty()) return;
  Instance().Take(std::move(records));
}

void Wait() { Instance().Wait(); }

quint64 ListsHanded() { return Instance().Handed(); }

}  // namespace DerizeVizo::RecordDisposal
