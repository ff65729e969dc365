#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>

// Results of tens of megabytes are written once, front to back, into fresh
// memory, and on a virtual machine each first touch of a 4 KB page can cost
// more than filling it. These buffers ask for 2 MB pages instead: a 50 MB
// result then faults in 25 times rather than 12,800.
namespace LargeBuffers {

// Asks for huge pages over the whole 2 MB pages inside [data, data + bytes),
// when the range is large enough to be worth it. Only memory not yet
// touched benefits; the contents are not changed.
void AdviseHugePages(void* data, std::size_t bytes);

// Makes the pages of [data, data + bytes) resident now, on this thread, as
// writing them would, without changing what they hold. False where the
// kernel could not (an older kernel, a range no longer mapped): the rest of
// the range is then left to fault in when used.
bool FaultIn(void* data, std::size_t bytes);
// FaultIn on a helper thread, for room that this thread will fill front to
// back a while later (a walk's runs, part after part): on a virtual machine
// the first touch of fresh memory can cost more than filling it, and that
// cost then leaves this thread. Nothing waits for the helper, and the room
// may be freed meanwhile: a page faulted in for memory since given back
// costs its room, no more.
void FaultInAhead(void* data, std::size_t bytes);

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
