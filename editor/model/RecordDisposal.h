#pragma once

// Lets go of a table's worth of line records away from the calling thread:
// dropping a million records (each a pool block, with its words) holds the
// user-interface thread for tens of milliseconds on a second big paste.
//
// Contract:
// - Only plain records may go: records that a highlighter never touched
//   (no context, no recipe, no symbols). Such a record's destruction reaches
//   nothing but its own parts, counted references (atomic) and the object
//   pool (locked), so it may run on another thread. Highlighted records reach
//   shared highlighting state and are dropped by their owner.
// - A record still referenced elsewhere is only released here; its last
//   holder frees it on whatever thread that holder runs.
// - One thread of its own, started on first use, takes the lists in order.

#include "editor/model/TextLinePtr.h"

#include <QtGlobal>

#include <vector>

namespace DerizeVizo::RecordDisposal {

// Takes the records (the list is left empty) and drops them on the
// disposal thread.
void DropAway(std::vector<TextLinePtr>&& records);

// Returns once every list handed over so far has been dropped (tests, and
// anyone who must know the memory is back in the pool).
void Wait();

// How many lists have been handed over since start-up.
quint64 ListsHanded();

}  // namespace DerizeVizo::RecordDisposal
