#pragma once

// Which sanitizer this build runs under: MOSSGLINT_ASAN for AddressSanitizer
// (with LeakSanitizer), MOSSGLINT_TSAN for ThreadSanitizer, neither in a
// plain build. GCC says so with __SANITIZE_*__, clang with __has_feature.

#if defined(__SANITIZE_THREAD__)
#define MOSSGLINT_TSAN 1
#elif defined(__SANITIZE_ADDRESS__)
#define MOSSGLINT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MOSSGLINT_TSAN 1
#elif __has_feature(address_sanitizer)
#define MOSSGLINT_ASAN 1
#endif
#endif
