#pragma once

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// Reads codes in camera frames on a worker thread, so a slow frame never
// stalls the window. At most one frame is decoded at a time: a frame offered
// while another is in flight is dropped, since the camera will send a newer
// one soon. Results come back as Decoded on the thread the decoder lives in.
//
// Everything shared with the worker is guarded by std primitives (not Qt's),
// so ThreadSanitizer can follow it; the worker only wakes the owner thread
// with a bare event and the owner collects the results under the lock.
class FrameDecoder : public QObject {
  Q_OBJECT

 public:
  // Turns a frame into the texts found in it; may throw, which counts as none.
  using DecodeFunction = std::function<QStringList(const QImage&)>;

  explicit FrameDecoder(QObject* parent = nullptr);
  FrameDecoder(DecodeFunction decode, QObject* parent = nullptr);
  ~FrameDecoder() override;

  // Hands a frame to the worker; false (and the frame is dropped) while an
  // earlier frame is still being decoded.
  bool Offer(const QImage& frame);
  bool Busy() const;

  // Results of frames offered before this call are thrown away when they
  // arrive: they belong to a scan that has ended.
  void Forget();

 signals:
  // Texts found in one frame; never empty.
  void Decoded(const QStringList& texts);

 protected:
  bool event(QEvent* event) override;

 private:
  void Run();

  DecodeFunction mDecode;
  std::thread mWorker;
  mutable std::mutex mLock;
  std::condition_variable mWake;
  std::optional<QImage> mPending;
  // The wake-up for the pending frame's results, made on the owner's thread
  // so that only Qt's event queue hands it over.
  std::unique_ptr<QEvent> mPendingReady;
  bool mBusy = false;
  bool mStopping = false;
  quint64 mGeneration = 0;
  quint64 mPendingGeneration = 0;
  std::deque<std::pair<quint64, QStringList>> mResults;
};
