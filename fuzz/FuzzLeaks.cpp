#include "fuzz/FuzzLeaks.h"

#include "tests/support/LibraryLeaks.h"

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace FuzzLeaks {
namespace {

// Blocks allocated and freed since the start, by every thread, as
// libFuzzer counts them to decide whether to check.
std::atomic<long long> allocated{0};
std::atomic<long long> freed{0};

void CountAllocation(const volatile void*, size_t) { allocated.fetch_add(1, std::memory_order_relaxed); }
void CountFree(const volatile void*) { freed.fetch_add(1, std::memory_order_relaxed); }

long long Kept() { return allocated.load(std::memory_order_relaxed) - freed.load(std::memory_order_relaxed); }

// The input before, by its length and a hash (FNV-1a): libFuzzer runs an
// input again, from a copy, just before its leak check.
size_t lastSize = 0;
uint64_t lastHash = 0;

uint64_t Hash(const uint8_t* data, size_t size) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  return hash;
}

}  // namespace

void Start() {
  __sanitizer_install_malloc_and_free_hooks(&CountAllocation, &CountFree);
  LibraryLeaks::LeaveOutAtExit();
}

Input::Input(const uint8_t* data, size_t size) {
  const uint64_t hash = Hash(data, size);
  mRepeated = size == lastSize && hash == lastHash;
  lastSize = size;
  lastHash = hash;
  mKeptBefore = Kept();
}

Input::~Input() {
  if (!mRepeated || Kept() <= mKeptBefore) return;
  const int leftOut = LibraryLeaks::LeaveOutNow();
  if (leftOut > 0)
    std::fprintf(stderr, "LeakSanitizer: %d leak(s) of the libraries left out before the check\n", leftOut);
}

bool LoseBlockOnPurpose() {
  static const bool lose = [] {
    const char* const value = std::getenv("MOSSGLINT_FUZZ_LOSE_BLOCK");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return lose;
}

}  // namespace FuzzLeaks
