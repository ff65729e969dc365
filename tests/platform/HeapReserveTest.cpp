#include "base/LargeBuffers.h"
#include "platform/HeapReserve.h"
#include "tests/support/SanitizerBuild.h"
#include "tests/support/WaitScale.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include <sys/mman.h>

namespace {

#if !defined(MOSSGLINT_ASAN) && !defined(MOSSGLINT_TSAN) && defined(__GLIBC__)
// How many of the pages of [begin, end) are resident.
std::size_t ResidentPages(std::uintptr_t begin, std::uintptr_t end) {
  std::vector<unsigned char> pages((end - begin) / 4096);
  if (mincore(reinterpret_cast<void*>(begin), end - begin, pages.data()) != 0) return 0;
  std::size_t resident = 0;
  for (unsigned char page : pages) resident += page & 1;
  return resident;
}
#endif

TEST(HeapReserveTest, TheHeapTopGrowsOnceAndItsPagesBecomeResident) {
#if defined(MOSSGLINT_ASAN) || defined(MOSSGLINT_TSAN) || !defined(__GLIBC__)
  GTEST_SKIP() << "the heap is the sanitizer's, not glibc's";
#else
  LargeBuffers::KeepFreedMemory();
  constexpr std::size_t kBytes = std::size_t(6) << 20;
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  HeapReserve::Grow(kBytes);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Free at the top, for the program's own allocations.
  EXPECT_GE(mallinfo2().keepcost, kBytes);
  EXPECT_GT(end, before);
  const std::uintptr_t begin = (end - kBytes) & ~std::uintptr_t(4095);
  const std::size_t pages = (end - begin) / 4096;
  QElapsedTimer elapsed;
  elapsed.start();
  while (ResidentPages(begin, end) < pages && elapsed.elapsed() < TestTiming::Scaled(60'000)) QThread::msleep(5);
  EXPECT_EQ(ResidentPages(begin, end), pages);

  // A later call leaves the heap alone, and an allocation is served from
  // the reserve rather than growing the heap again.
  HeapReserve::Grow(kBytes);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sbrk(0)), end);
  void* block = std::malloc(kBytes / 2);
  ASSERT_NE(block, nullptr);
  EXPECT_LE(reinterpret_cast<std::uintptr_t>(block) + kBytes / 2, end);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sbrk(0)), end);
  std::free(block);
#endif
}

}  // namespace
