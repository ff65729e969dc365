/*
 * Wraps one repeating QTimer that runs the given tick through Guarded::Run.
 */
#include "editor/control/CaretBlinker.h"

#include "platform/Guarded.h"

#include <utility>

namespace DerizeVizo {

CaretBlinker::CaretBlinker(QObject* owner, std::function<void()> tick) : mOwner(owner) {
  mTimer.setInterval(500);
  mTimer.setSingleShot(false);
  QObject::connect(&mTimer, &QTimer::timeout, [this, tick = std::move(tick)] {
    if (mOwner) Guarded::Run(tick);
  });
  mTimer.start();
}

void CaretBlinker::Start() { mTimer.start(); }

void CaretBlinker::Stop() { mTimer.stop(); }

void CaretBlinker::Reset() {
  // Starting a running QTimer restarts its period; a stopped one must stay stopped, hence the
  // test.
  if (mTimer.isActive()) mTimer.start();
}

}  // namespace DerizeVizo
