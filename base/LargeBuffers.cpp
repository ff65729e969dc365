#include "base/LargeBuffers.h"

#include <algorithm>
#include <cstdint>
#include <thread>

#include <malloc.h>

#include <sys/mman.h>

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// Below this, the heap usually serves the memory from pages already in use.
constexpr std::size_t kWorthFrom = std::size_t(4) << 20;

}  // namespace

namespace LargeBuffers {

void AdviseHugePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (data == nullptr || bytes < kWorthFrom) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
  // Only advice: where the kernel refuses, the memory stays in small pages.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

bool FaultIn(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (data == nullptr || bytes == 0) return true;
  constexpr std::uintptr_t kPage = 4096;
  std::uintptr_t at = reinterpret_cast<std::uintptr_t>(data) & ~(kPage - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(data) + bytes;
  // A huge page at a time, so that a helper keeps just ahead of a writer
  // rather than taking the whole range in one call; it stops where the
  // range is no longer mapped, or where the kernel cannot populate.
  while (at < end) {
    const std::uintptr_t next = std::min(end, (at + kHugePage) & ~(kHugePage - 1));
    if (madvise(reinterpret_cast<void*>(at), next - at, MADV_POPULATE_WRITE) != 0) return false;
    at = next;
  }
  return true;
#else
  (void)data;
  (void)bytes;
  return false;
#endif
}

void FaultInAhead(void* data, std::size_t bytes) {
  if (data == nullptr || bytes < kWorthFrom) return;
  // (The helper shares nothing with the caller: it only asks the kernel for
  // pages, which leaves the memory's contents as they are.)
  std::thread([data, bytes] { FaultIn(data, bytes); }).detach();
}

QString UninitializedString(qsizetype size) {
  QString text(size, Qt::Uninitialized);
  AdviseHugePages(text.data(), std::size_t(size) * sizeof(QChar));
  return text;
}

QByteArray UninitializedBytes(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  AdviseHugePages(bytes.data(), std::size_t(size));
  return bytes;
}

void KeepFreedMemory() {
#ifdef __GLIBC__
  // Blocks up to 32 MB come from the heap, not from mappings of their own
  // that are unmapped when freed; and up to 64 MB free at the heap's top
  // stays in the process.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace LargeBuffers
