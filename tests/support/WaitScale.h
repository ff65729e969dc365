#pragma once

// How long a test may wait for something that takes time (a large download,
// a worker's result, a timer's recompute). The sanitizers slow a program
// several times over and a busy machine slows it again, so every such wait
// is multiplied by one factor: MOSSGLINT_WAIT_FACTOR when it is set to a
// whole number of 1 or more, otherwise larger in a sanitizer build than in a
// plain one. Only waits for something to happen are scaled; a wait that
// checks nothing happens (a cancelled reply stays away) keeps its length.

#include "tests/support/SanitizerBuild.h"

#include <QtGlobal>

namespace TestTiming {

#if defined(MOSSGLINT_TSAN)
inline constexpr int kBuildFactor = 10;
#elif defined(MOSSGLINT_ASAN)
inline constexpr int kBuildFactor = 6;
#else
inline constexpr int kBuildFactor = 1;
#endif

inline int WaitFactor() {
  bool ok = false;
  const int set = qEnvironmentVariableIntValue("MOSSGLINT_WAIT_FACTOR", &ok);
  return ok && set >= 1 ? set : kBuildFactor;
}

// `ms` of a plain build, in this build and at this factor.
inline int Scaled(int ms) { return ms * WaitFactor(); }

}  // namespace TestTiming
