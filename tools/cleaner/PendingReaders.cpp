#include "tools/cleaner/PendingReaders.h"

namespace SecretFormats {
void Propose(const Reading&, bool) {}
void ProposeBeforeCut(const Reading&, bool) {}
void ProposeTokens(const Reading&, bool) {}
}  // namespace SecretFormats
namespace SecretContainers {
void ProposeManifestSecrets(const Reading&) {}
void ProposeEmbeddedManifests(const Reading&) {}
}  // namespace SecretContainers
namespace SentenceCredentials {
void Propose(const Reading&) {}
}  // namespace SentenceCredentials
