#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <new>

// The one place that decides how large or pooled memory is had from the
// system. Results of tens of megabytes are written once, front to back,
// into fresh memory, and on a virtual machine each first touch of a 4 KB
// page can cost more than filling it; such memory asks for 2 MB pages
// instead: a 50 MB result then faults in 25 times rather than 12,800.
// A huge page is cleared whole at its first touch, so memory that is only
// partly used, or given back and taken again soon (a pool's small chunks),
// stays in ordinary pages, where the heap reuses it without clearing it.
namespace LargeBuffers {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;
// From this size on, a heap block holds at least one whole huge page
// whatever its alignment, and advice for it is worth a system call.
inline constexpr std::size_t kWorthFrom = std::size_t(4) << 20;

// Asks for huge pages over the whole 2 MB pages inside [data, data + bytes),
// when the range is at least kWorthFrom long. Only memory not yet touched
// benefits; the contents are not changed.
void AdviseHugePages(void* data, std::size_t bytes);

// Makes the pages of [data, data + bytes) resident now, in one call rather
// than a fault a page, without changing what they hold. False where the
// kernel could not (an older kernel, a range no longer mapped): the rest of
// the range is then left to fault in when used.
bool FaultIn(void* data, std::size_t bytes);

// Room of `bytes` (at least one) that the caller fills itself: not cleared.
// From kHugePage bytes on it is a mapping of its own, aligned to huge pages
// and asking for them, which a resize moves without copying; smaller room
// comes from the heap. Raises std::bad_alloc when none is to be had. The
// size given back to ResizeRoom and FreeRoom is the size last asked for.
void* AllocateRoom(std::size_t bytes);
// Room of `newBytes` holding the first min(bytes, newBytes) bytes of `room`,
// which is given up (also when `room` is null, with `bytes` 0).
void* ResizeRoom(void* room, std::size_t bytes, std::size_t newBytes);
void FreeRoom(void* room, std::size_t bytes) noexcept;

// Room for `count` objects of T (at least one), as AllocateRoom makes it,
// given back when the pointer goes. For trivially copyable T, which the
// room holds without constructing.
struct RoomFree {
  std::size_t bytes = 0;
  void operator()(void* room) const noexcept { FreeRoom(room, bytes); }
};
template <class T>
using Room = std::unique_ptr<T[], RoomFree>;
template <class T>
Room<T> MakeRoom(std::size_t count) {
  if (count > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
  const std::size_t bytes = (count > 0 ? count : 1) * sizeof(T);
  return Room<T>(static_cast<T*>(AllocateRoom(bytes)), RoomFree{bytes});
}

// QString(size, Qt::Uninitialized) and QByteArray(size, Qt::Uninitialized),
// advised as above.
QString UninitializedString(qsizetype size);
QByteArray UninitializedBytes(qsizetype size);

// Keeps memory the program frees for its own later use instead of handing
// it back to the system at once: views recompute results of up to a few
// megabytes on every keystroke, and each page given back and taken again
// costs a fault. Results beyond 32 MB keep their own mappings (see above).
// Called first thing in main().
void KeepFreedMemory();

}  // namespace LargeBuffers
