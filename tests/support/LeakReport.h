#pragma once

// Reading a LeakSanitizer report, and the rule for a leak that is a
// library's own. LeakSanitizer's suppressions match a library's name in any
// frame of an allocation's stack, so a rule for the web engine would also
// hide our own code that the engine calls back (a page server, a load
// handler, a script's callback) and that loses what it allocates. Here a
// leak is the library's own only when, walking out from the allocation, a
// frame of the library comes before any frame of ours: the library made the
// block itself, whoever called the library.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace LeakReport {

struct Leak {
  bool direct = false;
  // The allocation's stack, innermost (the allocator) first.
  std::vector<std::uintptr_t> frames;
  // The leaked blocks' addresses; listed only when the report was made with
  // report_objects=1.
  std::vector<std::uintptr_t> objects;
};

// The leaks of a report, in its order. Lines that are not part of a leak
// (the banner, the summary, colour codes) are passed over.
std::vector<Leak> Read(std::string_view report);

enum class FrameOwner { Ours, Library, Other };

// Whether the library made this leak: a frame owned by the library comes
// before any frame of ours, counting from the allocation's caller (the
// allocation function itself, the first frame, is nobody's). A stack with no
// library frame is never the library's.
bool MadeByLibrary(const Leak& leak, const std::function<FrameOwner(std::uintptr_t)>& ownerOf);

}  // namespace LeakReport
