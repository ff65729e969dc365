#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace DerizeVizo {

// The caret's blink timer: 500 ms, repeating, running from the moment it is
// made until the editor switches it. Each tick calls its owner back, as long
// as the owner still exists; the timer never keeps its owner alive.
class CaretBlinker {
 public:
  CaretBlinker(QObject* owner, std::function<void()> tick);

  void Start();  // repeating, period starting over
  void Stop();
  // Starts the period over without changing whether it runs.
  void Reset();
  bool IsRunning() const { return mTimer.isActive(); }

 private:
  QPointer<QObject> mOwner;
  QTimer mTimer;
};

}  // namespace DerizeVizo
