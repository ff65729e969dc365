#include "base/LargeBuffers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <malloc.h>

#include <sys/mman.h>

namespace LargeBuffers {

namespace {

std::size_t MappedLength(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

bool Mapped(std::size_t bytes) { return bytes >= kHugePage; }

// A mapping of `length` bytes (a multiple of kHugePage) starting on a huge
// page: one larger by a huge page is made and its unaligned ends given back.
void* Map(std::size_t length) {
  void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = begin + length + kHugePage;
  if (aligned > begin) munmap(mapped, aligned - begin);
  if (end > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
#ifdef MADV_HUGEPAGE
  // Only advice: where the kernel refuses, the memory stays in small pages.
  madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

void AdviseHugePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (data == nullptr || bytes < kWorthFrom) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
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
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(data) & ~(kPage - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(data) + bytes;
  return madvise(reinterpret_cast<void*>(at), end - at, MADV_POPULATE_WRITE) == 0;
#else
  (void)data;
  (void)bytes;
  return false;
#endif
}

void* AllocateRoom(std::size_t bytes) {
  bytes = std::max<std::size_t>(bytes, 1);
  if (Mapped(bytes)) return Map(MappedLength(bytes));
  void* room = std::malloc(bytes);
  if (room == nullptr) throw std::bad_alloc();
  return room;
}

void* ResizeRoom(void* room, std::size_t bytes, std::size_t newBytes) {
  if (room == nullptr) return AllocateRoom(newBytes);
  bytes = std::max<std::size_t>(bytes, 1);
  newBytes = std::max<std::size_t>(newBytes, 1);
  if (Mapped(bytes) && Mapped(newBytes)) {
    const std::size_t length = MappedLength(bytes);
    const std::size_t newLength = MappedLength(newBytes);
    if (newLength == length) return room;
    if (newLength < length) {
      munmap(static_cast<char*>(room) + newLength, length - newLength);
      return room;
    }
    // Grown in place where the addresses after it are free; else the pages
    // move to a fresh aligned mapping, without a copy.
    void* grown = mremap(room, length, newLength, 0);
    if (grown != MAP_FAILED) {
#ifdef MADV_HUGEPAGE
      madvise(grown, newLength, MADV_HUGEPAGE);
#endif
      return grown;
    }
    void* target = Map(newLength);
    grown = mremap(room, length, newLength, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (grown == MAP_FAILED) {
      munmap(target, newLength);
      throw std::bad_alloc();
    }
#ifdef MADV_HUGEPAGE
    madvise(grown, newLength, MADV_HUGEPAGE);
#endif
    return grown;
  }
  if (!Mapped(bytes) && !Mapped(newBytes)) {
    void* resized = std::realloc(room, newBytes);
    if (resized == nullptr) throw std::bad_alloc();
    return resized;
  }
  // Between heap and mapping: fresh room and one copy.
  void* fresh = AllocateRoom(newBytes);
  std::memcpy(fresh, room, std::min(bytes, newBytes));
  FreeRoom(room, bytes);
  return fresh;
}

void FreeRoom(void* room, std::size_t bytes) noexcept {
  if (room == nullptr) return;
  if (Mapped(std::max<std::size_t>(bytes, 1)))
    munmap(room, MappedLength(bytes));
  else
    std::free(room);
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
