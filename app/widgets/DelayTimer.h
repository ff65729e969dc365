#pragma once

#include "platform/Guarded.h"

#include <QTimer>

#include <utility>

// The pause after typing before a view works on the input: restarts the
// countdown of `timer`, so that a burst of changes runs `handler` once,
// `delay` milliseconds after the last. The timer is made on the first call
// (single shot, owned by `owner`, its timeout running `handler` under the
// guard) and kept; null before that.
template <typename Owner, typename Handler>
void RestartDelayTimer(QTimer*& timer, Owner* owner, int delay, Handler handler) {
  if (timer == nullptr) {
    timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->setInterval(delay);
    Guarded::Connect(timer, &QTimer::timeout, owner, std::move(handler));
  }
  timer->start();
}
