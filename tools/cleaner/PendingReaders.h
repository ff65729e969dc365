#pragma once

#include "tools/cleaner/Redactions.h"

// Readers being moved to the one writer on their own branches.
namespace SecretContainers {
void ProposeManifestSecrets(const Reading& text);
void ProposeEmbeddedManifests(const Reading& text);
}  // namespace SecretContainers
namespace SentenceCredentials {
void Propose(const Reading& text);
}
