#include "tools/cleaner/PendingReaders.h"

#include <algorithm>

namespace SecretFormats {
void Propose(const Reading&, bool) {}
void ProposeBeforeCut(const Reading&, bool) {}
void ProposeTokens(const Reading&, bool) {}
}  // namespace SecretFormats
namespace CommandCredentials {
void ProposePlaced(const Reading&) {}
}  // namespace CommandCredentials
namespace ProtocolCredentials {
void ProposeWebSocketTokens(const Reading&) {}
}  // namespace ProtocolCredentials
namespace SentenceCredentials {
void Propose(const Reading&) {}
}  // namespace SentenceCredentials
