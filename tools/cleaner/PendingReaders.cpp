/*
 * Proposes nothing, so a call to this reader leaves its text unchanged.
 */
#include "tools/cleaner/PendingReaders.h"

namespace SentenceCredentials {
void Propose(const Reading&) {}
}  // namespace SentenceCredentials
