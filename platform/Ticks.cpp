/*
 * Serves time in sixtieths of a second from a monotonic timer, or from a test's function when one
 * is set, and converts the double-click interval to the same unit.
 */
#include "platform/Ticks.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>

namespace {

QElapsedTimer& StartTimer() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}

// Started while the program's statics are set up, so "since start-up" holds.
[[maybe_unused]] const bool gStarted = (StartTimer(), true);

std::function<double()>& Source() {
  static std::function<double()> source;
  return source;
}

}  // namespace

namespace Ticks {

double Now() {
  if (Source()) return Source()();
  return static_cast<double>(StartTimer().nsecsElapsed()) * kPerSecond / 1e9;
}

// Without a QGuiApplication there are no style hints to ask, so 500 ms stands: 30 ticks.
double DoubleClickInterval() {
  int ms = 500;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    ms = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  return ms * kPerSecond / 1000.0;
}

void SetSourceForTesting(std::function<double()> source) { Source() = std::move(source); }

}  // namespace Ticks
