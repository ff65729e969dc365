/*
 * Passes jobs from the owner's thread to one worker and brings the results back through a Qt
 * event. Start puts the job in mPending and wakes Loop, which runs it without the lock, leaves the
 * result in mFinished and posts the event that makes event() deliver it. Start, Cancel and the
 * destructor each raise mTicket, and a job or result with an older ticket is dropped.
 */
#include "platform/LatestWork.h"

#include "platform/Guarded.h"

#include <QCoreApplication>

namespace {

const QEvent::Type kResultReady = static_cast<QEvent::Type>(QEvent::registerEventType());

// The work this worker thread runs: its owner and ticket.
thread_local const std::atomic<quint64>* tLatest = nullptr;
thread_local quint64 tTicket = 0;

}  // namespace

std::atomic<int> LatestWork::sOutstanding{0};

LatestWork::LatestWork(QObject* parent) : QObject(parent) {}

LatestWork::~LatestWork() {
  {
    std::lock_guard<std::mutex> lock(mLock);
    mStopping = true;
    Supersede(++mTicket);
  }
  mWake.notify_all();
  // Joined outside the lock, because Loop takes mLock again after its job and could otherwise
  // never end.
  if (mWorker.joinable()) mWorker.join();
  SetBusy(false);
}

int LatestWork::Outstanding() { return sOutstanding.load(std::memory_order_acquire); }

void LatestWork::SetBusy(bool busy) {
  // Only changes are counted: two Starts in a row add 1 to sOutstanding, not 2.
  if (busy == mBusy) return;
  mBusy = busy;
  sOutstanding.fetch_add(busy ? 1 : -1, std::memory_order_acq_rel);
}

bool LatestWork::Superseded() { return tLatest != nullptr && tLatest->load(std::memory_order_relaxed) != tTicket; }

void LatestWork::Supersede(quint64 ticket) {
  mLatest.store(ticket, std::memory_order_relaxed);
  if (mPending && mPending->ticket < ticket) mPending.reset();
  if (mFinished && mFinished->ticket < ticket) mFinished.reset();
}

void LatestWork::Start(Job job) {
  {
    std::lock_guard<std::mutex> lock(mLock);
    const quint64 ticket = ++mTicket;
    Supersede(ticket);
    mPending.emplace(Pending{ticket, std::move(job), std::make_unique<QEvent>(kResultReady)});
  }
  SetBusy(true);
  if (!mWorker.joinable()) mWorker = std::thread(&LatestWork::Loop, this);
  mWake.notify_one();
}

void LatestWork::Cancel() {
  {
    std::lock_guard<std::mutex> lock(mLock);
    Supersede(++mTicket);
  }
  SetBusy(false);
}

bool LatestWork::Busy() const { return mBusy; }

void LatestWork::Loop() {
  for (;;) {
    Pending job;
    {
      std::unique_lock<std::mutex> lock(mLock);
      // The condition is checked before sleeping, so a job stored while the worker was busy is not
      // missed.
      mWake.wait(lock, [this] { return mStopping || mPending.has_value(); });
      if (mStopping) return;
      job = std::move(*mPending);
      mPending.reset();
    }
    Finished finished;
    finished.ticket = job.ticket;
    tLatest = &mLatest;
    tTicket = job.ticket;
    try {
      finished.deliver = job.job();
    } catch (...) {
      finished.failure = std::current_exception();
    }
    tLatest = nullptr;
    // What the job captured goes here, on the worker, not with the result.
    job.job = nullptr;
    bool current = false;
    {
      std::lock_guard<std::mutex> lock(mLock);
      current = finished.ticket == mTicket && !mStopping;
      if (current) mFinished = std::move(finished);
    }
    if (current) QCoreApplication::postEvent(this, job.ready.release());
  }
}

bool LatestWork::event(QEvent* event) {
  if (event->type() != kResultReady) return QObject::event(event);
  std::optional<Finished> finished;
  {
    std::lock_guard<std::mutex> lock(mLock);
    // Checked again because the owner may have moved on after the post: if ticket 4 is posted and
    // Cancel raises mTicket to 5, nothing is delivered.
    if (mFinished && mFinished->ticket == mTicket) finished = std::move(mFinished);
    mFinished.reset();
  }
  if (!finished) return true;
  // Cleared before delivery, so that a handler which starts new work leaves the object busy.
  SetBusy(false);
  Guarded::Run([&] {
    if (finished->failure) std::rethrow_exception(finished->failure);
    finished->deliver();
  });
  return true;
}
