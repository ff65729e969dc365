#pragma once

// Runs a view's long computation on a thread of its own and hands the result
// back on the thread the object lives in (the user-interface thread), so that
// the event loop keeps turning while, say, 10 MB of CSV become JSON.
//
// Contract:
// - One piece of work runs at a time, in the order started. Run and Cancel
//   supersede everything started before them: work not begun yet is dropped,
//   and the result of work already running is never delivered (it runs to its
//   end, as the engines cannot be stopped half-way).
// - `work` runs on the worker thread: it gets everything it needs by value
//   and touches no widget and nothing the user-interface thread changes.
// - `done` runs on the object's thread, from the event loop, inside the
//   guard every handler runs in; an exception thrown by `work` is thrown again
//   there, in place of calling `done`.
// - The destructor waits for running work to end and delivers nothing.
// - Shared state is guarded by std primitives only, so ThreadSanitizer can
//   follow it; the worker only wakes the owner with a bare event, made on
//   the owner's thread.
//
//   mWork.Run([input] { return Convert(input); }, [this](QString& output) { Show(output); });

#include <QEvent>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

class LatestWork : public QObject {
 public:
  explicit LatestWork(QObject* parent = nullptr);
  ~LatestWork() override;
  LatestWork(const LatestWork&) = delete;
  LatestWork& operator=(const LatestWork&) = delete;

  template <class Work, class Done>
  void Run(Work work, Done done) {
    using Result = std::invoke_result_t<Work&>;
    Start([work = std::move(work), done = std::move(done)]() mutable -> std::function<void()> {
      auto result = std::make_shared<Result>(work());
      return [result, done = std::move(done)]() mutable { done(*result); };
    });
  }
  void Cancel();
  // True from Run until its result is delivered or superseded.
  bool Busy() const;

  // Work started by any LatestWork whose result is not yet delivered or
  // dropped: what a test waits for before it reads a view's output.
  static int Outstanding();

  // Called from inside `work`: true once Run, Cancel or the destructor has
  // superseded the work running on this thread, so that an engine that looks
  // now and then can stop early instead of running to its end for nothing.
  // False on any other thread.
  static bool Superseded();

 protected:
  bool event(QEvent* event) override;

 private:
  // Runs on the worker; what it returns runs on the owner's thread.
  using Job = std::function<std::function<void()>()>;
  // Made on the owner's thread with the job and posted by the worker when
  // the result is ready: the wake-up is read on the owner's thread (by
  // event filters too) and was never written on another.
  struct Pending {
    quint64 ticket = 0;
    Job job;
    std::unique_ptr<QEvent> ready;
  };
  struct Finished {
    quint64 ticket = 0;
    std::function<void()> deliver;
    std::exception_ptr failure;
  };

  void Start(Job job);
  void Loop();
  // Drops every job and result of tickets before `ticket`; under mLock.
  void Supersede(quint64 ticket);
  void SetBusy(bool busy);

  std::thread mWorker;
  mutable std::mutex mLock;
  std::condition_variable mWake;
  std::optional<Pending> mPending;
  std::optional<Finished> mFinished;
  quint64 mTicket = 0;
  // mTicket as the worker may read it without the lock.
  std::atomic<quint64> mLatest{0};
  bool mStopping = false;
  bool mBusy = false;  // owner's thread only
  static std::atomic<int> sOutstanding;
};
