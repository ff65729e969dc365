#include "base/LargeBuffers.h"

#include <cstdint>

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
