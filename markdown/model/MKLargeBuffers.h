#pragma once

// Large buffers that a conversion fills once, from start to end, and keeps
// whole until it ends: the code points of the whole text and its lines.
//
// In ordinary pages, a 10 MB text's copy costs ten thousand page faults,
// a good part of the time spent parsing it. Where the system gives huge pages
// on request (Linux with transparent huge pages set to "madvise"), such
// buffers ask for them; elsewhere the calls change nothing. Huge pages change
// no content, only how the memory is mapped. A buffer that grows by
// reallocation is better made large enough ahead (the HTML output is):
// growing, it is copied, and huge pages then save no faults.

#include <cstddef>
#include <memory>

namespace DuvavozeZiz::MKLargeBuffers {

// Below this many bytes a buffer is left in ordinary pages.
inline constexpr std::size_t kLeast = 4 * 1024 * 1024;

// Asks for huge pages for the whole pages of [data, data + bytes) when the
// stretch is at least kLeast bytes long.
void AdviseHugePages(void* data, std::size_t bytes);

struct Free {
  void operator()(char32_t* text) const;
};
using TextBuffer = std::unique_ptr<char32_t[], Free>;

// Room for `count` code points (at least one), not cleared; a large one is
// aligned to huge pages and asks for them. Raises std::bad_alloc when no
// room is left.
TextBuffer TextRoom(std::size_t count);

}  // namespace DuvavozeZiz::MKLargeBuffers
