#pragma once

#include "platform/LatestWork.h"
#include "tests/support/WaitScale.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace ViewTesting {

// Turns the event loop until every view's background work has delivered its
// result (or was superseded), so a test can read the output it started. It
// waits on events, never on a clock; a guard timer wakes it to fail after a
// minute (scaled for sanitizer builds) rather than hang.
inline ::testing::AssertionResult WaitForWork() {
  const int kLimitMs = TestTiming::Scaled(60'000);
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer guard;
  guard.setSingleShot(true);
  guard.start(kLimitMs);
  while (LatestWork::Outstanding() > 0) {
    if (elapsed.elapsed() >= kLimitMs)
      return ::testing::AssertionFailure() << "background work still running after a minute";
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace ViewTesting
