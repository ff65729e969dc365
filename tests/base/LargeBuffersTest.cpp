#include "base/LargeBuffers.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Pages of [data, data + bytes) that are resident.
size_t ResidentPages(void* data, size_t bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> in((bytes + page - 1) / page);
  if (mincore(data, bytes, in.data()) != 0) return 0;
  size_t n = 0;
  for (unsigned char c : in) n += c & 1;
  return n;
}

// Faulting memory in leaves what it holds as it was, written or not, and
// makes the pages asked for resident (where the kernel can; elsewhere it
// is only a no-op). Ranges that are empty, unaligned or gone are no fault.
TEST(LargeBuffers, FaultingInKeepsContentsAndMakesPagesResident) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t bytes = 64 * page;
  void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  auto* data = static_cast<unsigned char*>(map);
  // The first half written, the second never touched.
  for (size_t i = 0; i < bytes / 2; ++i) data[i] = static_cast<unsigned char>(i * 7 + 1);
  // (A kernel may fault in more than a page at a time.)
  const size_t before = ResidentPages(data, bytes);
  ASSERT_GE(before, 32u);

  // An unaligned range across both halves.
  const bool faultedIn = LargeBuffers::FaultIn(data + 100, bytes - 200);
  for (size_t i = 0; i < bytes / 2; ++i) ASSERT_EQ(data[i], static_cast<unsigned char>(i * 7 + 1)) << i;
  for (size_t i = bytes / 2; i < bytes; ++i) ASSERT_EQ(data[i], 0) << i;
#ifdef MADV_POPULATE_WRITE
  const size_t resident = ResidentPages(data, bytes);
  // (A kernel older than the advice leaves the pages as they were.)
  EXPECT_TRUE(faultedIn ? resident == 64u : resident == before) << faultedIn << " " << resident;
#else
  EXPECT_FALSE(faultedIn);
#endif

  LargeBuffers::FaultIn(nullptr, bytes);
  LargeBuffers::FaultIn(data, 0);
  ASSERT_EQ(munmap(map, bytes), 0);
  EXPECT_FALSE(LargeBuffers::FaultIn(data, bytes));  // no longer mapped
  LargeBuffers::FaultInAhead(data, bytes);
  LargeBuffers::FaultInAhead(nullptr, bytes);
}

// A buffer filled while a helper faults it in holds what was written.
TEST(LargeBuffers, FillingWhileAHelperFaultsInKeepsWhatWasWritten) {
  const size_t count = (size_t(24) << 20) / sizeof(std::uint32_t);
  std::vector<std::uint32_t> values;
  values.reserve(count);
  LargeBuffers::FaultInAhead(values.data(), count * sizeof(std::uint32_t));
  for (size_t i = 0; i < count; ++i) values.push_back(static_cast<std::uint32_t>(i * 2654435761u));
  for (size_t i = 0; i < count; ++i) ASSERT_EQ(values[i], static_cast<std::uint32_t>(i * 2654435761u)) << i;
}

}  // namespace
