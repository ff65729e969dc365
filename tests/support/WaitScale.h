#pragma once

// How long a test may wait for something that takes time (a large download,
// a worker's result, a timer's recompute). The sanitizers slow a program
// several times over and a busy machine slows it again, so every such wait
// is multiplied by one factor: MOSSGLINT_WAIT_FACTOR when it is set to a
// whole number of 1 or more, otherwise larger in a sanitizer build than in a
// plain one. Only waits for something to happen are scaled; a wait that
// checks nothing happens (a cancelled reply stays away) keeps its length.

#include <QtGlobal>

namespace TestTiming {

#if defined(__SANITIZE_THREAD__)
inline constexpr int kBuildFactor = 10;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int kBuildFactor = 6;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr int kBuildFactor = 10;
#elif __has_feature(address_sanitizer)
inline constexpr int kBuildFactor = 6;
#else
inline constexpr int kBuildFactor = 1;
#endif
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
