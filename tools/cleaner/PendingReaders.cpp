#include "tools/cleaner/PendingReaders.h"

namespace SecretContainers {
void ProposeManifestSecrets(const Reading&) {}
void ProposeEmbeddedManifests(const Reading&) {}
}  // namespace SecretContainers
namespace SentenceCredentials {
void Propose(const Reading&) {}
}  // namespace SentenceCredentials
