#pragma once

// The leak checks of a fuzz target that calls into the toolkit's fonts,
// under the test programs' rule (tests/support/LibraryLeaks.h): a leak that
// fontconfig or another listed library made itself is left out, and every
// leak of ours is reported, including a block our code loses through Qt.
//
// libFuzzer checks for leaks after an input that kept more blocks than it
// freed: it runs the input a second time and, when that run keeps more
// too, asks LeakSanitizer for a check of the whole process, which would also
// report what the libraries have lost since the start. LeakSanitizer checks
// once more at exit. Both checks see only our leaks when the target calls
// Start once and keeps an Input for each input.

#include <cstddef>
#include <cstdint>

namespace FuzzLeaks {

// From LLVMFuzzerInitialize: the check at exit leaves the libraries' leaks
// out.
void Start();

// Kept for the whole of an input (the first line of LLVMFuzzerTestOneInput).
// When the input repeats the one before and kept more blocks than it freed,
// libFuzzer's check follows: the libraries' leaks so far are marked as
// ignored when it ends.
class Input {
 public:
  Input(const uint8_t* data, size_t size);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

 private:
  bool mRepeated = false;
  long long mKeptBefore = 0;
};

// Whether the target is to lose a block of its own on each input: set by
// MOSSGLINT_FUZZ_LOSE_BLOCK=1, for scripts/fuzz-run's check that such a leak
// is still reported.
bool LoseBlockOnPurpose();

}  // namespace FuzzLeaks
