// The allocator behind the engine's shared objects: objects from one chunk
// must stay valid until each is released, wherever and in whatever order
// that happens, and weak links must outlive their objects safely.

#include "markdown/model/MKInlineText.h"
#include "markdown/model/MKParagraphBlock.h"
#include "markdown/model/MKPool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace DuvavozeZiz;

struct Filled {
  explicit Filled(unsigned char value) { bytes.fill(value); }
  std::array<unsigned char, 200> bytes{};
};

struct Large {
  std::array<char, 4096> bytes{};
};

TEST(MKPool, ObjectsKeepTheirContentsWhileOthersComeAndGo) {
  // Enough objects to fill many chunks, released every other one and then
  // the rest in reverse: no object may be overwritten by a later one. The
  // larger count takes the pool past the size where it cuts huge-page slabs.
  for (const int count : {2000, 60000}) {
    std::vector<std::shared_ptr<Filled>> objects;
    for (int i = 0; i < count; ++i) objects.push_back(MKMakeShared<Filled>(static_cast<unsigned char>(i)));
    for (size_t i = 0; i < objects.size(); i += 2) objects[i].reset();
    for (int i = 0; i < count / 4; ++i) MKMakeShared<Filled>(0xEE);
    for (size_t i = 1; i < objects.size(); i += 2) {
      const auto expected = static_cast<unsigned char>(i);
      for (unsigned char b : objects[i]->bytes) ASSERT_EQ(b, expected) << "object " << i << " of " << count;
    }
    while (!objects.empty()) objects.pop_back();
  }
}

TEST(MKPool, SlabsGivenBackAreTakenAgainWithoutMixingObjects) {
  // Two generations of a large tree's worth of objects: the first is
  // released on another thread, slab by slab, while the second is made.
  std::vector<std::shared_ptr<Filled>> first;
  for (int i = 0; i < 40000; ++i) first.push_back(MKMakeShared<Filled>(0x11));
  std::thread releaser([&first] { first.clear(); });
  std::vector<std::shared_ptr<Filled>> second;
  for (int i = 0; i < 40000; ++i) second.push_back(MKMakeShared<Filled>(static_cast<unsigned char>(i % 200)));
  releaser.join();
  for (int i = 0; i < 40000; i += 97) ASSERT_EQ(second[size_t(i)]->bytes[199], static_cast<unsigned char>(i % 200));
}

TEST(MKPool, LargeObjectsAndAlignment) {
  auto large = MKMakeShared<Large>();
  std::memset(large->bytes.data(), 7, large->bytes.size());
  auto small = MKMakeShared<qint64>(42);
  EXPECT_EQ(reinterpret_cast<quintptr>(small.get()) % alignof(qint64), 0u);
  EXPECT_EQ(*small, 42);
  EXPECT_EQ(large->bytes.back(), 7);
}

TEST(MKPool, ObjectsMadeOnOneThreadAreReleasedOnAnother) {
  std::vector<std::shared_ptr<Filled>> made;
  std::thread maker([&made] {
    for (int i = 0; i < 1000; ++i) made.push_back(MKMakeShared<Filled>(static_cast<unsigned char>(i)));
  });
  maker.join();
  // The maker has ended, its last chunk is no longer held by it.
  for (size_t i = 0; i < made.size(); ++i) ASSERT_EQ(made[i]->bytes[0], static_cast<unsigned char>(i));
  std::thread releaser([&made] { made.clear(); });
  releaser.join();
  EXPECT_TRUE(made.empty());
}

TEST(MKPool, WeakLinksOutliveTheirNodes) {
  auto parent = MKMakeShared<MKParagraphBlock>(nullptr, 0);
  auto child = MKMakeShared<MKInlineText>(parent.get());
  parent->Children.push_back(child);
  std::weak_ptr<MKBlock> weakParent = parent;
  parent.reset();
  EXPECT_TRUE(weakParent.expired());
  EXPECT_EQ(child->Parent(), nullptr);
  // Nodes made after the parent went do not disturb the child.
  for (int i = 0; i < 1000; ++i) MKMakeShared<MKInlineText>(child.get());
  EXPECT_EQ(child->Type, MKBlockTypes::InlineText);
}

}  // namespace
