/*
 * Allocates large text buffers aligned for huge pages and advises the system to use them, with
 * plain malloc for small requests or when the aligned allocation fails.
 */
#include "markdown/model/MKLargeBuffers.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace DuvavozeZiz::MKLargeBuffers {

namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

}  // namespace

void AdviseHugePages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (!data || bytes < kLeast) return;
  const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  // The start is rounded up and the end down, so the advice covers only pages wholly inside the
  // buffer. With 4096-byte pages, a start at 5000 becomes 8192.
  const std::uintptr_t begin = (std::uintptr_t(data) + page - 1) / page * page;
  const std::uintptr_t end = (std::uintptr_t(data) + bytes) / page * page;
  // Only a hint: a system that refuses it keeps ordinary pages.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// Both std::malloc and std::aligned_alloc memory is released with std::free, so one deleter serves
// either path.
void Free::operator()(char32_t* text) const { std::free(text); }

TextBuffer TextRoom(std::size_t count) {
  if (count > SIZE_MAX / sizeof(char32_t)) throw std::bad_alloc();
  // A count of zero still asks for one element, since malloc(0) may return null and would look
  // like a failure.
  const std::size_t bytes = (count > 0 ? count : 1) * sizeof(char32_t);
  if (bytes >= kLeast) {
    // The size becomes a multiple of the alignment: 5 MB is rounded up to 6 MB.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (void* room = std::aligned_alloc(kHugePage, rounded)) {
      AdviseHugePages(room, rounded);
      return TextBuffer(static_cast<char32_t*>(room));
    }
  }
  void* room = std::malloc(bytes);
  if (!room) throw std::bad_alloc();
  return TextBuffer(static_cast<char32_t*>(room));
}

}  // namespace DuvavozeZiz::MKLargeBuffers
