/*
 * Drives a FrameDecoder with generated QR pictures and a decode function supplied by the test,
 * which the decoder runs on a thread other than its owner's. The tests offer a frame, run the
 * event loop through a signal spy or a polling wait, then check what Decoded carried. Promises and
 * futures hold the worker inside the decode function where a test needs the decoder to be busy, to
 * forget a scan or to be destroyed mid-decode.
 */
#include "tools/encoding/FrameDecoder.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/WaitScale.h"
#include "tools/encoding/BarcodeCodec.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <future>
#include <memory>

namespace {

// Generous: a bound for a hung worker, not a measure of speed.
const int kWaitMs = TestTiming::Scaled(20000);

QImage Frame(const QString& text) { return BarcodeCodec::Image(text, 220, 220, BarcodeCodec::QRCode); }

// Reads frames as the codec does, but the first one waits until the test
// releases it, so the test decides when the worker is busy.
class FirstFrameHeld {
 public:
  // The returned function captures this, so the object must outlive the decoder that runs it. The
  // tests declare it before the decoder, which makes it the later of the two to be destroyed.
  FrameDecoder::DecodeFunction Decode() {
    return [this](const QImage& frame) {
      // The counter's old value picks out the first call: it sees 0 and blocks, the next sees 1
      // and goes straight on.
      if (mCalls++ == 0) mReleased.wait();
      return BarcodeCodec::FromImage(frame);
    };
  }
  // May be called once per object, since setting a promise a second time throws.
  void Release() { mRelease.set_value(); }
  int Calls() const { return mCalls.load(); }

 private:
  std::promise<void> mRelease;
  // Must stay below mRelease, because members are initialised in declaration order and this one
  // takes its future from it.
  std::shared_future<void> mReleased = mRelease.get_future().share();
  std::atomic<int> mCalls{0};
};

TEST(FrameDecoder, ReadsFramesOffTheOwnerThreadAndReportsOnIt) {
  // Starts as true so that the later EXPECT_FALSE also fails if the decode function was not run.
  std::atomic<bool> decodedOnOwnerThread{true};
  QThread* const owner = QThread::currentThread();
  FrameDecoder decoder([&](const QImage& frame) {
    decodedOnOwnerThread = QThread::currentThread() == owner;
    return BarcodeCodec::FromImage(frame);
  });
  QThread* deliveredOn = nullptr;
  // Connected without a context object, so the lambda runs directly on the thread that emits the
  // signal, and that is the thread recorded.
  QObject::connect(&decoder, &FrameDecoder::Decoded, [&] { deliveredOn = QThread::currentThread(); });
  QSignalSpy spy(&decoder, &FrameDecoder::Decoded);

  ASSERT_TRUE(decoder.Offer(Frame(QStringLiteral("hello camera"))));
  ASSERT_TRUE(spy.wait(kWaitMs));
  EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("hello camera")});
  EXPECT_FALSE(decodedOnOwnerThread);
  EXPECT_EQ(deliveredOn, owner);
}

TEST(FrameDecoder, AtMostOneFrameInFlight) {
  FirstFrameHeld held;
  FrameDecoder decoder(held.Decode());
  QSignalSpy spy(&decoder, &FrameDecoder::Decoded);

  EXPECT_TRUE(decoder.Offer(Frame(QStringLiteral("first"))));
  EXPECT_TRUE(decoder.Busy());
  EXPECT_FALSE(decoder.Offer(Frame(QStringLiteral("dropped 1"))));
  EXPECT_FALSE(decoder.Offer(Frame(QStringLiteral("dropped 2"))));
  held.Release();
  ASSERT_TRUE(spy.wait(kWaitMs));
  EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("first")});

  // Free again once the result is in.
  EXPECT_FALSE(decoder.Busy());
  ASSERT_TRUE(decoder.Offer(Frame(QStringLiteral("next"))));
  ASSERT_TRUE(spy.wait(kWaitMs));
  EXPECT_EQ(spy.at(1).at(0).toStringList(), QStringList{QStringLiteral("next")});
  // Five offers were not made into five reads: of the four frames offered, the two refused ones
  // were dropped and not queued for later.
  EXPECT_EQ(held.Calls(), 2);
  EXPECT_EQ(spy.count(), 2);
}

TEST(FrameDecoder, FramesWithoutCodesOrThatFailAreSilent) {
  int calls = 0;
  FrameDecoder decoder([&](const QImage& frame) -> QStringList {
    ++calls;
    // The 10 pixel width marks the broken frame, so the exception is thrown on the worker while
    // the blank one takes the normal path to an empty result.
    if (frame.width() == 10) throw BarcodeException(QStringLiteral("unreadable"));
    return BarcodeCodec::FromImage(frame);
  });
  QSignalSpy spy(&decoder, &FrameDecoder::Decoded);
  QImage blank(50, 50, QImage::Format_RGB32);
  blank.fill(Qt::white);
  QImage broken(10, 10, QImage::Format_RGB32);
  broken.fill(Qt::white);

  for (const QImage& frame : {blank, broken}) {
    // Offer refuses a frame while the previous one is being read, so it is retried with the event
    // loop running. The wait ends at the first true, which means the frame is accepted once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return decoder.Offer(frame); }, kWaitMs));
  }
  // Results arrive in order, so once this one is in, the two before it said nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return decoder.Offer(Frame(QStringLiteral("third"))); }, kWaitMs));
  ASSERT_TRUE(spy.wait(kWaitMs));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("third")});
}

TEST(FrameDecoder, ForgetDropsResultsOfAnEndedScan) {
  FirstFrameHeld held;
  FrameDecoder decoder(held.Decode());
  QSignalSpy spy(&decoder, &FrameDecoder::Decoded);

  ASSERT_TRUE(decoder.Offer(Frame(QStringLiteral("old scan"))));
  // Called while the worker is still held, so the old result cannot have been delivered before the
  // scan is forgotten.
  decoder.Forget();
  held.Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return decoder.Offer(Frame(QStringLiteral("new scan"))); }, kWaitMs));
  ASSERT_TRUE(spy.wait(kWaitMs));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("new scan")});
}

TEST(FrameDecoder, DestroyedWhileDecoding) {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto decoder = std::make_unique<FrameDecoder>([&](const QImage&) {
    started.set_value();
    released.wait();
    return QStringList{QStringLiteral("late")};
  });
  ASSERT_TRUE(decoder->Offer(Frame(QStringLiteral("x"))));
  // Makes sure the worker is inside the decode function before the decoder is destroyed; otherwise
  // the test might destroy an idle one.
  started.get_future().wait();
  // The release has to come from another thread, because this one is blocked in reset() until the
  // worker finishes.
  std::thread releaser([&] { release.set_value(); });
  decoder.reset();  // waits for the worker; its late result goes nowhere
  releaser.join();
  // Delivers whatever is still queued, so a late result aimed at the destroyed decoder would show
  // up here as a crash.
  QCoreApplication::sendPostedEvents();
  SUCCEED();
}

}  // namespace
