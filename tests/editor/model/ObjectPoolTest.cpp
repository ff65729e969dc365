#include "editor/model/ObjectPool.h"
#include "tests/support/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#ifdef MOSSGLINT_ASAN
#include <sanitizer/lsan_interface.h>
#endif

using namespace DerizeVizo;

namespace {

// Every block handed out is its own: sorted, no two overlap.
void ExpectDistinct(std::vector<void*> blocks, std::size_t size) {
  std::sort(blocks.begin(), blocks.end());
  for (std::size_t k = 1; k < blocks.size(); ++k)
    ASSERT_GE(reinterpret_cast<std::uintptr_t>(blocks[k]) - reinterpret_cast<std::uintptr_t>(blocks[k - 1]), size)
        << "block " << k;
}

}  // namespace

// Blocks from several arenas, some released and handed out again: each
// block distinct and writable, made from two threads at once.
TEST(ObjectPool, ArenasHandOutDistinctBlocks) {
  constexpr std::size_t kSize = 48;
  constexpr std::size_t kCount = 120000;  // about three arenas
  std::vector<void*> released;
  for (int k = 0; k < 1000; ++k) released.push_back(ObjectPool::Allocate(kSize));
  for (void* block : released) ObjectPool::Release(block, kSize);

  std::vector<void*> a, b;
  auto make = [](std::vector<void*>& out, unsigned char mark) {
    for (std::size_t k = 0; k < kCount; ++k) {
      void* block = ObjectPool::Allocate(kSize);
      std::memset(block, mark, kSize);
      out.push_back(block);
    }
  };
  std::thread other([&] { make(b, 0xBB); });
  make(a, 0xAA);
  other.join();
  for (void* block : a) ASSERT_EQ(*static_cast<unsigned char*>(block), 0xAA);
  for (void* block : b) ASSERT_EQ(static_cast<unsigned char*>(block)[kSize - 1], 0xBB);
  std::vector<void*> all = a;
  all.insert(all.end(), b.begin(), b.end());
  ExpectDistinct(all, kSize);
  for (void* block : all) ObjectPool::Release(block, kSize);

  // Too large for the arenas: from the heap.
  void* big = ObjectPool::Allocate(4096);
  std::memset(big, 1, 4096);
  ObjectPool::Release(big, 4096);
}

// Blocks are as large as asked, rounded to 8 bytes (a 40-byte line record
// costs 40 bytes), and aligned for any type of their size: 16 bytes where
// the size is a multiple of 16, 8 otherwise.
TEST(ObjectPool, BlocksAreTheirSizeAndAlignedForIt) {
  const struct {
    std::size_t size, step, alignment;
  } cases[] = {{40, 40, 8}, {37, 40, 8}, {24, 24, 8}, {56, 56, 8}, {33, 40, 8}, {64, 64, 16}, {8, 8, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<void*> blocks;
    for (int k = 0; k < 2000; ++k) {
      void* block = ObjectPool::Allocate(c.size);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % c.alignment, 0u);
      std::memset(block, 0x5A, c.size);
      blocks.push_back(block);
    }
    ExpectDistinct(blocks, c.size);
    // Most blocks follow the one before at the class's size.
    std::sort(blocks.begin(), blocks.end());
    int packed = 0;
    for (std::size_t k = 1; k < blocks.size(); ++k)
      packed += reinterpret_cast<std::uintptr_t>(blocks[k]) - reinterpret_cast<std::uintptr_t>(blocks[k - 1]) == c.step;
    EXPECT_GT(packed, 1900);
    for (void* block : blocks) ObjectPool::Release(block, c.size);
  }
}

// A class's first arena comes from the heap, the ones after it are mapped.
// Once the class has moved on and its blocks are back on the free list,
// whose links run through the mapped arenas, the first arena must still be
// reachable: a leak check in that state finds nothing. (Run in a child
// process of its own, so that no other test's blocks share the class, and
// the blocks made and freed on a thread that has ended, so that no stale
// stack slot points into the arena.)
TEST(ObjectPool, ArenasStayReachableOnceTheirBlocksAreFree) {
#ifndef MOSSGLINT_ASAN
  GTEST_SKIP() << "only an AddressSanitizer build checks for leaks";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::thread([] {
          constexpr std::size_t kSize = 64;
          std::vector<void*> blocks;
          // 64 KB of first arena hold 1,024 of them; the rest are mapped.
          for (int k = 0; k < 3000; ++k) blocks.push_back(ObjectPool::Allocate(kSize));
          for (void* block : blocks) ObjectPool::Release(block, kSize);
        }).join();
        std::_Exit(__lsan_do_recoverable_leak_check() == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
#endif
}
