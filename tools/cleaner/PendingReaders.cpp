#include "tools/cleaner/PendingReaders.h"

namespace SecretFormats {
void Propose(const Reading&, bool) {}
void ProposeBeforeCut(const Reading&, bool) {}
void ProposeTokens(const Reading&, bool) {}
}  // namespace SecretFormats
namespace ProtocolCredentials {
void Propose(const Reading&) {}
void ProposeWebSocketTokens(const Reading&) {}
}  // namespace ProtocolCredentials
namespace SecretContainers {
void ProposeManifestSecrets(const Reading&) {}
void ProposeEmbeddedManifests(const Reading&) {}
}  // namespace SecretContainers
