// The reader behind the leak checks' rule for the libraries' own leaks: it
// must find every leak's stack and blocks in LeakSanitizer's report, and
// leave out only the leaks a library made, never one of ours that a library
// called.

#include "tests/support/LeakReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using LeakReport::FrameOwner;

// Addresses 0x1000-0x1fff stand for our program, 0x7000-0x7fff for a
// library whose leaks are its own, the rest for everything else (the
// allocator, the C and C++ libraries, Qt).
FrameOwner OwnerOf(std::uintptr_t pc) {
  if (pc >= 0x1000 && pc < 0x2000) return FrameOwner::Ours;
  if (pc >= 0x7000 && pc < 0x8000) return FrameOwner::Library;
  return FrameOwner::Other;
}

// As LeakSanitizer writes it with report_objects=1, colours included.
const std::string kReport =
    "\n"
    "=================================================================\n"
    "==4242==ERROR: LeakSanitizer: detected memory leaks\n"
    "\n"
    "\x1b[1m\x1b[34mDirect leak of 4300 byte(s) in 1 object(s) allocated from:\x1b[1m\x1b[0m\n"
    "    #0 0x9a10 in operator new[](unsigned long) ../../../../src/libsanitizer/asan/asan_new_delete.cpp:102\n"
    "    #1 0x1234 in Lose(unsigned long) /src/tests/support/SanitizerWebChecksTest.cpp:45\n"
    "    #2 0x7abc  (/lib/x86_64-linux-gnu/libQt6WebEngineCore.so.6+0x3a1b2c3)\n"
    "\n"
    "Objects leaked above:\n"
    "0x619000001080 (4300 bytes)\n"
    "\n"
    "Direct leak of 96 byte(s) in 2 object(s) allocated from:\n"
    "    #0 0x9a20 in malloc ../../../../src/libsanitizer/asan/asan_malloc_linux.cpp:69\n"
    "    #1 0x7def  (/lib/x86_64-linux-gnu/libQt6WebEngineCore.so.6+0x1234)\n"
    "    #2 0x1100 in main /src/tests/support/TestMain.cpp:40\n"
    "\n"
    "Objects leaked above:\n"
    "0x602000000010 (48 bytes)\n"
    "0x602000000050 (48 bytes)\n"
    "\n"
    "Indirect leak of 24 byte(s) in 1 object(s) allocated from:\n"
    "    #0 0x9a20 in malloc ../../../../src/libsanitizer/asan/asan_malloc_linux.cpp:69\n"
    "    #1 0x7f00 in FcPatternCreate (/lib/x86_64-linux-gnu/libfontconfig.so.1+0x2d4a0)\n"
    "\n"
    "SUMMARY: AddressSanitizer: 4420 byte(s) leaked in 4 allocation(s).\n";

TEST(LeakReport, ReadsEveryLeaksStackAndBlocks) {
  const std::vector<LeakReport::Leak> leaks = LeakReport::Read(kReport);
  ASSERT_EQ(leaks.size(), 3u);
  EXPECT_TRUE(leaks[0].direct);
  EXPECT_EQ(leaks[0].frames, (std::vector<std::uintptr_t>{0x9a10, 0x1234, 0x7abc}));
  EXPECT_EQ(leaks[0].objects, (std::vector<std::uintptr_t>{0x619000001080}));
  EXPECT_TRUE(leaks[1].direct);
  EXPECT_EQ(leaks[1].frames, (std::vector<std::uintptr_t>{0x9a20, 0x7def, 0x1100}));
  EXPECT_EQ(leaks[1].objects, (std::vector<std::uintptr_t>{0x602000000010, 0x602000000050}));
  EXPECT_FALSE(leaks[2].direct);
  EXPECT_EQ(leaks[2].frames, (std::vector<std::uintptr_t>{0x9a20, 0x7f00}));
  EXPECT_TRUE(leaks[2].objects.empty());
}

TEST(LeakReport, ReadsNothingFromTextWithoutLeaks) {
  const char* const texts[] = {
      "",
      "==1==ERROR: LeakSanitizer: detected memory leaks\n\nSUMMARY: AddressSanitizer: 0 byte(s) leaked\n",
      // Frames and blocks outside a leak belong to another report.
      "    #0 0x1234 in main\nObjects leaked above:\n0x602000000010 (48 bytes)\n",
  };
  for (const char* text : texts) EXPECT_TRUE(LeakReport::Read(text).empty()) << text;
}

TEST(LeakReport, ALeakIsTheLibrarysOnlyWhenTheLibraryAllocatedIt) {
  const struct {
    std::vector<std::uintptr_t> frames;
    bool library;
    const char* what;
  } cases[] = {
      {{0x9a10, 0x7000, 0x1100}, true, "the library allocated, called from our main"},
      {{0x9a10, 0x7000}, true, "the library allocated on a thread of its own"},
      {{0x9a10, 0x9b00, 0x7000, 0x9c00}, true, "the library through the C library"},
      {{0x9a10, 0x1234, 0x7000}, false, "our callback under the library allocated"},
      {{0x9a10, 0x9b00, 0x1234, 0x7000}, false, "our callback through Qt allocated"},
      {{0x9a10, 0x9b00, 0x9c00}, false, "no library frame (Qt alone)"},
      {{0x9a10, 0x1234}, false, "our code alone"},
      {{}, false, "no stack"},
      // A clang build links the sanitizer's allocator into the program.
      {{0x1a10, 0x7000, 0x1100}, true, "the library allocated, the allocator in the program"},
      {{0x1a10, 0x7000}, true, "the library allocated alone, the allocator in the program"},
      {{0x1a10, 0x1234, 0x7000}, false, "our callback under the library, the allocator in the program"},
      {{0x1a10}, false, "the allocator alone"},
  };
  for (const auto& c : cases) EXPECT_EQ(LeakReport::MadeByLibrary({true, c.frames, {}}, OwnerOf), c.library) << c.what;
}

}  // namespace
