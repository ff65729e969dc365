#pragma once

#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>
#include <tuple>

// For the probes that run the real application under a window manager or a
// compositor: runs `then` once `ready` holds for the main window and the
// window has kept its frame, size and state for a while, or once waiting is
// pointless. The window system answers within a few frames on an idle
// machine; a loaded one may take seconds.
inline void WhenSettled(std::function<bool(MainWindow*)> ready, std::function<void()> then) {
  constexpr int kPoll = 100;
  constexpr int kQuietPolls = 8;
  constexpr int kGiveUp = 60000;
  auto* timer = new QTimer(qApp);
  auto last = std::make_shared<std::tuple<QRect, QRect, int>>();
  auto quiet = std::make_shared<int>(0);
  auto waited = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [=] {
    *waited += kPoll;
    MainWindow* window = MainWindow::Existing();
    if (window != nullptr) {
      const auto now = std::make_tuple(window->frameGeometry(), window->geometry(), int(window->windowState()));
      *quiet = now == *last ? *quiet + 1 : 0;
      *last = now;
    }
    if ((window != nullptr && ready(window) && *quiet >= kQuietPolls) || *waited > kGiveUp) {
      timer->stop();
      timer->deleteLater();
      then();
    }
  });
  timer->start(kPoll);
}
