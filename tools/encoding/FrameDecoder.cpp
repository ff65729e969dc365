/*
 * Passes one frame at a time to a worker thread, started by the first Offer, and brings the texts
 * back as Decoded. Offer fills the pending slot, Run empties it, decodes without holding mLock,
 * queues the texts and posts an event, and event() hands them out on the owner's thread.
 * Generation numbers let Forget void results still on their way.
 */
#include "tools/encoding/FrameDecoder.h"

#include "tools/encoding/BarcodeCodec.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

const QEvent::Type kResultsReady = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

FrameDecoder::FrameDecoder(QObject* parent) : FrameDecoder(&BarcodeCodec::FromImage, parent) {}

FrameDecoder::FrameDecoder(DecodeFunction decode, QObject* parent) : QObject(parent), mDecode(std::move(decode)) {}

FrameDecoder::~FrameDecoder() {
  {
    // Set under the lock, so the worker cannot miss it between testing its condition and falling
    // asleep.
    std::lock_guard<std::mutex> lock(mLock);
    mStopping = true;
  }
  mWake.notify_all();
  if (mWorker.joinable()) mWorker.join();
}

bool FrameDecoder::Offer(const QImage& frame) {
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (mBusy || mStopping) return false;
    mBusy = true;
    mPending = frame;
    mPendingReady = std::make_unique<QEvent>(kResultsReady);
    mPendingGeneration = mGeneration;
  }
  if (!mWorker.joinable()) mWorker = std::thread(&FrameDecoder::Run, this);
  mWake.notify_one();
  return true;
}

bool FrameDecoder::Busy() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mBusy;
}

void FrameDecoder::Forget() {
  std::lock_guard<std::mutex> lock(mLock);
  // A frame offered at generation 3 returns marked 3; once this makes the current one 4, event()
  // drops it.
  ++mGeneration;
}

void FrameDecoder::Run() {
  for (;;) {
    QImage frame;
    std::unique_ptr<QEvent> ready;
    quint64 generation = 0;
    {
      std::unique_lock<std::mutex> lock(mLock);
      mWake.wait(lock, [this] { return mStopping || mPending.has_value(); });
      if (mStopping) return;
      frame = std::move(*mPending);
      mPending.reset();
      ready = std::move(mPendingReady);
      generation = mPendingGeneration;
    }
    QStringList texts;
    try {
      texts = mDecode(frame);
    } catch (...) {
      // A frame that cannot be read is just a frame without a code.
    }
    frame = QImage();
    {
      std::lock_guard<std::mutex> lock(mLock);
      mBusy = false;
      if (!texts.isEmpty()) mResults.emplace_back(generation, std::move(texts));
    }
    QCoreApplication::postEvent(this, ready.release());
  }
}

bool FrameDecoder::event(QEvent* event) {
  if (event->type() != kResultsReady) return QObject::event(event);
  std::deque<std::pair<quint64, QStringList>> results;
  quint64 current = 0;
  {
    std::lock_guard<std::mutex> lock(mLock);
    // The worker is free again before its event is delivered, so one event may find several
    // results and the next none.
    results.swap(mResults);
    current = mGeneration;
  }
  // A receiver may end the scan, or delete this decoder, on the first result.
  const QPointer<FrameDecoder> self(this);
  for (auto& [generation, texts] : results) {
    if (!self) break;
    if (generation == current) emit Decoded(texts);
  }
  return true;
}
