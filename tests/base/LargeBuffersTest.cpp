#include "base/LargeBuffers.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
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
}

constexpr size_t kHuge = LargeBuffers::kHugePage;

// A byte pattern that differs from one place to the next and from zero.
unsigned char PatternAt(size_t i) { return static_cast<unsigned char>(i * 131 + (i >> 12) + 1); }

void Fill(void* room, size_t bytes) {
  auto* p = static_cast<unsigned char*>(room);
  for (size_t i = 0; i < bytes; ++i) p[i] = PatternAt(i);
}

// Whether the first `bytes` of room hold the pattern (the first mismatch
// named in the failure).
::testing::AssertionResult Holds(const void* room, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(room);
  for (size_t i = 0; i < bytes; ++i)
    if (p[i] != PatternAt(i)) return ::testing::AssertionFailure() << "byte " << i << " of " << bytes;
  return ::testing::AssertionSuccess();
}

// Room of any size can be written whole; room in huge pages starts on one,
// so that the system can back it with them.
TEST(LargeBuffers, RoomOfEverySizeHoldsWhatIsWritten) {
  for (const size_t bytes : {size_t(0), size_t(1), size_t(4095), kHuge - 1, kHuge, kHuge + 12345, 3 * kHuge}) {
    SCOPED_TRACE(bytes);
    void* room = LargeBuffers::AllocateRoom(bytes);
    ASSERT_NE(room, nullptr);
    Fill(room, bytes);
    EXPECT_TRUE(Holds(room, bytes));
    if (bytes >= kHuge) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room) % kHuge, 0u);
    }
    LargeBuffers::FreeRoom(room, bytes);
  }
}

// A resize keeps what the smaller of the two sizes holds, whichever side of
// the huge-page threshold each lies on, grown in place or moved; room grown
// into huge pages stays aligned to them.
TEST(LargeBuffers, ResizedRoomKeepsItsContents) {
  const struct {
    const char* name;
    size_t from, to;
  } cases[] = {
      {"none to small", 0, 1000},
      {"small to small", 1000, 70000},
      {"small to huge", 70000, kHuge + 5},
      {"huge to the same pages", kHuge + 5, 2 * kHuge - 1},
      {"huge to more pages", kHuge + 5, 5 * kHuge + 3},
      {"huge to fewer pages", 5 * kHuge + 3, kHuge},
      {"huge to small", 3 * kHuge, 4096},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    void* room = c.from == 0 ? nullptr : LargeBuffers::AllocateRoom(c.from);
    if (room != nullptr) Fill(room, c.from);
    // Something mapped right after the room, so that growing it in place
    // is not always possible.
    void* neighbour = LargeBuffers::AllocateRoom(kHuge);
    room = LargeBuffers::ResizeRoom(room, c.from, c.to);
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(Holds(room, std::min(c.from, c.to)));
    if (c.to >= kHuge) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room) % kHuge, 0u);
    }
    // All of it can be written.
    Fill(room, c.to);
    EXPECT_TRUE(Holds(room, c.to));
    LargeBuffers::FreeRoom(room, c.to);
    LargeBuffers::FreeRoom(neighbour, kHuge);
  }
}

// Typed room: one element at least, every element asked for, freed with the
// size it was made with; a count beyond the address space is refused.
TEST(LargeBuffers, TypedRoomHoldsEveryElementAskedFor) {
  for (const size_t count : {size_t(0), size_t(1), kHuge / 4 - 1, kHuge / 4, kHuge / 4 + 12345}) {
    SCOPED_TRACE(count);
    const LargeBuffers::Room<char32_t> room = LargeBuffers::MakeRoom<char32_t>(count);
    ASSERT_NE(room.get(), nullptr);
    for (size_t i = 0; i < count; ++i) room[i] = char32_t(i);
    for (size_t i = 0; i < count; i += 4093) ASSERT_EQ(room[i], char32_t(i));
    if (count > 0) {
      EXPECT_EQ(room[count - 1], char32_t(count - 1));
    }
  }
  EXPECT_THROW(LargeBuffers::MakeRoom<char32_t>(SIZE_MAX / 2), std::bad_alloc);
}

}  // namespace
