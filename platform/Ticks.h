#pragma once

#include <functional>

// The application's clock for short waits and de-bouncing: sixtieths of a
// second since start-up. Wall-clock changes do not move it.
namespace Ticks {

inline constexpr double kPerSecond = 60.0;

// Ticks since the process started.
double Now();

// The desktop's double-click interval, in ticks.
double DoubleClickInterval();

// Tests replace the clock with their own; an empty function restores it.
void SetSourceForTesting(std::function<double()> source);

}  // namespace Ticks
